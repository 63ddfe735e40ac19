#pragma once
// Settings: the suite's language settings (a user scope and a system scope,
// each tried on its own) and Morva's own few settings.
#include <map>
#include <optional>
#include <string>

namespace morva {

enum class SettingsScope { User, System };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Whether the suite's key (such as "15.00/Locale") exists in that scope.
    virtual bool suiteKeyExists(SettingsScope scope, const std::string &key) const = 0;
    virtual std::optional<std::string> suiteValue(SettingsScope scope, const std::string &key,
                                                  const std::string &name) const = 0;
    // Morva's own settings.
    virtual std::optional<std::string> value(const std::string &name) const = 0;
    virtual void setValue(const std::string &name, const std::string &value) = 0;
};

// Qt's INI-format settings under the user's and the system's XDG
// configuration directories: Brelland/Tessaly.ini for the suite,
// Brelland/Morva.ini for the program.
class QtSettingsStore : public SettingsStore {
public:
    bool suiteKeyExists(SettingsScope scope, const std::string &key) const override;
    std::optional<std::string> suiteValue(SettingsScope scope, const std::string &key,
                                          const std::string &name) const override;
    std::optional<std::string> value(const std::string &name) const override;
    void setValue(const std::string &name, const std::string &value) override;
};

// Settings held in memory: for tests and for tools that must not touch the
// user's settings.
class MemorySettingsStore : public SettingsStore {
public:
    std::map<std::string, std::string> userSuite;   // "key/name" -> value; "key/" marks the key
    std::map<std::string, std::string> systemSuite;
    std::map<std::string, std::string> own;

    void setSuite(SettingsScope scope, const std::string &key, const std::string &name, const std::string &value);
    bool suiteKeyExists(SettingsScope scope, const std::string &key) const override;
    std::optional<std::string> suiteValue(SettingsScope scope, const std::string &key,
                                          const std::string &name) const override;
    std::optional<std::string> value(const std::string &name) const override;
    void setValue(const std::string &name, const std::string &value) override;
};

} // namespace morva
