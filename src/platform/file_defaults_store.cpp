/*
 * Keeps the user's settings as a JSON file under the configuration folder, loaded once at
 * construction into values_ and rewritten whole after each change. Each entry is tagged with its
 * type; an entry of no known shape is kept as its JSON text and written back into the file. A file
 * that exists but cannot be read or parsed stays in place until the first change, when save()
 * renames it aside with a timestamp before writing a new one. A failed write leaves unsaved_ set,
 * so the next assignment writes again even when the value is unchanged.
 */
#include "platform/file_defaults_store.h"

#include "gift/base64.h"
#include "gift/unicode_text.h"
#include "platform/whole_file.h"

#include <nlohmann/json.hpp>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::string_view kApplicationFolder = "amber-lantern";
constexpr std::string_view kFileName = "defaults";
// The settings hold where the user's letter stands on their desktop: nobody else needs to read them.
constexpr mode_t kFilePermissions = 0600;
constexpr mode_t kFolderPermissions = 0700;
constexpr int kMaxAsideNames = 100;

std::error_code lastError() { return {errno, std::generic_category()}; }

std::string homeDirectory()
{
    // HOME counts when set and not empty; otherwise the password database entry of the real user
    // ID supplies the folder, and an empty string comes back when both fail.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// Like `mkdir -p`, but every folder it makes is private to the user.
std::error_code createFolders(const fs::path& folder)
{
    std::error_code ignored;
    // An existing folder needs nothing; otherwise each prefix is made in turn, e.g. /a, then /a/b,
    // then /a/b/c, and one that already exists is passed over.
    if (folder.empty() || fs::is_directory(folder, ignored)) return {};
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), kFolderPermissions) != 0 && errno != EEXIST) return lastError();
    }
    return {};
}

std::string localTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[32] = "";
    // Digits with a single hyphen, usable in a file name; empty when the local time cannot be had.
    if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool nameIsTaken(const fs::path& path)
{
    struct stat info {};
    // lstat, so any entry at the path counts as taken, a dangling symbolic link included.
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// The JSON form of the file: an object of keys, each holding an object with one member whose
// name is the value's type.
class FileDefaultsStore::Format {
public:
    static std::optional<Values> parse(std::string_view text)
    {
        // Strict parsing: no comments, and strings must be valid UTF-8.
        const Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.is_object()) return std::nullopt;
        Values values;
        // Every key is kept, even one whose entry has no known shape.
        for (const auto& [key, entry] : json.items()) values.emplace(key, read(entry));
        return values;
    }

    static std::string write(const Values& values)
    {
        Json json = Json::object();
        for (const auto& [key, value] : values) json[key] = std::visit([](const auto& v) { return toJson(v); }, value);
        return json.dump(2) + "\n";
    }

private:
    static Value read(const Json& entry)
    {
        // Only an object with exactly one member can be a typed entry; {"bool": 1}, or a data
        // string that is not strict base64, falls through to Foreign.
        if (entry.is_object() && entry.size() == 1) {
            const auto member = entry.begin();
            const Json& content = member.value();
            if (member.key() == "bool" && content.is_boolean()) return Flag{content.get<bool>()};
            if (member.key() == "string" && content.is_string()) return Text{content.get<std::string>()};
            if (member.key() == "data" && content.is_string()) {
                if (auto bytes = base64::decodeStrict(content.get_ref<const std::string&>())) return Data{std::move(*bytes)};
            }
        }
        // Kept as text so write() can parse it back into the file; a typed getter finds Foreign
        // and reads the key as missing.
        return Foreign{entry.dump()};
    }

    static Json toJson(const Data& data) { return {{"data", base64::encode(data.bytes)}}; }
    static Json toJson(const Flag& flag) { return {{"bool", flag.value}}; }
    static Json toJson(const Text& text) { return {{"string", text.value}}; }
    static Json toJson(const Foreign& foreign) { return Json::parse(foreign.json); }
};

FileDefaultsStore::FileDefaultsStore(fs::path file) : file_(std::move(file))
{
    removeAbandonedWrites(file_);
    load();
}

fs::path FileDefaultsStore::standardPath()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    return standardPathFor(configHome ? configHome : "", homeDirectory());
}

