#include "xkb_install.h"

#include "document/morva_doc.h"
#include "platform/file_lock.h"
#include "platform/file_transaction.h"
#include "platform/printable_text.h"
#include "platform/services.h"
#include "platform/string_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QXmlStreamReader>

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace morva {

namespace {
constexpr uint32_t kModeSwitch = 0xff7e;
constexpr uint32_t kLevel3Shift = 0xfe03;
// The first line of every symbols file we write: uninstalling and
// reinstalling touch no symbols file without it.
constexpr const char *kSymbolsMark = "// Morva layout ";
// The rules the user's folder gets when it has none: the system's, so the
// desktop's own layouts stay, and libxkbcommon finds ours in this folder.
constexpr const char *kRulesText =
    "// Written by Morva: the system's rules, so the layouts of this folder are found beside the desktop's.\n"
    "! include %S/evdev\n";
// The layout list a folder gets when it has none; what is left when the
// last layout we added goes, so it is then removed.
constexpr const char *kEmptyLayoutList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE xkbConfigRegistry SYSTEM \"xkb.dtd\">\n"
    "<xkbConfigRegistry version=\"1.1\">\n"
    "  <layoutList>\n"
    "  </layoutList>\n"
    "</xkbConfigRegistry>\n";

QString local(const std::string &text) { return QString::fromLocal8Bit(text); }

std::string path(const std::string &folder, const char *relative) { return folder + "/" + relative; }

QString beginMark(const std::string &name) { return "<!-- Morva layout " + QString::fromStdString(name) + " -->"; }
QString endMark(const std::string &name) { return "<!-- end of Morva layout " + QString::fromStdString(name) + " -->"; }

// Text as XML may hold it: the control characters a description read from
// a keyboard file may hold, which no XML document allows (and line breaks,
// which a description has no use for), become spaces.
QString xmlEscaped(const std::string &text)
{
    QString xml = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar &c : xml) {
        if (c.unicode() < 0x20 || c.unicode() == 0xfffe || c.unicode() == 0xffff)
            c = QLatin1Char(' ');
    }
    return xml.toHtmlEscaped();
}

// Letters of a case pair: a lower-case keysym and its upper case.
bool isCasePair(uint32_t lower, uint32_t upper)
{
    return lower != upper && xkb_keysym_to_upper(lower) == upper && xkb_keysym_to_lower(upper) == lower;
}

bool isKeypad(uint32_t keysym) { return keysym >= 0xff80 && keysym <= 0xffbd; }

// The evdev keycodes' names, as libxkbcommon compiles them for the desktop.
std::map<uint32_t, std::string> evdevKeyNames()
{
    std::map<uint32_t, std::string> names;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                        &xkb_context_unref);
    if (!context)
        return names;
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    const xkb_rule_names rules{"evdev", "pc105", "us", "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &rules, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return names;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap.get()); code <= xkb_keymap_max_keycode(keymap.get()); ++code) {
        if (const char *name = xkb_keymap_key_get_name(keymap.get(), code))
            names[code] = name;
    }
    return names;
}

// What a key types at levels 1 to 4, in the X core protocol's meaning of
// the columns: an empty second column of a pair repeats the first, and an
// empty pair 3-4 leaves the key two levels wide, where AltGr changes nothing.
struct KeyLevels {
    std::vector<XKeysym> levels;
    const char *type;
};

KeyLevels levelsOf(const XKey &key)
{
    std::array<XKeysym, 4> c = key.columns;
    for (XKeysym &column : c) {
        if (column.value == kModeSwitch)
            column = {kLevel3Shift, "ISO_Level3_Shift"};
    }
    if (c[2].value == 0 && c[3].value == 0) {
        if (c[1].value == 0)
            return {{c[0]}, "ONE_LEVEL"};
        const char *type = isCasePair(c[0].value, c[1].value)                 ? "ALPHABETIC"
                           : isKeypad(c[0].value) && isKeypad(c[1].value)     ? "KEYPAD"
                                                                              : "TWO_LEVEL";
        return {{c[0], c[1]}, type};
    }
    if (c[1].value == 0)
        c[1] = c[0];
    if (c[3].value == 0)
        c[3] = c[2];
    const bool lowerPair = isCasePair(c[0].value, c[1].value);
    const char *type = lowerPair && isCasePair(c[2].value, c[3].value) ? "FOUR_LEVEL_ALPHABETIC"
                       : lowerPair                                     ? "FOUR_LEVEL_SEMIALPHABETIC"
                       : isKeypad(c[0].value) && isKeypad(c[1].value)  ? "FOUR_LEVEL_KEYPAD"
                                                                       : "FOUR_LEVEL";
    return {{c[0], c[1], c[2], c[3]}, type};
}

