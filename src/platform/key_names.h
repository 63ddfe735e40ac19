#pragma once
// Names of physical keys by scan code (set 1; extended keys carry 0x100).
#include <string>

namespace morva {

class KeyNameService {
public:
    virtual ~KeyNameService() = default;
    // The key's name, or an empty text when the scan code has none.
    virtual std::string keyName(int scanCode) const = 0;
};

// The names a PC keyboard user knows, as printed on a US keyboard.
class PcKeyNames : public KeyNameService {
public:
    std::string keyName(int scanCode) const override;
};

} // namespace morva
