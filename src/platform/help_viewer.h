#pragma once
// Shows one topic of a help file by its context number.
#include <cstdint>
#include <string>

namespace morva {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showContext(const std::string &helpFilePath, uint32_t context) = 0;
    // Closes the viewer when it is open.
    virtual void quit() {}
};

} // namespace morva