// Where the layout list's entry goes, read with Qt's XML reader so that a
// list that is no well-formed XML is never written over.
struct LayoutListScan {
    QString why;               // empty when the list can be merged into
    qsizetype insertAt = -1;   // where a layout entry goes
    bool selfClosing = false;  // <layoutList/>: opened and closed around it
    bool noList = false;       // no layoutList: one is made at insertAt
    std::vector<QString> names; // the layouts the list has
};

LayoutListScan scanLayoutList(const QString &text)
{
    LayoutListScan scan;
    QXmlStreamReader reader(text);
    QStringList path;
    qsizetype listStart = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path.append(reader.name().toString());
            if (path == QStringList{"xkbConfigRegistry", "layoutList"})
                listStart = reader.characterOffset();
            if (path == QStringList{"xkbConfigRegistry", "optionList"} && scan.insertAt < 0 && listStart < 0) {
                scan.noList = true;
                scan.insertAt = text.lastIndexOf('<', reader.characterOffset() - 1);
            }
            if (path == QStringList{"xkbConfigRegistry", "layoutList", "layout", "configItem", "name"})
                scan.names.push_back(reader.readElementText().trimmed()), path.removeLast();
        } else if (token == QXmlStreamReader::EndElement) {
            if (path == QStringList{"xkbConfigRegistry", "layoutList"}) {
                const qsizetype end = reader.characterOffset();
                scan.selfClosing = end == listStart;
                scan.insertAt = scan.selfClosing ? end - 2 : text.lastIndexOf(QStringLiteral("</"), end - 1);
            }
            if (path == QStringList{"xkbConfigRegistry"} && scan.insertAt < 0) {
                scan.noList = true;
                scan.insertAt = text.lastIndexOf(QStringLiteral("</"), reader.characterOffset() - 1);
            }
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    if (reader.hasError())
        scan.why = reader.errorString();
    else if (scan.insertAt < 0)
        scan.why = QStringLiteral("it has no xkbConfigRegistry element");
    return scan;
}

// The layout list as text, when it is UTF-8 that reads back the same bytes.
bool layoutListText(const std::string &bytes, QString &text)
{
    text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text.toUtf8().toStdString() == bytes;
}

// The text without our entry for name: whole lines where it stands on
// lines of its own, else exactly from its begin mark to its end mark.
bool withoutOurEntry(QString &text, const std::string &name)
{
    const qsizetype begin = text.indexOf(beginMark(name));
    if (begin < 0)
        return false;
    const qsizetype end = text.indexOf(endMark(name), begin);
    if (end < 0)
        return false;
    qsizetype from = begin;
    qsizetype to = end + endMark(name).size();
    const qsizetype lineStart = text.lastIndexOf('\n', begin) + 1;
    if (text.mid(lineStart, begin - lineStart).trimmed().isEmpty() && to < text.size() && text[to] == '\n') {
        from = lineStart;
        ++to;
    }
    text.remove(from, to - from);
    return true;
}

bool symbolsFileIsOurs(const std::string &file)
{
    std::string bytes;
    return readFile(file, bytes, 16 * 1024 * 1024) == ReadResult::Read && bytes.rfind(kSymbolsMark, 0) == 0;
}

// A layout of that name that the user's folder does not hold: the
// desktop's own, or one in another folder libxkbcommon reads.
std::string otherSymbolsFile(const std::string &folder, const std::string &name)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                        &xkb_context_unref);
    if (!context)
        return std::string();
    const QString own = QFileInfo(local(folder)).canonicalFilePath();
    for (unsigned i = 0; i < xkb_context_num_include_paths(context.get()); ++i) {
        const QString include = QString::fromLocal8Bit(xkb_context_include_path_get(context.get(), i));
        if (!own.isEmpty() && QFileInfo(include).canonicalFilePath() == own)
            continue;
        const QString file = include + "/symbols/" + QString::fromStdString(name);
        if (QFileInfo::exists(file))
            return file.toLocal8Bit().toStdString();
    }
    return std::string();
}

XkbInstallOutcome failed(int id, std::vector<std::string> inserts)
{
    XkbInstallOutcome outcome;
    outcome.messageId = id;
    outcome.inserts = std::move(inserts);
    return outcome;
}

// Where links of the XKB folder may lead: the user's home, else the folder.
std::string usersHome(const std::string &folder)
{
    const char *home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) : folder;
}

