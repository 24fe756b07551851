#pragma once

#include <optional>
#include <string>

class Resources {
public:
    virtual ~Resources() = default;
    // The file URL of an application resource, or none.
    virtual std::optional<std::string> urlForResource(const std::string& name, const std::string& extension) const = 0;
};
