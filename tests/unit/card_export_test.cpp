// Exporting the page's letter as a card: a copy of the page with its meta tag filled.
#include "exchange/card.h"
#include "garden_fixture.h"

namespace {

// The save destination the fake panel answers with. It is kept percent-encoded, as a file URL.
constexpr char kCardURL[] = "file:///home/user/%E7%90%A5%E7%8F%80%E7%81%AF%E7%AC%BA.html";
// The template tag appears twice: once in the head and once inside a script string. The export
// must fill only the first.
const std::string kPageText =
    "<!doctype html><html><head><meta charset=\"utf-8\">\n"
    "<meta name=\"brevin-gift\" content=\"\">\n<title>琥珀灯笺</title></head>\n"
    "<body><p>花信</p><script>const t = '<meta name=\"brevin-gift\" content=\"\">';</script></body></html>\n";

// Builds the meta tag as the export writes it, with the letter's code placed between the tag's
// fixed start and end.
std::string filledTag(const std::string& code) { return std::string(kCardTagStart) + code + kCardTagEnd; }

}  // namespace

// Runs each test against a page whose file holds kPageText. SetUp stores the file before
// launchReady so that later reads find it.
class CardExport : public GardenTest {
protected:
    void SetUp() override
    {
        fake.fileSystem.contents[kFakePageURL] = kPageText;
        launchReady();
    }
    // Exports the letter the page answers with, saving to kCardURL.
    void exportAnswering(const ScriptResult& answer, SavePanelResult panel = {kModalResponseOK, kCardURL})
    {
        // The panel answer is queued first, because the export shows the panel only after the page
        // has answered.
        fake.savePanelPresenter.answers.push_back(std::move(panel));
        g->exportCard();
        // Clears the log between the script call and its answer, so entries record only what the
        // answer sets off.
        fake.log.clear();
        fake.web().completeLast(answer);
    }
    // Wraps a letter as a script result with no error message, as a page that answered normally
    // would.
    ScriptResult pageLetter(const Gift& letter) const { return {letter.object(), std::nullopt}; }
};

TEST_F(CardExport, WritesThePageWithOnlyItsFirstTagFilled)
{
    Gift bell = snowLetter();
    // Changing the entrance must not change the card: the expected file still holds kSnowCode and
    // reads back to snowLetter().
    bell.entrance = "bell";
    exportAnswering(pageLetter(bell));

    // The page file is read only after a destination is chosen, and it is written with an atomic
    // UTF-8 write.
    EXPECT_EQ(fake.log.entries(),
              (std::vector<std::string>{"app.activate", "savePanel 导出送给朋友的网页",
                                        std::string("files.readUTF8 ") + kFakePageURL,
                                        std::string("files.writeUTF8Atomically ") + kCardURL}));
    const SavePanelSpec& panel = fake.savePanelPresenter.shown.at(0);
    EXPECT_EQ(panel.allowedContentTypes, std::vector<std::string>{"html"});
    // The suggested name is taken from the page's title, plus the html extension.
    EXPECT_EQ(panel.nameFieldStringValue, "琥珀灯笺.html");

    const std::string& card = fake.fileSystem.contents.at(kCardURL);
    std::string expected = kPageText;
    const std::string tag = kCardTemplateTag;
    // find replaces only the first occurrence, so the copy inside the script keeps its empty
    // content.
    expected.replace(expected.find(tag), tag.size(), filledTag(kSnowCode));
    EXPECT_EQ(card, expected);

    // The code in the card reads back to the letter, as a seed.
    const std::size_t start = card.find(kCardTagStart) + std::string(kCardTagStart).size();
    // The code ends at the first quote after the tag's start, which is the quote closing the
    // content attribute.
    EXPECT_EQ(Gift::fromCode(card.substr(start, card.find('"', start) - start)), snowLetter());
    // The source page itself must stay unchanged.
    EXPECT_EQ(fake.fileSystem.contents.at(kFakePageURL), kPageText);
    EXPECT_TRUE(fake.alertPresenter.shown.empty());
}

// The letter is obtained by calling the page's gift() function with no arguments.
TEST_F(CardExport, AskedThroughTheScriptInterfaceWithoutArguments)
{
    g->exportCard();
    const ScriptCall& call = fake.web().calls.back();
    EXPECT_EQ(call.script, "return window.brevinGarden.gift()");
    EXPECT_TRUE(call.arguments.empty());
}