// A layout list is written only when it reads as XML again: a list that
// does not hides every layout of the folder from the desktop.
bool readsAsLayoutList(const std::string &list, std::string &why)
{
    why = scanLayoutList(QString::fromUtf8(list.data(), static_cast<qsizetype>(list.size()))).why.toStdString();
    return why.empty();
}

// Why the desktop, compiling rules evdev with the layout from the user's
// folder first, cannot use the layout; empty when it can. A user's own
// rules/evdev replaces the system's, so one that does not include them
// finds no layout at all.
std::string whyNotCompiled(const std::string &folder, const std::string &name)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES), &xkb_context_unref);
    if (!context)
        return std::string();
    xkb_context_set_log_level(context.get(), XKB_LOG_LEVEL_CRITICAL);
    xkb_context_include_path_append(context.get(), folder.c_str());
    xkb_context_include_path_append_default(context.get());
    const xkb_rule_names rules{"evdev", "pc105", name.c_str(), "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &rules, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (keymap)
        return std::string();
    std::string text;
    const std::string ownRules = path(folder, "rules/evdev");
    if (readFile(ownRules, text) == ReadResult::Read && text.find("include") == std::string::npos)
        return ownRules + " replaces the system's rules without including them (! include %S/evdev)";
    return "libxkbcommon cannot compile it with the rules evdev";
}
} // namespace

std::string userXkbFolder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::string(config) + "/xkb";
    const char *home = std::getenv("HOME");
    // Without either there is no folder of the user's: never /.config/xkb.
    return home && *home == '/' ? std::string(home) + "/.config/xkb" : std::string();
}

std::string defaultXkbLayoutName(const std::string &keyboardPath)
{
    std::string name = "morva_";
    for (char c : QFileInfo(local(keyboardPath)).completeBaseName().toLower().toStdString())
        name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return name.substr(0, 64);
}

