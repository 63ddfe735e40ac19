#pragma once
// The interface fonts from Qt's font database: for a language written in
// other letters than Latin, a font of its writing system is put behind the
// desktop's own font, which keeps drawing Latin text.
#include "platform/interface_fonts.h"

#include <functional>

namespace morva {

class QtInterfaceFonts : public InterfaceFonts {
public:
    // beforeLookup runs once before the font database is first asked (the
    // editor waits there for fontconfig, read on a thread of its own).
    explicit QtInterfaceFonts(std::function<void()> beforeLookup = {}) : m_beforeLookup(std::move(beforeLookup)) {}
    bool useFor(const std::string &locale) override;

private:
    std::function<void()> m_beforeLookup;
};

} // namespace morva