// Each answer fails a different check: a script error, null, JSON text instead of an object, an
// array, an out-of-range day, a month given as text, and a field that is not valid UTF-8.
TEST_F(CardExport, PageAnswersThatAreNotAFinishedLetterEndSilently)
{
    Value::Dictionary dayZero = *snowLetter().object().dictionary();
    dayZero["day"] = 0;
    Value::Dictionary textMonth = *snowLetter().object().dictionary();
    textMonth["month"] = "3";
    const struct {
        const char* name;
        ScriptResult answer;
    } cases[] = {
        {"script failed", {Value(), "TypeError: gift is not a function"}},
        {"null", {Value(), std::nullopt}},
        {"text", {Value(*snowLetter().json()), std::nullopt}},
        {"array", {Value(Value::Array{}), std::nullopt}},
        {"day 0", {Value(dayZero), std::nullopt}},
        {"month as text", {Value(textMonth), std::nullopt}},
        {"no text in UTF-8", {Value(Value::Dictionary{{"who", "\xff"}}), std::nullopt}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears panel answers left unused by earlier rows, so each row offers exactly one.
        fake.savePanelPresenter.answers.clear();
        exportAnswering(row.answer);
        // An empty log means there was no activation, no panel and no alert, so the export stopped
        // before the user saw anything.
        EXPECT_TRUE(fake.log.entries().empty());
    }
}

TEST_F(CardExport, CancelledOrPlacelessPanelEndsSilently)
{
    // The first case is a cancel. The second confirms the panel but gives no URL. Either way, the
    // flow must stop after the panel.
    for (const SavePanelResult& panel : {SavePanelResult{kModalResponseCancel, kCardURL},
                                        SavePanelResult{kModalResponseOK, std::nullopt}}) {
        exportAnswering(pageLetter(snowLetter()), panel);
        EXPECT_EQ(fake.log.entries(), (std::vector<std::string>{"app.activate", "savePanel 导出送给朋友的网页"}));
    }
    EXPECT_FALSE(fake.fileSystem.contents.contains(kCardURL));
}

TEST_F(CardExport, ReadAndWriteFailuresAreShownWithTheirDescription)
{
    fake.fileSystem.readError = "无法读取文件“garden.html”。";
    exportAnswering(pageLetter(snowLetter()));
    // A read failure still activates the app before the alert. inOrder checks only that these
    // entries appear in this relative order.
    EXPECT_TRUE(inOrder(fake.log, {std::string("files.readUTF8 ") + kFakePageURL, "app.activate", "alert 无法导出花信"}));
    EXPECT_FALSE(fake.log.contains(std::string("files.writeUTF8Atomically ") + kCardURL));
    // The file system's error description is shown verbatim as the alert's informative text.
    EXPECT_EQ(fake.alertPresenter.shown.back().informativeText, "无法读取文件“garden.html”。");

    // Clears the read error so the second export gets past reading and fails at the write.
    fake.fileSystem.readError.reset();
    fake.fileSystem.writeError = "您没有权限存储文件。";
    exportAnswering(pageLetter(snowLetter()));
    EXPECT_TRUE(inOrder(fake.log, {std::string("files.writeUTF8Atomically ") + kCardURL, "app.activate",
                                   "alert 无法导出花信"}));
    const AlertSpec& alert = fake.alertPresenter.shown.back();
    EXPECT_EQ(alert.informativeText, "您没有权限存储文件。");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"好"});
    // A failed atomic write leaves no file at the destination.
    EXPECT_FALSE(fake.fileSystem.contents.contains(kCardURL));
}

TEST_F(CardExport, APageWithoutTheExactTemplateTagIsReportedAsCorrupt)
{
    // The tag is matched byte for byte, so each variant is rejected. The variants swap attribute
    // order, switch quotes, double a space, fill the content, use uppercase, or self-close the
    // tag.
    for (const char* page : {"<html></html>", R"(<meta content="" name="brevin-gift">)",
                             R"(<meta name='brevin-gift' content=''>)", R"(<meta name="brevin-gift"  content="">)",
                             R"(<meta name="brevin-gift" content="x">)", R"(<META NAME="brevin-gift" CONTENT="">)",
                             R"(<meta name="brevin-gift" content="" />)"}) {
        SCOPED_TRACE(page);
        fake.fileSystem.contents[kFakePageURL] = page;
        exportAnswering(pageLetter(snowLetter()));
        EXPECT_TRUE(fake.log.contains("alert 无法导出花信"));
        EXPECT_EQ(fake.alertPresenter.shown.back().informativeText, "无法打开文件“garden.html”，因为它的格式不正确。");
        EXPECT_FALSE(fake.fileSystem.contents.contains(kCardURL));
    }
}

TEST_F(CardExport, NothingHappensWhileThePageIsNotReadyOrAfterGardenIsGone)
{
    // After the web content process ends, the page is not ready, so exportCard must not call the
    // page at all.
    fake.web().terminateContentProcess();
    fake.log.clear();
    g->exportCard();
    EXPECT_TRUE(fake.log.entries().empty());

    pageReady();
    fake.savePanelPresenter.answers.push_back({kModalResponseOK, kCardURL});
    g->exportCard();
    // The delegate is cleared and g is destroyed while the page call is still pending. The late
    // answer must then reach nothing.
    fake.app.setDelegate(nullptr);
    g.reset();
    fake.log.clear();
    fake.web().completeLast(pageLetter(snowLetter()));
    EXPECT_TRUE(fake.log.entries().empty());
}
