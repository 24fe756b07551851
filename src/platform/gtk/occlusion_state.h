#pragma once

// Whether any part of a window can be seen, from what the X server tells about it: a window is
// visible while it is mapped, not iconified and not fully covered. A window mapped again counts
// as uncovered until the server says otherwise.
class OcclusionState {
public:
    // Each returns whether visibility changed.
    bool mapped() { return update([&] { mapped_ = true, obscured_ = false; }); }
    bool unmapped() { return update([&] { mapped_ = false, obscured_ = false; }); }
    bool iconified(bool iconified) { return update([&] { iconified_ = iconified; }); }
    bool obscured(bool fully) { return update([&] { obscured_ = fully; }); }

    bool isMapped() const { return mapped_; }
    bool visible() const { return visible_; }
    // Shown and yet entirely hidden behind other windows.
    bool covered() const { return mapped_ && !iconified_ && obscured_; }

private:
    template <typename Change>
    bool update(Change change)
    {
        change();
        const bool visible = mapped_ && !iconified_ && !obscured_;
        const bool changed = visible != visible_;
        visible_ = visible;
        return changed;
    }

    bool mapped_ = false, iconified_ = false, obscured_ = false, visible_ = false;
};
