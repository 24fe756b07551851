/*
 * Finds the windows and host views the application made by their log names. The scan runs in
 * creation order, so the first match wins, and std::out_of_range is thrown when no object carries
 * the name.
 */
#include "fake/fake_platform.h"

#include <stdexcept>

FakeWindow& FakePlatform::window(std::string_view name) const
{
    for (const auto& made : windowFactory.made) {
        if (made->name == name) return *made;
    }
    throw std::out_of_range("no window named " + std::string(name));
}

FakeHostView& FakePlatform::host(std::string_view name) const
{
    for (const auto& made : viewFactory.hosts) {
        if (made->name == name) return *made;
    }
    throw std::out_of_range("no host view named " + std::string(name));
}
