/*
 * Reads and writes whole UTF-8 text files named by file URLs, turning every failure into one
 * displayable sentence. Each operation first resolves the URL to a local path through localPath,
 * whose failures cite the URL. After that, errors from the whole-file helpers are mapped by
 * reason() and cite the file's name. All text placed in a message passes through displayable,
 * since URLs, file names and system messages need not be UTF-8.
 */
#include "platform/posix_files.h"

#include "gift/unicode_text.h"
#include "platform/url.h"
#include "platform/whole_file.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

enum class Operation { read, write };

// Longer URLs are cut to this many bytes and end in an ellipsis.
constexpr std::size_t kMaxShownUrlBytes = 120;

// The message must be valid UTF-8 to be shown at all, but a file name on disk may be any bytes.
std::string displayable(std::string_view bytes)
{
    std::string text;
    while (!bytes.empty()) {
        // Grows the prefix from one to four bytes until it validates. For "a\xFFb", the 'a' is
        // copied, \xFF never validates and becomes U+FFFD, and then 'b' is copied.
        std::size_t length = 1;
        while (length <= 4 && length <= bytes.size() && !unicode_text::isValidUtf8(bytes.substr(0, length))) ++length;
        if (length > 4 || length > bytes.size()) {
            text += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
            length = 1;
        } else {
            text += bytes.substr(0, length);
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string shownUrl(std::string_view url)
{
    if (url.size() <= kMaxShownUrlBytes) return displayable(url);
    // The cut may fall inside a character; displayable then turns the leftover bytes into U+FFFD
    // before the ellipsis.
    return displayable(url.substr(0, kMaxShownUrlBytes)) + "…";
}

std::string shownName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // A path ending in a separator, or the root itself, has an empty file name, so the whole path
    // is shown instead.
    return displayable(name.empty() ? path.string() : name);
}

std::string verb(Operation operation) { return operation == Operation::read ? "读取" : "写入"; }

std::string reason(Operation operation, std::error_code error)
{
    const bool reading = operation == Operation::read;
    // Only errors of the generic category are mapped. EINVAL while writing, and every unmapped
    // code, fall back to the system's own message.
    if (error.category() == std::generic_category()) {
        switch (error.value()) {
        case EACCES:
        case EPERM: return "权限不足";
        case ENOENT: return reading ? "文件不存在" : "所在的文件夹不存在";
        case ENOTDIR: return "路径中有一部分不是文件夹";
        case EISDIR: return reading ? "这是一个文件夹，不是文件" : "那里已有一个同名的文件夹";
        case EINVAL:
            if (reading) return "这不是普通文件";
            break;
        case ENOSPC: return "磁盘空间不足";
        case EDQUOT: return "超出了磁盘配额";
        case EROFS: return "磁盘是只读的";
        case ENAMETOOLONG: return "文件名太长";
        case ELOOP: return "符号链接的层数太多";
        case EFBIG: return "文件太大";
        case EIO: return "读写磁盘时出错";
        case EBUSY:
        case ETXTBSY: return "文件正被占用";
        case EMFILE:
        case ENFILE: return "打开的文件太多";
        default: break;
        }
    }
    return displayable(error.message());
}

FileResult failure(Operation operation, const std::filesystem::path& path, std::string_view why)
{
    return {.text = {}, .error = "无法" + verb(operation) + "文件“" + shownName(path) + "”：" + std::string(why) + "。"};
}

FileResult urlFailure(Operation operation, std::string_view url, std::string_view why)
{
    return {.text = {}, .error = "无法" + verb(operation) + "“" + shownUrl(url) + "”：" + std::string(why) + "。"};
}

bool isRemote(const Url& url)
{
    if (!url.host() || url.host()->empty()) return false;
    std::string host = *url.host();
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host != "localhost";
}

// The local path that a file URL names, or the reason it names none.
struct LocalPath {
    std::filesystem::path path;
    std::optional<FileResult> failure;
};

LocalPath localPath(Operation operation, std::string_view text)
{
    // The checks run in order (parse, file scheme, local host, then the path), and the first one
    // to fail decides the message.
    const std::optional<Url> url = Url::parse(text);
    if (!url) return {{}, urlFailure(operation, text, "这不是有效的文件地址")};
    if (!url->isFileURL()) return {{}, urlFailure(operation, text, "这不是本机文件的地址")};
    if (isRemote(*url))
        return {{}, urlFailure(operation, text, "只能使用本机上的文件，不能使用其他电脑（" + displayable(*url->host()) + "）上的文件")};
    const std::optional<std::string> path = url->filePath();
    if (!path) return {{}, urlFailure(operation, text, "文件地址中的路径无效")};
    return {*path, std::nullopt};
}

}  // namespace

FileResult PosixFiles::readUTF8(const std::string& url)
{
    const LocalPath local = localPath(Operation::read, url);
    if (local.failure) return *local.failure;

    FileResult result;
    if (const std::error_code error = readWholeFile(local.path, result.text))
        return failure(Operation::read, local.path, reason(Operation::read, error));
    // A file that reads fully but is not UTF-8 is still refused, and its text is not returned.
    if (!unicode_text::isValidUtf8(result.text))
        return failure(Operation::read, local.path, "内容不是有效的 UTF-8 文本");
    return result;
}

FileResult PosixFiles::writeUTF8Atomically(const std::string& url, const std::string& text)
{
    const LocalPath local = localPath(Operation::write, url);
    if (local.failure) return *local.failure;

    const AtomicWriteOptions options{.permissions = 0666, .keepExistingPermissions = true};
    if (const std::error_code error = writeFileAtomically(local.path, text, options))
        return failure(Operation::write, local.path, reason(Operation::write, error));
    // Success returns a FileResult with no text and no error.
    return {};
}
