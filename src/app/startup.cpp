#include "app/garden.h"
#include "app/kept_letter.h"
#include "app/shell_objects.h"
#include "app/shell_texts.h"
#include "bridge/bridge_texts.h"

void Garden::applicationDidFinishLaunching()
{
    Application& application = platform_.application();
    if (!page_) {
        // Without its page the application has nothing to show: stop before any window exists.
        showAlert(kPageMissingMessage, kPageMissingInformative);
        application.terminate();
        return;
    }

    application.setMainMenu(mainMenu());
    item_ = makeStatusItem(platform_.statusBar(), actions());
    web = makeGardenWebView(platform_.webViews(), *this, *this);
    editor = makeEditorWindow(platform_.windows(), *this, editorHost_);
    pendant = makePendantPanel(platform_.windows(), *this, pendantHost_);

    const auto kept = defaults_.dataForKey(kKeptFlowerKey);
    saved = kept ? Gift::decode(*kept) : std::nullopt;

    // A letter opened before launch finished wins over the stored one.
    if (pending_) {
        saved = pending_->gift;
    } else if (saved && defaults_.boolForKey(kShowOnLaunchKey)) {
        pending_ = PendingGift{*saved, kModePendant};
    }

    if (pending_ && pending_->mode == kModePendant) {
        moveToPendant();
    } else {
        moveToEditor();
    }

    web->loadFileURL(*page_, *page_);
}
