// Gift links: quillmoor://keep?gift=CODE, and everything that only looks like one.
#include <algorithm>

#include "exchange/gift_link.h"
#include "garden_fixture.h"

namespace {

// Turns the URL-safe alphabet back into the standard one, so the rows show that the reader accepts
// both.
std::string standardAlphabet(std::string code)
{
    std::replace(code.begin(), code.end(), '-', '+');
    std::replace(code.begin(), code.end(), '_', '/');
    return code;
}

}  // namespace

TEST(GiftLinks, WhichLinksKeepWhichLetter)
{
    const std::string snow = kSnowCode;
    // Produced by Gift::code at run time, giving a second readable code distinct from snow.
    const std::string winter = *winterLetter().code();
    // The rows show several rules. Once the first gift parameter is found, later ones are ignored,
    // so a broken first one loses even when a good one follows. The path after keep, other
    // parameters and a fragment do not matter. Scheme, host and parameter name are matched
    // case-sensitively. Percent-escapes are undone and the resulting spaces trimmed, while a raw
    // space after gift= is refused.
    const struct {
        std::string url;
        std::optional<Gift> kept;
    } cases[] = {
        {"quillmoor://keep?gift=" + snow, snowLetter()},
        {"quillmoor://keep/any/path?gift=" + snow, snowLetter()},
        {"quillmoor://keep?from=friend&x&gift=" + snow + "&then=more", snowLetter()},
        {"quillmoor://keep?gift=" + snow + "#fragment", snowLetter()},
        {"quillmoor://keep?gift=" + snow + "&gift=" + winter, snowLetter()},
        {"quillmoor://keep?gift=KQ1.broken&gift=" + snow, std::nullopt},
        {"quillmoor://keep?gift&gift=" + snow, std::nullopt},
        {"quillmoor://keep?gift=" + standardAlphabet(snow), snowLetter()},
        {"quillmoor://keep?gift=" + standardAlphabet(snow) + "=", snowLetter()},
        {"quillmoor://keep?gift=KQ1%2E" + snow.substr(4), snowLetter()},
        {"quillmoor://keep?gift=%20" + snow + "%0A", snowLetter()},
        {"quillmoor://keep?gift=", std::nullopt},
        {"quillmoor://keep?gift", std::nullopt},
        {"quillmoor://keep?Gift=" + snow, std::nullopt},
        {"quillmoor://keep", std::nullopt},
        {"quillmoor://keep/?", std::nullopt},
        {"Quillmoor://keep?gift=" + snow, std::nullopt},
        {"QUILLMOOR://keep?gift=" + snow, std::nullopt},
        {"quillmoor://Keep?gift=" + snow, std::nullopt},
        {"quillmoor://KEEP?gift=" + snow, std::nullopt},
        {"quillmoor:keep?gift=" + snow, std::nullopt},
        {"quillmoor://open?gift=" + snow, std::nullopt},
        {"file:///home/user/card.html?gift=" + snow, std::nullopt},
        {"https://keep?gift=" + snow, std::nullopt},
        {"quillmoor://keep?gift= " + snow, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url);
        GardenWorld world;
        // Each row starts with winter kept and showOnLaunch false, so a kept row must replace
        // winter and bring the pendant up by itself.
        world.storeKept(winterLetter(), false);
        world.launchReady();
        // A copy of the whole defaults store, compared after a rejected link to show that nothing
        // was written.
        const auto stored = world.fake.defaults.values;
        world.fake.openURLs({row.url});
        if (row.kept) {
            EXPECT_EQ(world.g->saved, row.kept);
            EXPECT_EQ(world.storedLetter(), row.kept);
            EXPECT_TRUE(world.g->isShowingPendant());
            EXPECT_EQ(world.openedLetters(), (std::vector<PendingGift>{{*row.kept, "pendant"}}));
        } else {
            EXPECT_EQ(world.g->saved, winterLetter());
            EXPECT_EQ(world.fake.defaults.values, stored);
            EXPECT_TRUE(world.openedLetters().empty());
            // Rejected links are dropped silently, with no alert.
            EXPECT_TRUE(world.fake.alertPresenter.shown.empty());
        }
    }
}

using GiftLinksTogether = GardenTest;

TEST_F(GiftLinksTogether, EveryLinkIsHandledAndTheLastReadableOneRemains)
{
    launchReady();
    // The second link holds only the prefix and the fourth is not a gift link; both are skipped
    // without stopping the links after them.
    fake.openURLs({std::string("quillmoor://keep?gift=") + kSnowCode, "quillmoor://keep?gift=KQ1.",
                   "quillmoor://keep?gift=" + *winterLetter().code(), "https://example.com/"});
    // Winter, the last readable link, ends up kept, while each readable link was opened on the
    // pendant in turn.
    EXPECT_EQ(g->saved, winterLetter());
    EXPECT_EQ(storedLetter(), winterLetter());
    EXPECT_EQ(openedLetters(),
              (std::vector<PendingGift>{{snowLetter(), "pendant"}, {winterLetter(), "pendant"}}));
}

TEST_F(GiftLinksTogether, DoesNotBringTheApplicationForward)
{
    launchReady();
    // compose shows the editor, which activates the app; the log is cleared afterwards so that
    // only the link's effects are checked.
    g->compose();
    fake.log.clear();
    fake.openURLs({std::string("quillmoor://keep?gift=") + kSnowCode});
    EXPECT_FALSE(fake.log.contains("app.activate"));
    EXPECT_TRUE(g->isShowingPendant());
}
