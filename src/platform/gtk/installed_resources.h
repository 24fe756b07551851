#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/resources.h"

// The application's resources, in the data folder beside its executable:
// <executable folder>/../share/amber-lantern, both in the build tree and once installed.
class InstalledResources final : public Resources {
public:
    explicit InstalledResources(std::filesystem::path directory) : directory_(std::move(directory)) {}

    // The folder for the running executable.
    static std::filesystem::path defaultDirectory();

    std::optional<std::string> urlForResource(const std::string& name, const std::string& extension) const override;
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};
