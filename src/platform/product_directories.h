#pragma once
// The suite's product directories by index: 3 the install directory, 0 the
// keyboard directory, 2 the auxiliary directory. Settings "Directories/<n>"
// override the defaults, which work from the build tree and from an install.
#include "settings_store.h"

#include <map>
#include <string>

namespace morva {

class ProductDirectories {
public:
    virtual ~ProductDirectories() = default;
    virtual std::string directory(int index) const = 0;
};

class SettingsDirectories : public ProductDirectories {
public:
    SettingsDirectories(const SettingsStore &settings, std::map<int, std::string> defaults)
        : m_settings(settings), m_defaults(std::move(defaults)) {}
    std::string directory(int index) const override;

private:
    const SettingsStore &m_settings;
    std::map<int, std::string> m_defaults;
};

// Directories given up front: tests, and tools that are told where to look.
class FixedDirectories : public ProductDirectories {
public:
    std::string directory(int index) const override
    {
        auto it = dirs.find(index);
        return it == dirs.end() ? std::string() : it->second;
    }
    std::map<int, std::string> dirs;
};

// Defaults for a program whose binary lies in appDir: the install directory
// is appDir when it holds the help file, else appDir/../share/morva; the
// keyboards lie in its "keyboards" folder, or in the source tree's data folder
// for a program run from its build tree.
std::map<int, std::string> defaultProductDirectories(const std::string &appDir);

enum ProductDirectory { KeyboardDirectory = 0, AuxiliaryDirectory = 2, InstallDirectory = 3 };

} // namespace morva
