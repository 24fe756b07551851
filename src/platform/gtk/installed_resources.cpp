#include "platform/gtk/installed_resources.h"

#include <system_error>

#include "platform/gtk/glib_handles.h"

std::filesystem::path InstalledResources::defaultDirectory()
{
    // The executable itself, not the name it was started by: a link to it elsewhere still finds
    // the files that came with it.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (executable.parent_path() / ".." / "share" / "amber-lantern").lexically_normal();
}

std::optional<std::string> InstalledResources::urlForResource(const std::string& name, const std::string& extension) const
{
    if (directory_.empty()) return std::nullopt;
    const auto file = directory_ / (name + "." + extension);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    GCharPtr uri(g_filename_to_uri(file.c_str(), nullptr, nullptr));
    if (!uri) return std::nullopt;
    return std::string(uri.get());
}
