#pragma once
// The fonts the interface draws its texts with. A translation is only of use
// where some installed font has the letters of its writing system (Japanese
// needs a CJK font, which a desktop need not have).
#include <string>

namespace morva {

class InterfaceFonts {
public:
    virtual ~InterfaceFonts() = default;
    // Makes the interface draw the texts of the locale ("ja", "fr") with a
    // font that has their letters. False when no installed font has them.
    virtual bool useFor(const std::string &locale) = 0;
};

} // namespace morva
