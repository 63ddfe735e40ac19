#pragma once
// ScreenInfo: what the document needs to know of the screen (the width a maximised window gets).
namespace morva {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Width of a maximised window's client area; 0 when there is no screen.
    virtual int fullScreenClientWidth() const = 0;
};

class NoScreen : public ScreenInfo {
public:
    int fullScreenClientWidth() const override { return 0; }
};

} // namespace morva
