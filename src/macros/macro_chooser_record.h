#pragma once
// MacroChooserRecord: the 728-byte record through which the macro binding
// dialog asks the macro chooser for a macro: flags, title, keyboard file
// path, the macro name in and out, and the result (1 when a macro was
// chosen). The layout is fixed; see the offsets below.
#include <array>
#include <cstdint>
#include <string>

namespace morva {

class MacroChooserRecord {
public:
    static constexpr size_t kSize = 728;
    static constexpr uint32_t kFlags = 0x60002000;
    static constexpr size_t kFlagsAt = 0, kTitleAt = 4, kTitleEnd = 144, kPathAt = 144, kPathEnd = 405,
                            kNameAt = 405, kNameZeroAt = 440, kResultAt = 456;
    // The longest macro name the record carries in.
    static constexpr size_t kMaxName = 34;

    // A record filled as the binding dialog fills it: zeros, then the flags,
    // the title, the keyboard path and the macro name (cut to 34 characters).
    MacroChooserRecord(const std::string &title, const std::string &keyboardPath, const std::string &macroName);

    std::string title() const { return text(kTitleAt, kTitleEnd); }
    std::string keyboardPath() const { return text(kPathAt, kPathEnd); }
    std::string macroName() const { return text(kNameAt, kNameZeroAt); }
    uint32_t result() const { return read32(kResultAt); }
    uint32_t flags() const { return read32(kFlagsAt); }

    // What the chooser writes back.
    void setChosen(const std::string &macroName);

    const std::array<uint8_t, kSize> &bytes() const { return m_bytes; }

private:
    std::string text(size_t from, size_t end) const;
    void putText(size_t from, size_t end, const std::string &text);
    uint32_t read32(size_t at) const;
    void write32(size_t at, uint32_t value);
    std::array<uint8_t, kSize> m_bytes{};
};

} // namespace morva