bool isXkbLayoutName(const std::string &name)
{
    if (name.empty() || name.size() > 64 || name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

std::string xkbSymbolsFile(const XKeymap &map, const std::string &name, const std::string &source,
                           std::vector<std::string> &leftOut)
{
    const std::map<uint32_t, std::string> names = evdevKeyNames();
    std::ostringstream out;
    out << kSymbolsMark << name << ", installed from " << printableText(source) << "; morva-kbf uninstall-xkb " << name
        << " removes it.\n"
        << "// Columns 1 to 4 of each key are levels 1 to 4; Mode_switch is AltGr (ISO_Level3_Shift).\n";
    out << leftOutComments(map, "//");
    out << "default partial alphanumeric_keys modifier_keys\n"
        << "xkb_symbols \"basic\" {\n"
        << "    name[Group1] = \"" << xmlEscaped(name).toStdString() << "\";\n";
    std::map<uint32_t, std::string> keyNames; // of the keys written
    for (const XKey &key : map.keys) {
        const auto found = names.find(key.keycode);
        if (found == names.end()) {
            leftOut.push_back(key.keyName);
            out << "    // " << printableText(key.keyName) << ": no name in the evdev keycodes, left out\n";
            continue;
        }
        const std::string keyName = "<" + found->second + ">";
        keyNames[key.keycode] = keyName;
        const KeyLevels levels = levelsOf(key);
        out << "    key " << keyName << " { ";
        if (!key.repeat)
            out << "repeat = false, ";
        out << "type[Group1] = \"" << levels.type << "\", symbols[Group1] = [ ";
        for (size_t i = 0; i < levels.levels.size(); ++i)
            out << (i ? ", " : "") << keysymText(levels.levels[i]);
        out << " ] };\n";
    }
    for (size_t m = 0; m < kXModifierNames.size(); ++m) {
        std::string keys;
        for (const XKey &key : map.keys) {
            if ((key.modifiers & (1u << m)) && keyNames.count(key.keycode))
                keys += (keys.empty() ? "" : ", ") + keyNames[key.keycode];
        }
        if (!keys.empty())
            out << "    modifier_map " << kXModifierNames[m] << " { " << keys << " };\n";
    }
    out << "};\n";
    return out.str();
}

bool addToLayoutList(const std::string &existing, const std::string &name, const std::string &description,
                     std::string &merged, std::string &why)
{
    QString text;
    if (!layoutListText(existing.empty() ? kEmptyLayoutList : existing, text)) {
        why = "it is not UTF-8";
        return false;
    }
    withoutOurEntry(text, name);
    const LayoutListScan scan = scanLayoutList(text);
    if (!scan.why.isEmpty()) {
        why = scan.why.toStdString();
        return false;
    }
    for (const QString &listed : scan.names) {
        if (listed == QString::fromStdString(name)) {
            why = "it lists a layout " + name + " of its own";
            return false;
        }
    }
    const QString layout = "<layout><configItem><name>" + xmlEscaped(name) + "</name><description>"
                           + xmlEscaped(description) + "</description></configItem></layout>";
    qsizetype at = scan.insertAt;
    const qsizetype lineStart = text.lastIndexOf('\n', at - 1) + 1;
    if (scan.selfClosing) {
        text.replace(at, 2, ">\n    " + beginMark(name) + layout + endMark(name) + "\n  </layoutList>");
    } else if (text.mid(lineStart, at - lineStart).trimmed().isEmpty()) {
        // Lines of their own where the tag begins a line.
        QString entry = "    " + beginMark(name) + "\n    " + layout + "\n    " + endMark(name) + "\n";
        if (scan.noList)
            entry = "  <layoutList>\n" + entry + "  </layoutList>\n";
        text.insert(lineStart, entry);
    } else {
        const QString entry = beginMark(name) + layout + endMark(name);
        text.insert(at, scan.noList ? "<layoutList>" + entry + "</layoutList>" : entry);
    }
    merged = text.toUtf8().toStdString();
    if (readsAsLayoutList(merged, why))
        return true;
    why = "with the layout added it would not read as XML (" + why + ")";
    return false;
}

bool removeFromLayoutList(const std::string &existing, const std::string &name, std::string &rest)
{
    QString text;
    if (!layoutListText(existing, text) || !withoutOurEntry(text, name))
        return false;
    rest = text.toUtf8().toStdString();
    return true;
}

XkbInstallOutcome installXkbLayout(const CMorvaDoc &doc, const std::string &folder, const std::string &name,
                                   const std::string &description)
{
    if (folder.empty())
        return failed(sid::XkbNoUserFolder, {});
    if (!isXkbLayoutName(name))
        return failed(sid::XkbLayoutNameInvalid, {name});
    const std::string symbols = path(folder, "symbols/") + name;
    const std::string list = path(folder, "rules/evdev.xml");
    const std::string rules = path(folder, "rules/evdev");
    const std::string elsewhere = otherSymbolsFile(folder, name);
    if (!elsewhere.empty())
        return failed(sid::XkbLayoutNameTaken, {name, elsewhere});
    // Installs and uninstalls at the same time each read, merge and write
    // the layout list: one at a time, or all but the last are lost.
    if (!QDir().mkpath(local(folder)))
        return failed(sid::XkbInstallNotWritten, {folder, "the folder cannot be made"});
    const ExclusiveFileLock lock(folder);
    if (QFileInfo::exists(local(symbols)) && !symbolsFileIsOurs(symbols))
        return failed(sid::XkbLayoutNameTaken, {name, symbols});
    std::string existing;
    const ReadResult read = readFile(list, existing);
    if (read == ReadResult::Refused)
        return failed(sid::XkbLayoutListUnreadable, {list, "it is no regular file that can be read"});
    QString listText;
    if (layoutListText(existing, listText)) {
        withoutOurEntry(listText, name);
        for (const QString &listed : scanLayoutList(listText).names) {
            if (listed == QString::fromStdString(name))
                return failed(sid::XkbLayoutNameTaken, {name, list});
        }
    }
    std::string merged, why;
    if (!addToLayoutList(existing, name, description, merged, why))
        return failed(sid::XkbLayoutListUnreadable, {list, why});

    XkbInstallOutcome outcome;
    const XKeymap map = xKeymapOf(doc);
    const std::string source = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
    const std::string symbolsText = xkbSymbolsFile(map, name, source, outcome.leftOut);
    for (const char *sub : {"symbols", "rules"}) {
        if (!QDir().mkpath(local(path(folder, sub))))
            return failed(sid::XkbInstallNotWritten, {path(folder, sub), "the folder cannot be made"});
    }
    FileTransaction write;
    // The symbols file first: a listed layout always has its file.
    write.add(symbols, symbolsText);
    write.renameFirst(symbols);
    write.add(list, merged);
    if (!QFileInfo::exists(local(rules)) && !QFileInfo(local(rules)).isSymLink())
        write.add(rules, kRulesText);
    for (const std::string &file : {symbols, list, rules})
        write.keepUsersFile(file, usersHome(folder));
    if (!write.commit())
        return failed(sid::XkbInstallNotWritten, {write.failure().path, write.failure().reason});
    if (const std::string why = whyNotCompiled(folder, name); !why.empty())
        return failed(sid::XkbInstalledNotCompiled, {name, folder, why});
    return outcome;
}

XkbInstallOutcome uninstallXkbLayout(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return failed(sid::XkbNoUserFolder, {});
    if (!isXkbLayoutName(name))
        return failed(sid::XkbLayoutNameInvalid, {name});
    const ExclusiveFileLock lock(folder); // see installXkbLayout
    const std::string symbols = path(folder, "symbols/") + name;
    const std::string list = path(folder, "rules/evdev.xml");
    const std::string rules = path(folder, "rules/evdev");
    const bool ownSymbols = symbolsFileIsOurs(symbols);
    std::string existing, rest;
    const bool listed = readFile(list, existing) == ReadResult::Read && removeFromLayoutList(existing, name, rest);
    if (!ownSymbols && !listed)
        return failed(sid::XkbNotInstalled, {name, folder});
    if (std::string why; listed && !readsAsLayoutList(rest, why))
        return failed(sid::XkbInstallNotWritten, {list, "without the layout it would not read as XML (" + why + ")"});
    if (listed) {
        // A list of the user's behind a link keeps its link.
        if (rest == kEmptyLayoutList && !QFileInfo(local(list)).isSymLink()) {
            if (!QFile::remove(local(list)))
                return failed(sid::XkbInstallNotWritten, {list, "it cannot be removed"});
        } else {
            FileTransaction write;
            write.add(list, rest);
            write.keepUsersFile(list, usersHome(folder));
            if (!write.commit())
                return failed(sid::XkbInstallNotWritten, {write.failure().path, write.failure().reason});
        }
    }
    if (ownSymbols && !QFile::remove(local(symbols)))
        return failed(sid::XkbInstallNotWritten, {symbols, "it cannot be removed"});
    // Our rules go with the last layout we listed.
    std::string remaining, rulesText;
    const bool oursLeft = readFile(list, remaining) == ReadResult::Read
                          && remaining.find("<!-- Morva layout ") != std::string::npos;
    if (!oursLeft && readFile(rules, rulesText) == ReadResult::Read && rulesText == kRulesText)
        QFile::remove(local(rules));
    for (const char *sub : {"symbols", "rules"})
        QDir().rmdir(local(path(folder, sub))); // only when empty
    return XkbInstallOutcome();
}

} // namespace morva

namespace morva {

namespace {
std::string layoutNameOf(const CMorvaDoc &doc)
{
    return defaultXkbLayoutName(doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName());
}

bool confirmed(const Services &services, int id, const std::vector<std::string> &inserts)
{
    return services.messages->show(messageById(id, MessageIcon::Question, inserts, MessageButtons::YesNo))
           == MessageAnswer::Yes;
}

bool done(const Services &services, const XkbInstallOutcome &outcome, int doneId, const std::vector<std::string> &inserts)
{
    if (!outcome.ok()) {
        services.messages->show(messageById(outcome.messageId, MessageIcon::Error, outcome.inserts));
        return false;
    }
    if (!outcome.leftOut.empty()) {
        std::string keys;
        for (const std::string &key : outcome.leftOut)
            keys += (keys.empty() ? "" : ", ") + key;
        services.messages->show(messageById(sid::XkbKeysLeftOut, MessageIcon::Warning, {keys}));
    }
    services.messages->show(messageById(doneId, MessageIcon::Information, inserts));
    return true;
}
} // namespace

bool installForDesktop(const CMorvaDoc &doc, const Services &services)
{
    const std::string name = layoutNameOf(doc);
    const std::string description = !doc.keyboardDescription().empty() ? doc.keyboardDescription()
                                    : !doc.keyboardName().empty()      ? doc.keyboardName()
                                                               : name;
    const std::string folder = userXkbFolder();
    if (!confirmed(services, sid::XkbInstallConfirm, {name, description, folder}))
        return false;
    return done(services, installXkbLayout(doc, folder, name, description), sid::XkbInstalled, {name, folder});
}

bool uninstallFromDesktop(const CMorvaDoc &doc, const Services &services)
{
    const std::string name = layoutNameOf(doc);
    const std::string folder = userXkbFolder();
    if (!confirmed(services, sid::XkbUninstallConfirm, {name, folder}))
        return false;
    return done(services, uninstallXkbLayout(folder, name), sid::XkbUninstalled, {name, folder});
}

} // namespace morva
