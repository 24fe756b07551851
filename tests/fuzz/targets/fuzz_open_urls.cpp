// Gift links through Garden::openURLs on the fake desktop. The input is one or more URLs, one a
// line. A link keeps a letter only when its code reads; nothing else moves, and the user is never
// interrupted: no alert, no activation, whatever arrives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_garden.h"
#include "platform/url.h"

namespace {

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Only text that starts as a gift link can be one; the scheme and host are compared with case.
bool mayBeGiftLink(const std::string& url) { return url.starts_with("quillmoor://keep"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> urls = lines(text);

    // A URL that parses must write back to a text that parses to the same URL.
    for (const auto& url : urls) {
        if (const auto parsed = Url::parse(url)) FUZZ_CHECK(Url::parse(parsed->string()) == parsed);
    }

    // Before launch finished, and after the page is ready: both paths end in keep.
    for (const bool launched : {false, true}) {
        FuzzGarden world;
        if (launched) world.launch(fuzzStoredLetter(), true);
        FakePlatform& fake = world.fake;
        const Garden& subject = *world.garden;
        fake.log.clear();  // launching activates the application; only what the links do counts
        const auto storedBefore = fake.defaults.values;
        const auto savedBefore = subject.saved;
        const std::size_t callsBefore = launched ? fake.web().calls.size() : 0;

        fake.openURLs(urls);

        FUZZ_CHECK(fake.alertPresenter.shown.empty());
        FUZZ_CHECK(!fake.log.contains("app.activate"));
        if (std::none_of(urls.begin(), urls.end(), mayBeGiftLink)) {
            FUZZ_CHECK(subject.saved == savedBefore);
            FUZZ_CHECK(fake.defaults.values == storedBefore);
            if (launched) FUZZ_CHECK(fake.web().calls.size() == callsBefore);
        }
        if (subject.saved) {
            FUZZ_CHECK(subject.saved->valid() && subject.saved->entrance == "seed");
            if (subject.saved != savedBefore) {
                const auto& stored = std::get<FakeDefaultsStore::Data>(fake.defaults.values.at("keptFlower"));
                FUZZ_CHECK(Gift::decode(stored.bytes) == subject.saved);
            }
        }
    }
    return 0;
}
