#pragma once

#include "platform/save_panel.h"

// The save panel as a modal GtkFileChooserDialog. It asks before replacing a file, and adds the
// extension of the first allowed type when the chosen name has none of them, asking again when
// the name so completed is taken.
class FileChooserSavePanels final : public SavePanels {
public:
    SavePanelResult runModal(const SavePanelSpec& panel) override;
};
