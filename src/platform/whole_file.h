#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// Reads the whole regular file at `path` into `bytes`. Anything else (a folder, a device, a pipe
// that could block forever) is refused.
std::error_code readWholeFile(const std::filesystem::path& path, std::string& bytes);

// How the file that replaces the target is created.
struct AtomicWriteOptions {
    // Permission bits of a new file, before the process's umask narrows them.
    mode_t permissions = 0666;
    // Give the new file the permission bits of the file it replaces, when there is one.
    bool keepExistingPermissions = true;
};

// Replaces `target` with exactly `bytes`, or leaves it as it was. The bytes go to a new file in
// the same directory, which is flushed to disk and only then renamed over the target; the
// directory is flushed after the rename so that the rename itself survives a power cut. On any
// failure the new file is removed again and the error of the failing step comes back.
// A target that is a symbolic link is replaced by a regular file, as a rename does.
std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    const AtomicWriteOptions& options);

// Removes the new files that writes to `target` left behind when the process died before their
// rename. Only for a directory that one process owns: another writer's file in flight would go too.
void removeAbandonedWrites(const std::filesystem::path& target);
