#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

// Sole owner of one open file descriptor; closes it when it goes away.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes now and reports the outcome: on some file systems (NFS, quotas) a failed close is the
    // only sign that written data never arrived, so a writer must look at it.
    std::error_code close()
    {
        if (fd_ < 0) return {};
        const int result = ::close(std::exchange(fd_, -1));
        // After EINTR Linux has already released the descriptor; retrying could close another one.
        if (result != 0 && errno != EINTR) return {errno, std::generic_category()};
        return {};
    }

private:
    void reset()
    {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_ = -1;
};
