#pragma once
// QtScreenInfo: the screen as Qt sees it.
#include "platform/screen_info.h"

namespace morva {

// The primary screen's work area, where a maximised window lies.
class QtScreenInfo : public ScreenInfo {
public:
    int fullScreenClientWidth() const override;
    ScreenArea availableArea() const override;
};

} // namespace morva