fs::path FileDefaultsStore::standardPathFor(std::string_view configHome, std::string_view home)
{
    fs::path base(configHome);
    // A relative or empty configHome is replaced by home's .config, e.g. "cfg" with home "/home/u"
    // gives /home/u/.config/amber-lantern/defaults.
    if (!base.is_absolute()) base = fs::path(home) / ".config";
    return base / kApplicationFolder / kFileName;
}

void FileDefaultsStore::load()
{
    std::string text;
    if (const std::error_code error = readWholeFile(file_, text)) {
        // A missing file is simply an empty store; any other read error, like a parse failure
        // below, marks the file to be moved aside before the first write, so it is never written
        // over.
        unreadableFileInPlace_ = error != std::errc::no_such_file_or_directory;
        return;
    }
    auto values = Format::parse(text);
    if (!values) {
        unreadableFileInPlace_ = true;
        return;
    }
    values_ = std::move(*values);
}

// A key holding another type, Foreign included, gives null and reads as absent.
template <typename T> const T* FileDefaultsStore::find(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::optional<std::string> FileDefaultsStore::dataForKey(std::string_view key) const
{
    if (const Data* data = find<Data>(key)) return data->bytes;
    return std::nullopt;
}

void FileDefaultsStore::setData(std::string_view key, const std::optional<std::string>& bytes)
{
    if (bytes) assign(key, Data{*bytes});
    else remove(key);
}

bool FileDefaultsStore::boolForKey(std::string_view key) const
{
    const Flag* flag = find<Flag>(key);
    return flag && flag->value;
}

void FileDefaultsStore::setBool(std::string_view key, bool value) { assign(key, Flag{value}); }

std::optional<std::string> FileDefaultsStore::stringForKey(std::string_view key) const
{
    if (const Text* text = find<Text>(key)) return text->value;
    return std::nullopt;
}

void FileDefaultsStore::setString(std::string_view key, const std::string& value)
{
    if (!unicode_text::isValidUtf8(value)) return;
    assign(key, Text{value});
}

void FileDefaultsStore::assign(std::string_view key, Value value)
{
    // JSON keys are text; a key that is not would make the whole file unwritable.
    if (!unicode_text::isValidUtf8(key)) return;
    const auto it = values_.find(key);
    // An equal value is not written again, unless an earlier write failed, in which case this call
    // tries the write once more.
    if (it != values_.end() && it->second == value && !unsaved_) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    save();
}

void FileDefaultsStore::remove(std::string_view key)
{
    const auto it = values_.find(key);
    // As in assign: removing a missing key writes only when an earlier write failed.
    if (it == values_.end() && !unsaved_) return;
    if (it != values_.end()) values_.erase(it);
    save();
}

void FileDefaultsStore::save()
{
    unsaved_ = true;
    if (unreadableFileInPlace_) {
        // When moving aside fails, nothing is written, so the unreadable file is not replaced and
        // unsaved_ stays true.
        if ((lastWriteError_ = moveUnreadableFileAside())) return;
        unreadableFileInPlace_ = false;
    }
    if ((lastWriteError_ = createFolders(file_.parent_path()))) return;
    lastWriteError_ = writeFileAtomically(file_, Format::write(values_), {.permissions = kFilePermissions, .keepExistingPermissions = false});
    // unsaved_ stays true only when the write reported an error.
    unsaved_ = static_cast<bool>(lastWriteError_);
}

std::error_code FileDefaultsStore::moveUnreadableFileAside() const
{
    const std::string stamp = localTimestamp();
    // Tries the plain stamped name, then "-2" up to "-100" appended to it; when all are taken it
    // gives up with file_exists and save() writes nothing.
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        fs::path aside = file_;
        aside += ".unreadable-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        // rename() would replace an earlier file moved aside in the same second; only this
        // process writes here, so looking first is enough.
        if (nameIsTaken(aside)) continue;
        if (::rename(file_.c_str(), aside.c_str()) == 0) return {};
        // The file has gone in the meantime: nothing is left to keep.
        if (errno == ENOENT) return {};
        return lastError();
    }
    return std::make_error_code(std::errc::file_exists);
}
