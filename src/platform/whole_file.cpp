#include "platform/whole_file.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNameAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLength = 8;
// Leaves room for the prefix and suffix within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameStem = 200;

std::error_code lastError() { return {errno, std::generic_category()}; }

fs::path directoryOf(const fs::path& target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Hidden, so that a half-written file in the user's folder does not catch the eye, and named
// after the target, so that leftovers can be told apart from everything else.
std::string temporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string().substr(0, kMaxNameStem) + ".tmp-";
}

std::string randomSuffix()
{
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, kNameAlphabet.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kRandomLength; ++i) suffix += kNameAlphabet[pick(source)];
    return suffix;
}

bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kRandomLength) return false;
    return name.substr(prefix.size()).find_first_not_of(kNameAlphabet) == std::string_view::npos;
}

// The new file beside the target. It removes itself unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const fs::path& target, mode_t permissions, std::error_code& error)
    {
        const fs::path directory = directoryOf(target);
        const std::string prefix = temporaryPrefix(target);
        constexpr int kAttempts = 16;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            path_ = directory / (prefix + randomSuffix());
            fd_ = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions));
            if (fd_.isOpen()) return;
            if (errno != EEXIST) break;
        }
        error = lastError();
        path_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        fd_.close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int fd() const { return fd_.get(); }
    std::error_code close() { return fd_.close(); }

    std::error_code renameOnto(const fs::path& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0) return lastError();
        path_.clear();
        return {};
    }

private:
    fs::path path_;
    FileDescriptor fd_;
};

std::error_code writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncToDisk(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return lastError();
    }
    return {};
}

// Best effort: some file systems cannot flush a directory, and by now the new content is in
// place, so reporting the write as failed would be wrong.
void syncDirectory(const fs::path& directory)
{
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen()) syncToDisk(fd.get());
}

// Best effort too: a file system without Unix permissions refuses, and the content matters more.
void copyPermissions(const fs::path& from, int toFd)
{
    struct stat existing {};
    if (::stat(from.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) ::fchmod(toFd, existing.st_mode & 07777);
}

}  // namespace

std::error_code readWholeFile(const fs::path& path, std::string& bytes)
{
    // Non-blocking, so that opening a pipe with no writer cannot hang before it is refused below.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) return lastError();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return lastError();
    if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::invalid_argument);

    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    bytes = std::move(content);
    return {};
}

std::error_code writeFileAtomically(const fs::path& target, std::string_view bytes, const AtomicWriteOptions& options)
{
    if (!target.has_filename()) return std::make_error_code(std::errc::is_a_directory);

    std::error_code error;
    TemporaryFile temporary(target, options.permissions, error);
    if (error) return error;
    if (options.keepExistingPermissions) copyPermissions(target, temporary.fd());

    if ((error = writeAll(temporary.fd(), bytes))) return error;
    if ((error = syncToDisk(temporary.fd()))) return error;
    if ((error = temporary.close())) return error;
    if ((error = temporary.renameOnto(target))) return error;
    syncDirectory(directoryOf(target));
    return {};
}

void removeAbandonedWrites(const fs::path& target)
{
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(directoryOf(target), error), end; !error && it != end; it.increment(error)) {
        const fs::path& candidate = it->path();
        std::error_code statusError;
        if (isTemporaryName(candidate.filename().string(), prefix) && fs::is_regular_file(it->symlink_status(statusError)))
            ::unlink(candidate.c_str());
    }
}
