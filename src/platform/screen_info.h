#pragma once
// ScreenInfo: what the document needs to know of the screen (the width a maximised window gets).
namespace morva {

// The part of the screen windows may take (without panels), in
// device-independent pixels; empty when unknown.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Width of a maximised window's client area; 0 when there is no screen.
    virtual int fullScreenClientWidth() const = 0;
    virtual ScreenArea availableArea() const { return {}; }
};

class NoScreen : public ScreenInfo {
public:
    int fullScreenClientWidth() const override { return 0; }
};

} // namespace morva
