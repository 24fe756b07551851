// Writes the settings file as fast as it can, so that a test can kill it at any moment and then
// check that the file is still whole.
//
//   defaults_crash_writer write <file> <iterations>
//       Resumes from the iteration the file holds; every iteration sets, in this order,
//       glimmetPosition to "{i, i}", showOnLaunch to i odd, and keptFlower to a large blob
//       that also depends on whether i is odd.
//   defaults_crash_writer check <file> <lowest iteration>
//       Reads the file on its own (not through the store, which would forgive a broken file),
//       fails unless it holds exactly a state that the sequence above passes through, at or
//       after <lowest iteration>, and prints that iteration and how many unfinished new files
//       lie beside it.

#include "gift/base64.h"
#include "platform/file_defaults_store.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::size_t kBlobSize = 16 * 1024;

std::string blob(bool odd) { return std::string(kBlobSize, odd ? 'B' : 'A'); }
std::string position(long i) { return "{" + std::to_string(i) + ", " + std::to_string(i) + "}"; }

std::optional<long> parseNumber(std::string_view text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The iteration a position text names, when both coordinates agree.
std::optional<long> iterationOf(const std::string& text)
{
    if (!text.starts_with('{') || !text.ends_with('}')) return std::nullopt;
    const std::size_t comma = text.find(", ");
    if (comma == std::string::npos) return std::nullopt;
    const auto x = parseNumber(std::string_view(text).substr(1, comma - 1));
    const auto y = parseNumber(std::string_view(text).substr(comma + 2, text.size() - comma - 3));
    if (!x || !y || *x != *y) return std::nullopt;
    return x;
}

int write(const fs::path& file, long iterations)
{
    FileDefaultsStore store(file);
    const auto stored = store.stringForKey("glimmetPosition");
    // Redo the stored iteration: it may have been cut short after its first write.
    const long first = stored ? iterationOf(*stored).value_or(0) : 0;
    for (long i = first; i < first + iterations; ++i) {
        store.setString("glimmetPosition", position(i));
        store.setBool("showOnLaunch", i % 2 != 0);
        store.setData("keptFlower", blob(i % 2 != 0));
        if (store.lastWriteError()) {
            std::cerr << "write failed: " << store.lastWriteError().message() << "\n";
            return 1;
        }
    }
    return 0;
}

int fail(const std::string& why)
{
    std::cerr << why << "\n";
    return 1;
}

int check(const fs::path& file, long lowest)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("the settings file is missing");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return fail("the settings file is not JSON (" + std::to_string(text.size()) + " bytes)");

    try {
        if (json.size() != 3) return fail("expected three keys: " + json.dump());
        const std::optional<long> i = iterationOf(json.at("glimmetPosition").at("string").get<std::string>());
        if (!i) return fail("glimmetPosition is not a position of this test");
        if (*i < lowest) return fail("the file went back from iteration " + std::to_string(lowest) + " to " + std::to_string(*i));
        const bool flag = json.at("showOnLaunch").at("bool").get<bool>();
        const auto bytes = base64::decodeStrict(json.at("keptFlower").at("data").get<std::string>());
        if (!bytes || (*bytes != blob(false) && *bytes != blob(true))) return fail("keptFlower is not one of the two blobs");
        const bool blobOdd = *bytes == blob(true);

        // Writes land in order: iteration i's blob can only be there once its flag is.
        const bool iOdd = *i % 2 != 0;
        if (blobOdd == iOdd && flag != iOdd) return fail("keptFlower is newer than showOnLaunch at iteration " + std::to_string(*i));
    } catch (const Json::exception& error) {
        return fail(std::string("unexpected shape: ") + error.what());
    }

    int unfinished = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("defaults.unreadable-")) return fail("the store found a broken file: " + name);
        if (name.starts_with(".defaults.tmp-")) ++unfinished;
    }
    if (unfinished > 1) return fail(std::to_string(unfinished) + " unfinished files: leftovers are not cleaned up");
    std::cout << iterationOf(json.at("glimmetPosition").at("string").get<std::string>()).value_or(-1) << " " << unfinished << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return fail("usage: defaults_crash_writer write|check <file> <number>");
    const std::string mode = argv[1];
    const auto number = parseNumber(argv[3]);
    if (!number) return fail("not a number: " + std::string(argv[3]));
    if (mode == "write") return write(argv[2], *number);
    if (mode == "check") return check(argv[2], *number);
    return fail("unknown mode: " + mode);
}
