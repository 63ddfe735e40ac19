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

// bundledKeyboards, where given, are the keyboards the default keyboard
// directory is filled with on its first use (fillKeyboardDirectory), and
// the directory used where it cannot be made; a directory set in the
// settings is the user's choice and used as it is.
class SettingsDirectories : public ProductDirectories {
public:
    SettingsDirectories(const SettingsStore &settings, std::map<int, std::string> defaults,
                        std::string bundledKeyboards = std::string())
        : m_settings(settings), m_defaults(std::move(defaults)), m_bundledKeyboards(std::move(bundledKeyboards)) {}
    std::string directory(int index) const override;

private:
    const SettingsStore &m_settings;
    std::map<int, std::string> m_defaults;
    std::string m_bundledKeyboards;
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
// is appDir when it holds the help file, else appDir/../share/morva. The
// keyboards of a program run from its build tree lie in the install
// directory's "keyboards" folder, or in the source tree's data folder; an
// installed program, whose keyboards the user cannot write, gives each user
// a keyboard directory of their own (userKeyboardDirectory) and fills it
// from the installed ones (bundledKeyboardDirectory).
std::map<int, std::string> defaultProductDirectories(const std::string &appDir);
// The installed keyboards, <install>/keyboards, of an installed program;
// empty for a program run from its build tree.
std::string bundledKeyboardDirectory(const std::string &appDir);
// $XDG_DATA_HOME/morva/keyboards, else ~/.local/share/morva/keyboards;
// empty where neither is set.
std::string userKeyboardDirectory();
// Makes the keyboard directory dir on its first use, holding a copy of
// every file of bundled; a directory that exists is left as it is, so no
// file of the user's is ever written over. False when it cannot be made.
bool fillKeyboardDirectory(const std::string &dir, const std::string &bundled);

enum ProductDirectory { KeyboardDirectory = 0, AuxiliaryDirectory = 2, InstallDirectory = 3 };

} // namespace morva
