/*
 * Builds the Garden with its store, two host views and the page URL, and shows the one-button
 * alerts that other Garden methods use.
 */
#include "app/garden.h"

#include "app/shell_objects.h"
#include "app/shell_texts.h"

std::shared_ptr<Garden> Garden::create(Platform& platform, DefaultsStore* defaults)
{
    DefaultsStore& store = defaults ? *defaults : platform.standardUserDefaults();
    // The constructor is private, which std::make_shared cannot reach, so the pointer is built
    // from new. Shared ownership is what lets script callbacks hold weak_from_this.
    return std::shared_ptr<Garden>(new Garden(platform, store));
}

// page_ stays empty when garden.html is not found; main and applicationDidFinishLaunching both
// check it before any window is made.
Garden::Garden(Platform& platform, DefaultsStore& defaults)
    : platform_(platform),
      defaults_(defaults),
      editorHost_(platform.views().makeHostView()),
      pendantHost_(platform.views().makeHostView()),
      page_(platform.resources().urlForResource("garden", "html"))
{
}

Menu Garden::actions() const
{
    return actionsMenu();
}

void Garden::showAlert(const std::string& message, const std::string& informative)
{
    // The application may be running without a taskbar presence while the pendant shows.
    platform_.application().activateIgnoringOtherApps();
    platform_.alerts().runModal(AlertSpec{message, informative, {kOkButton}, std::nullopt});
}
