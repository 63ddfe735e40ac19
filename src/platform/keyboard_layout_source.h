#pragma once
// The name of the keyboard layout the desktop is using ("us", "de", ...).
#include <string>

namespace morva {

class KeyboardLayoutSource {
public:
    virtual ~KeyboardLayoutSource() = default;
    // Empty when it cannot be told.
    virtual std::string currentLayout() const = 0;
};

// XKB_DEFAULT_LAYOUT when set, otherwise the first layout that
// "setxkbmap -query" reports for the X display.
class XkbLayoutSource : public KeyboardLayoutSource {
public:
    std::string currentLayout() const override;
};

class FixedLayoutSource : public KeyboardLayoutSource {
public:
    explicit FixedLayoutSource(std::string layout = {}) : m_layout(std::move(layout)) {}
    std::string currentLayout() const override { return m_layout; }

private:
    std::string m_layout;
};

} // namespace morva
