// Modal alerts and the save panel answered from inside their own loops, the main-loop timer,
// and the status item where no tray runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/shell_objects.h"
#include "display_support.h"
#include "platform/gtk/glib_handles.h"
#include "platform/gtk/dialog_alerts.h"
#include "platform/gtk/file_chooser_save_panels.h"
#include "platform/gtk/indicator_status_item.h"
#include "platform/gtk/main_loop_timer.h"

namespace {

// Runs `answer` on the dialog of the given type that is on screen, from inside the modal loop
// that shows it, every 50 ms until the loop ends: an answer must hold however often it is given.
class DialogAnswer {
public:
    // The timeout keeps a raw pointer to this object, so it has to stay where it was built; the
    // destructor removes the source before that pointer can outlive it. No answer is given until
    // some loop spins the main context, which happens once runModal opens its own loop.
    DialogAnswer(GType type, std::function<void(GtkDialog*)> answer) : type_(type), answer_(std::move(answer))
    {
        source_ = g_timeout_add(50, onTick, this);
    }
    ~DialogAnswer()
    {
        if (source_) g_source_remove(source_);
    }

private:
    // Each tick scans the toplevels and answers only the first mapped window of the wanted type,
    // so a dialog that is still being built is left for a later tick. Only the list is freed,
    // because GTK gives the caller no reference to its windows. Returning G_SOURCE_CONTINUE keeps
    // answering until the destructor removes the source, which is why giving an answer twice must
    // do no harm.
    static gboolean onTick(gpointer self)
    {
        auto* answer = static_cast<DialogAnswer*>(self);
        GList* toplevels = gtk_window_list_toplevels();
        for (GList* item = toplevels; item; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (G_TYPE_CHECK_INSTANCE_TYPE(window, answer->type_) && gtk_widget_get_mapped(window)) {
                answer->answer_(GTK_DIALOG(window));
                break;
            }
        }
        g_list_free(toplevels);
        return G_SOURCE_CONTINUE;
    }

