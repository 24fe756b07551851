/*
 * Records every call into the fake platform as one text entry in a single ordered list, which
 * tests query by exact match, by count or by prefix. formatNumber and formatPoint give the numbers
 * inside entries one fixed spelling.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

// The one ordered record of every call the application made into the fake platform.
class CallLog {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    bool contains(std::string_view entry) const
    {
        // Matches whole entries only: "app.run" does not match an entry "app.run now".
        return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
    }
    std::size_t count(std::string_view entry) const
    {
        return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
    }
    // Keeps log order, so the result can be compared with an expected sequence of calls.
    std::vector<std::string> startingWith(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const auto& entry : entries_) {
            if (entry.starts_with(prefix)) found.push_back(entry);
        }
        return found;
    }

private:
    std::vector<std::string> entries_;
};

inline std::string formatNumber(double value)
{
    char buffer[32];
    // "%g" drops trailing zeros, so 1440.0 is written "1440" and 0.5 stays "0.5".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string formatPoint(const Point& point)
{
    return "{" + formatNumber(point.x) + ", " + formatNumber(point.y) + "}";
}
