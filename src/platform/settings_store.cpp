/*
 * Two stores behind one interface: one opens a QSettings object for each call and so keeps no
 * state between calls, the other works on plain maps. In both, suite settings are addressed by
 * scope, key and name, Morva's own by name alone, and a missing value comes back as nullopt.
 */
#include "settings_store.h"

#include <QSettings>
#include <QStringList>

namespace morva {

namespace {
QSettings::Scope qtScope(SettingsScope scope)
{
    return scope == SettingsScope::User ? QSettings::UserScope : QSettings::SystemScope;
}

// Strings outside Qt are in the locale's encoding; the getters convert back with toLocal8Bit.
QString qs(const std::string &s) { return QString::fromLocal8Bit(s); }
} // namespace

bool QtSettingsStore::suiteKeyExists(SettingsScope scope, const std::string &key) const
{
    QSettings s(QSettings::IniFormat, qtScope(scope), "Brelland", "Tessaly");
    // With fallbacks on, a user-scope lookup would also find system-wide settings, and the two
    // scopes could not be told apart.
    s.setFallbacksEnabled(false);
    s.beginGroup(qs(key));
    // An INI group has no existence of its own: it counts as there when it holds a value or a
    // subgroup.
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

std::optional<std::string> QtSettingsStore::suiteValue(SettingsScope scope, const std::string &key,
                                                       const std::string &name) const
{
    QSettings s(QSettings::IniFormat, qtScope(scope), "Brelland", "Tessaly");
    s.setFallbacksEnabled(false);
    s.beginGroup(qs(key));
    QVariant v = s.value(qs(name));
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toLocal8Bit().toStdString();
}

std::optional<std::string> QtSettingsStore::value(const std::string &name) const
{
    // Fallbacks stay on here, so a system-wide file can supply a value the user has not set.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Brelland", "Morva");
    QVariant v = s.value(qs(name));
    if (!v.isValid())
        return std::nullopt;
    return v.toString().toLocal8Bit().toStdString();
}

void QtSettingsStore::setValue(const std::string &name, const std::string &value)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Brelland", "Morva");
    // The change is written out at the latest when s is destroyed at the end of this call.
    s.setValue(qs(name), qs(value));
}

void MemorySettingsStore::setSuite(SettingsScope scope, const std::string &key, const std::string &name,
                                   const std::string &value)
{
    auto &m = scope == SettingsScope::User ? userSuite : systemSuite;
    // The marker makes the key exist. Key "15.00/Locale" with name "Language" stores
    // "15.00/Locale/" and "15.00/Locale/Language".
    m[key + "/"] = "";
    m[key + "/" + name] = value;
}

bool MemorySettingsStore::suiteKeyExists(SettingsScope scope, const std::string &key) const
{
    const auto &m = scope == SettingsScope::User ? userSuite : systemSuite;
    return m.count(key + "/") > 0;
}

std::optional<std::string> MemorySettingsStore::suiteValue(SettingsScope scope, const std::string &key,
                                                           const std::string &name) const
{
    const auto &m = scope == SettingsScope::User ? userSuite : systemSuite;
    auto it = m.find(key + "/" + name);
    // An empty name would otherwise find the key's marker and return it as a value.
    if (name.empty() || it == m.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> MemorySettingsStore::value(const std::string &name) const
{
    auto it = own.find(name);
    if (it == own.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::setValue(const std::string &name, const std::string &value) { own[name] = value; }

} // namespace morva