    GType type_;
    std::function<void(GtkDialog*)> answer_;
    guint source_ = 0;
};

// The field is found through the focused widget, so a null result also means the field did not
// have focus when the alert opened.
GtkEntry* entryOf(GtkDialog* dialog)
{
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    return focus && GTK_IS_ENTRY(focus) ? GTK_ENTRY(focus) : nullptr;
}

AlertSpec importAlert()
{
    return AlertSpec{"导入收藏码", "粘贴读信后复制的收藏码，这棵树会落在你的桌面。", {"收藏到桌面", "取消"},
                     AlertTextField{{340, 28}, "KQ1.…", true}};
}

TEST(AlertCheck, TheImportAlertHasItsFieldFocusedAndAnswersWithTheButtonAndText)
{
    std::string placeholder;
    int width = 0, height = 0;
    // Everything is captured by reference and read only after runModal returns, once the answer
    // has run inside the dialog's own loop.
    DialogAnswer answer(GTK_TYPE_MESSAGE_DIALOG, [&](GtkDialog* dialog) {
        GtkEntry* entry = entryOf(dialog);
        ASSERT_NE(entry, nullptr);
        placeholder = gtk_entry_get_placeholder_text(entry);
        gtk_widget_get_size_request(GTK_WIDGET(entry), &width, &height);
        // The leading spaces and the trailing newline check that the text comes back untouched
        // rather than trimmed.
        gtk_entry_set_text(entry, "  KQ1.abc\n");
        // Return in the field presses the default button, the first.
        g_signal_emit_by_name(entry, "activate");
    });
    const AlertResponse response = DialogAlerts().runModal(importAlert());
    EXPECT_EQ(response.button, kAlertFirstButtonReturn);
    EXPECT_EQ(response.fieldText, "  KQ1.abc\n");
    EXPECT_EQ(placeholder, "KQ1.…");
    EXPECT_EQ(width, 340);
    EXPECT_EQ(height, 28);
}

TEST(AlertCheck, TheSecondButtonAndClosingAreNotTheFirstButton)
{
    {
        // 1001 is the second button's code. Closing the window without choosing must give
        // kAlertDismissed instead.
        DialogAnswer answer(GTK_TYPE_MESSAGE_DIALOG, [](GtkDialog* dialog) { gtk_dialog_response(dialog, 1001); });
        EXPECT_EQ(DialogAlerts().runModal(importAlert()).button, 1001);
    }
    {
        DialogAnswer answer(GTK_TYPE_MESSAGE_DIALOG, [](GtkDialog* dialog) { gtk_window_close(GTK_WINDOW(dialog)); });
        EXPECT_EQ(DialogAlerts().runModal(importAlert()).button, kAlertDismissed);
    }
    {
        // A response of 1000 maps to kAlertFirstButtonReturn. With no text field, the reply
        // carries an empty text.
        DialogAnswer answer(GTK_TYPE_MESSAGE_DIALOG, [](GtkDialog* dialog) { gtk_dialog_response(dialog, 1000); });
        const AlertResponse response =
            DialogAlerts().runModal(AlertSpec{"还没有收藏的树", "打开花信。", {"好"}, std::nullopt});
        EXPECT_EQ(response.button, kAlertFirstButtonReturn);
        EXPECT_EQ(response.fieldText, "");
    }
}

class SavePanelCheck : public ::testing::Test {
protected:
    // `choose` answers the panel by the name it currently proposes; every name proposed is kept.
    SavePanelResult run(std::function<void(GtkFileChooser*, const std::string&)> choose)
    {
        // Until the chooser shows folder_, the answer only moves it there and returns, and the
        // choice waits for a later tick, so every save lands in the temporary folder. Names are
        // recorded before that step, and a repeat of the last name is skipped, so proposed_ lists
        // each change once.
        DialogAnswer answer(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkDialog* dialog) {
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
            const std::string name = takeText(gtk_file_chooser_get_current_name(chooser));
            if (proposed_.empty() || proposed_.back() != name) proposed_.push_back(name);
            GCharPtr folder(gtk_file_chooser_get_current_folder(chooser));
            if (!folder || folder_.path() != folder.get()) {
                gtk_file_chooser_set_current_folder(chooser, folder_.path().c_str());
                return;
            }
            choose(chooser, name);
        });
        return FileChooserSavePanels().runModal(SavePanelSpec{{"html"}, "琥珀灯笺.html", "导出送给朋友的网页"});
    }
    // Copies a newly allocated GLib string and frees it; a null pointer gives an empty text.
    static std::string takeText(gchar* text)
    {
        std::string copy = text ? text : "";
        g_free(text);
        return copy;
    }
    // Sets the name and then accepts, as a user typing that name and confirming would.
    static void accept(GtkFileChooser* chooser, const char* name)
    {
        gtk_file_chooser_set_current_name(chooser, name);
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    }

    TempFolder folder_;
    std::vector<std::string> proposed_;
};

TEST_F(SavePanelCheck, ProposesTheNameAndAnswersWithTheFileURL)
{
    const SavePanelResult result = run([](GtkFileChooser* chooser, const std::string&) { accept(chooser, "给小雪.html"); });
    ASSERT_FALSE(proposed_.empty());
    EXPECT_EQ(proposed_.front(), "琥珀灯笺.html");
    EXPECT_EQ(result.response, kModalResponseOK);
    EXPECT_EQ(result.url, fileURL(folder_.path() / "给小雪.html"));
}

TEST_F(SavePanelCheck, AddsTheExtensionAndAsksAgainWhenThatNameIsTaken)
{
    // The bare name "card" comes back with the panel's only extension, html, added.
    EXPECT_EQ(run([](GtkFileChooser* chooser, const std::string&) { accept(chooser, "card"); }).url,
              fileURL(folder_.path() / "card.html"));

    folder_.write("taken.html", "a card kept earlier");
    proposed_.clear();
    // Once "taken" is accepted, the expected list shows the panel keeping "taken" and then
    // proposing "taken.html", which already exists. At that point the answer cancels, so the
    // result is Cancel with no URL.
    const SavePanelResult result = run([](GtkFileChooser* chooser, const std::string& name) {
        if (name == "taken.html") {
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
        } else {
            accept(chooser, "taken");
        }
    });
    EXPECT_EQ(proposed_, (std::vector<std::string>{"琥珀灯笺.html", "taken", "taken.html"}));
    EXPECT_EQ(result.response, kModalResponseCancel);
    EXPECT_FALSE(result.url.has_value());
}

