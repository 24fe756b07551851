/*
 * Runs the user's commands on Garden. perform maps each action name to a member function, and the
 * window-close and reopen events choose between the editor, the pendant and quitting. Every path
 * that shows the kept letter goes through present, which parks the letter while the page is not
 * ready.
 */
#include <array>
#include <utility>

#include "app/action_names.h"
#include "app/garden.h"
#include "app/kept_letter.h"
#include "app/shell_texts.h"
#include "bridge/bridge_texts.h"

void Garden::compose()
{
    // Clears any parked letter, so a later ready message from the page cannot replace the blank
    // letter with an older one.
    pending_.reset();
    moveToEditor();
    // Without a web view the script call is skipped and only the editor is moved to.
    if (web) web->callAsyncJavaScript(kComposeScript, {}, nullptr);
}

void Garden::readAgain()
{
    if (saved) {
        present(*saved, kModeRead);
    } else {
        compose();
    }
}

void Garden::showSaved()
{
    if (saved) {
        keep(*saved);
    } else {
        showAlert(kNothingKeptMessage, kNothingKeptInformative);
    }
}

void Garden::hidePendant()
{
    defaults_.setBool(kShowOnLaunchKey, false);
    // The preference is cleared even when no pendant is showing, so the next launch opens the
    // editor. When the pendant is showing, readAgain moves the letter into the editor in read
    // mode.
    if (!showingPendant_) return;
    readAgain();
}

void Garden::quit()
{
    platform_.application().terminate();
}

bool Garden::windowShouldClose(Window& window)
{
    // Closing any window but the editor goes ahead. The editor itself is never closed, since false
    // is returned on both branches below.
    if (!editor || &window != editor.get()) return true;
    if (saved && defaults_.boolForKey(kShowOnLaunchKey)) {
        // The editor stays: the letter goes back onto the desktop instead.
        present(*saved, kModePendant);
    } else {
        platform_.application().terminate();
    }
    return false;
}

bool Garden::applicationShouldHandleReopen(bool /*hasVisibleWindows*/)
{
    // With the pendant showing, a reopen opens the kept letter for reading; otherwise the editor,
    // if it exists, is moved to.
    if (!showingPendant_) {
        if (editor) moveToEditor();
    } else {
        readAgain();
    }
    return false;
}

bool Garden::perform(std::string_view action)
{
    using Command = void (Garden::*)();
    // A linear search over seven pairs. An unknown name runs nothing and returns false.
    static constexpr std::array<std::pair<std::string_view, Command>, 7> commands{{
        {kComposeAction, &Garden::compose},
        {kReadAgainAction, &Garden::readAgain},
        {kShowSavedAction, &Garden::showSaved},
        {kHidePendantAction, &Garden::hidePendant},
        {kImportCodeAction, &Garden::importCode},
        {kExportCardAction, &Garden::exportCard},
        {kQuitAction, &Garden::quit},
    }};
    for (const auto& [name, run] : commands) {
        if (name == action) {
            (this->*run)();
            return true;
        }
    }
    return false;
}
