#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr int kModalResponseOK = 1;
inline constexpr int kModalResponseCancel = 0;

struct SavePanelSpec {
    std::vector<std::string> allowedContentTypes;  // "html"
    std::string nameFieldStringValue;
    std::string title;
};

struct SavePanelResult {
    int response = kModalResponseCancel;
    std::optional<std::string> url;  // file URL of the chosen place
};

class SavePanels {
public:
    virtual ~SavePanels() = default;
    // Runs a save panel modally, not attached to any window; it asks before replacing a file.
    virtual SavePanelResult runModal(const SavePanelSpec& panel) = 0;
};