TEST(TimerCheck, RepeatsUntilInvalidatedAndMayEndItselfInItsTick)
{
    int ticks = 0;
    std::shared_ptr<Timer> timer;
    // Resetting timer inside the third tick drops the last owner while its own callback is
    // running. The 0.2 s spin afterwards checks that no fourth tick comes.
    timer = MainLoopTimers().repeatingTimer(0.02, [&] {
        if (++ticks == 3) timer.reset();  // the last owner goes inside the tick
    });
    timer->setTolerance(0.01);
    // Scheduling twice must not double the ticks: the count still stops at exactly three.
    timer->schedule();
    timer->schedule();
    ASSERT_TRUE(spinUntil([&] { return ticks >= 3; }, 5));
    spinFor(0.2);
    EXPECT_EQ(ticks, 3);

    int other = 0;
    auto stopped = MainLoopTimers().repeatingTimer(0.02, [&] { ++other; });
    stopped->schedule();
    // After invalidate, isValid is false and a later schedule is ignored, so no tick is ever
    // counted.
    stopped->invalidate();
    EXPECT_FALSE(stopped->isValid());
    stopped->schedule();
    spinFor(0.2);
    EXPECT_EQ(other, 0);
}

TEST(TimerCheck, KeepsFiringWhileAModalDialogRuns)
{
    int ticks = 0;
    auto timer = MainLoopTimers().repeatingTimer(0.02, [&] { ++ticks; });
    timer->schedule();
    int ticksInDialog = 0;
    // The answer spins the main loop itself, from inside the alert's modal loop, until five more
    // timer ticks have come. The ticksInDialog guard stops later answer ticks from measuring again
    // before the dialog closes.
    DialogAnswer answer(GTK_TYPE_MESSAGE_DIALOG, [&](GtkDialog* dialog) {
        if (ticksInDialog) return;
        const int before = ticks;
        spinUntil([&] { return ticks >= before + 5; }, 5);
        ticksInDialog = ticks - before;
        gtk_dialog_response(dialog, 1000);
    });
    DialogAlerts().runModal(AlertSpec{"花信", "", {"好"}, std::nullopt});
    EXPECT_GE(ticksInDialog, 5);
    timer->invalidate();
}

TEST(StatusItemCheck, WithoutATrayTheItemIsMadeAndNothingBlocks)
{
    auto router = std::make_shared<ActionRouter>();
    // "/nonexistent" gives the bar no icon folder, and the session has no tray, yet the item must
    // still be made with a button.
    IndicatorStatusBar bar(router, "/nonexistent");
    auto item = bar.statusItemWithLength(kVariableStatusItemLength);
    ASSERT_TRUE(item->hasButton());
    // A known symbol is accepted and an unknown one is refused, even with nothing on screen to
    // show them.
    EXPECT_TRUE(item->setButtonImage("sparkles", "琥珀灯笺"));
    EXPECT_FALSE(item->setButtonImage("no-such-symbol", "琥珀灯笺"));
    item->setToolTip("琥珀灯笺");
    item->setMenu(actionsMenu());
    // Spinning before and after dropping the item checks that neither setup nor teardown waits on
    // a tray that never answers.
    spinFor(1);
    item.reset();
    spinFor(0.2);
}

TEST(StatusItemCheck, ItsIconIsFoundInTheBuildTree)
{
    // AMBER_BUILD_ICONS points the bar at the icons in the build tree. The check is that the
    // default icon theme then knows the icon name given for "sparkles".
    IndicatorStatusBar bar(std::make_shared<ActionRouter>(), AMBER_BUILD_ICONS);
    auto item = bar.statusItemWithLength(kVariableStatusItemLength);
    EXPECT_TRUE(gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), iconForSymbol("sparkles")));
}

}  // namespace
