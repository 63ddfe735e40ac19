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
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <langinfo.h>
#include <map>
#include <memory>
#include <sstream>

namespace morva {

namespace {
// The rules file earlier versions wrote into a folder that had none. No
// rules file is needed: libxkbcommon reads the system's rules where the
// user's folder has none and finds the folder's symbols by the layout's
// name, and this include form proved unreliable with libxkbcommon. Where
// it is found, install and uninstall remove it; any other rules file is
// the user's and stays as it is.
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

// Paths are held as bytes in the local 8-bit encoding, while names and descriptions are read as
// UTF-8; keep the two conversions apart.
QString local(const std::string &text) { return QString::fromLocal8Bit(text); }

std::string path(const std::string &folder, const char *relative) { return folder + "/" + relative; }

// The marks are XML comments, so readers of the list skip them. The name is followed by a space
// and the closing of the comment, so looking for morva_de does not hit the mark of morva_de2. A
// valid layout name has no hyphen, which keeps a double hyphen, forbidden inside an XML comment,
// out of the mark.
QString beginMark(const std::string &name) { return "<!-- Morva layout " + QString::fromStdString(name) + " -->"; }
QString endMark(const std::string &name) { return "<!-- end of Morva layout " + QString::fromStdString(name) + " -->"; }

// Text of the keyboard file, in the locale's encoding (an 8-bit code page
// such as ISO-8859-1 under de_DE.ISO-8859-1), as the UTF-8 layout list
// needs it: Qt reads local 8-bit text as UTF-8 on Linux whatever the
// locale, which would make each of its letters U+FFFD. Under the C locale
// (ASCII) it is taken as UTF-8, as Qt does.
QString fromLocaleEncoding(const std::string &bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string codeset = nl_langinfo(CODESET);
    QStringDecoder decoder(codeset == "ANSI_X3.4-1968" ? "UTF-8" : codeset.c_str());
    return decoder.isValid() ? decoder.decode(view) : QString::fromLocal8Bit(view);
}

// Text as XML may hold it: the control characters a description read from
// a keyboard file may hold, which no XML document allows (and line breaks,
// which a description has no use for), become spaces.
QString xmlEscaped(QString xml)
{
    for (QChar &c : xml) {
        if (c.unicode() < 0x20 || c.unicode() == 0xfffe || c.unicode() == 0xffff)
            c = QLatin1Char(' ');
    }
    return xml.toHtmlEscaped();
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

// Walks the whole document, keeping the open elements in path so that only elements at the
// expected depth count. insertAt is an index into this very text: a change to the text after the
// scan makes it stale.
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
            // With no layout list seen so far, a new one goes in front of the option list. The
            // reader stands behind the start tag here, so the search runs back to the bracket that
            // opens it.
            if (path == QStringList{"xkbConfigRegistry", "optionList"} && scan.insertAt < 0 && listStart < 0) {
                scan.noList = true;
                scan.insertAt = text.lastIndexOf('<', reader.characterOffset() - 1);
            }
            // readElementText also consumes the end tag, so no EndElement token will come for this
            // name and its path entry is removed at once.
            if (path == QStringList{"xkbConfigRegistry", "layoutList", "layout", "configItem", "name"})
                scan.names.push_back(reader.readElementText().trimmed()), path.removeLast();
        } else if (token == QXmlStreamReader::EndElement) {
            if (path == QStringList{"xkbConfigRegistry", "layoutList"}) {
                const qsizetype end = reader.characterOffset();
                // The reader reports the start and the end of a self-closing element at the same
                // offset; an element with its own end tag ends further on. In the first case the
                // place is the slash and bracket, two characters back; in the second it is the
                // start of the end tag.
                scan.selfClosing = end == listStart;
                scan.insertAt = scan.selfClosing ? end - 2 : text.lastIndexOf(QStringLiteral("</"), end - 1);
            }
            // Reached with neither a layout list nor an option list: the new list goes in last,
            // before the end tag of the root.
            if (path == QStringList{"xkbConfigRegistry"} && scan.insertAt < 0) {
                scan.noList = true;
                scan.insertAt = text.lastIndexOf(QStringLiteral("</"), reader.characterOffset() - 1);
            }
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // An error anywhere counts, even after a place was found, so a list that is broken further
    // down is refused too.
    if (reader.hasError())
        scan.why = reader.errorString();
    else if (scan.insertAt < 0)
        scan.why = QStringLiteral("it has no xkbConfigRegistry element");
    return scan;
}

// The layout list as text, when it is UTF-8 that reads back the same bytes.
bool layoutListText(const std::string &bytes, QString &text)
{
    // Bytes that are not UTF-8 decode to replacement characters and encode to other bytes, so the
    // comparison fails. It ensures that writing the text back changes nothing but our entry.
    text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return text.toUtf8().toStdString() == bytes;
}

// The text without our entry for name: whole lines where it stands on
// lines of its own, else exactly from its begin mark to its end mark.
bool withoutOurEntry(QString &text, const std::string &name)
{
    // Changes the text only when both marks are found, the end mark behind the begin mark;
    // otherwise it is left as it was and the result is false.
    const qsizetype begin = text.indexOf(beginMark(name));
    if (begin < 0)
        return false;
    const qsizetype end = text.indexOf(endMark(name), begin);
    if (end < 0)
        return false;
    qsizetype from = begin;
    qsizetype to = end + endMark(name).size();
    // On the first line the search gives -1, so the line starts at 0.
    const qsizetype lineStart = text.lastIndexOf('\n', begin) + 1;
    // Both sides must be free: only blanks before the begin mark and a line break right behind the
    // end mark. An entry that addToLayoutList put on lines of its own then goes without leaving an
    // empty line, which gives back the bytes from before.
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
    return readFile(file, bytes, 16 * 1024 * 1024) == ReadResult::Read && bytes.rfind(kXkbSymbolsMark, 0) == 0;
}

// The keyboard a symbols file of ours says it was installed from, as its
// first line names it (printable text).
std::string installedFrom(const std::string &file)
{
    std::string bytes;
    if (readFile(file, bytes, 16 * 1024 * 1024) != ReadResult::Read || bytes.rfind(kXkbSymbolsMark, 0) != 0)
        return std::string();
    const std::string line = bytes.substr(0, bytes.find('\n'));
    const size_t from = line.find(", installed from ");
    const size_t to = line.rfind("; morva-kbf uninstall-xkb ");
    return from == std::string::npos || to == std::string::npos || to < from ? std::string()
                                                                             : line.substr(from + 17, to - from - 17);
}

// Whether two sources name one keyboard: one file, however named (a link,
// another spelling of its path), or the same title of an unsaved one.
bool sameKeyboard(const std::string &a, const std::string &b)
{
    const QFileInfo first(local(a)), second(local(b));
    if (first.isAbsolute() && second.isAbsolute() && first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return a == b;
}

// A layout of that name that the user's folder does not hold: the
// desktop's own, or one in another folder libxkbcommon reads.
std::string otherSymbolsFile(const std::string &folder, const std::string &name)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                        &xkb_context_unref);
    if (!context)
        return std::string();
    // Canonical paths are compared, so the user's folder is recognised when reached through a
    // symbolic link. For a folder that does not exist yet the path is empty and no include path is
    // skipped.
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

void removeOurRules(const std::string &rules)
{
    std::string text;
    if (!QFileInfo(local(rules)).isSymLink() && readFile(rules, text) == ReadResult::Read && text == kRulesText)
        QFile::remove(local(rules));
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

std::string xkbInstallSource(const CMorvaDoc &doc)
{
    if (doc.GetPathName().empty())
        return doc.GetTitle();
    return QFileInfo(local(doc.GetPathName())).absoluteFilePath().toLocal8Bit().toStdString();
}

std::string defaultXkbLayoutName(const std::string &keyboardPath)
{
    std::string name = "morva_";
    // Goes byte by byte over the UTF-8 name, so a letter outside ASCII gives one "_" per byte:
    // ö.kbf becomes morva___. Only the last suffix is dropped: my.de.kbf becomes morva_my_de. With
    // the prefix and the cut to 64 the result passes isXkbLayoutName.
    for (char c : QFileInfo(local(keyboardPath)).completeBaseName().toLower().toStdString())
        name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return name.substr(0, 64);
}

bool isXkbLayoutName(const std::string &name)
{
    // The name becomes a file name under symbols and part of the marks, so slashes, dots and
    // hyphens must stay out. An empty name is caught first, before its first letter is read.
    if (name.empty() || name.size() > 64 || name[0] < 'a' || name[0] > 'z')
        return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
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
    const QString layout = "<layout><configItem><name>" + xmlEscaped(QString::fromStdString(name)) + "</name><description>"
                           + xmlEscaped(fromLocaleEncoding(description)) + "</description></configItem></layout>";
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
    // Goes by the marks alone and does not parse the XML, so our entry can be taken out even if
    // the rest of the list is no longer well-formed. rest is set only on success.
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
    // Two keyboards of one default name (de-1.kbf, DE 1.kbf): the second
    // does not silently take the first one's place. The symbols file names
    // its keyboard as printable text.
    if (const std::string other = installedFrom(symbols);
        !other.empty() && !sameKeyboard(other, printableText(xkbInstallSource(doc))))
        return failed(sid::XkbLayoutTakenByKeyboard, {name, other});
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
    const XkbSymbols symbolsFile = xkbSymbols(map, name, xkbInstallSource(doc));
    outcome.leftOut = symbolsFile.leftOut;
    outcome.secondGroup = symbolsFile.secondGroup;
    const std::string &symbolsText = symbolsFile.text;
    for (const char *sub : {"symbols", "rules"}) {
        if (!QDir().mkpath(local(path(folder, sub))))
            return failed(sid::XkbInstallNotWritten, {path(folder, sub), "the folder cannot be made"});
    }
    FileTransaction write;
    // The symbols file first: a listed layout always has its file.
    write.add(symbols, symbolsText);
    write.renameFirst(symbols);
    write.add(list, merged);
    for (const std::string &file : {symbols, list})
        write.keepUsersFile(file, usersHome(folder));
    if (!write.commit())
        return failed(sid::XkbInstallNotWritten, {write.failure().path, write.failure().reason});
    removeOurRules(rules);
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
    removeOurRules(rules);
    for (const char *sub : {"symbols", "rules"})
        QDir().rmdir(local(path(folder, sub))); // only when empty
    return XkbInstallOutcome();
}

std::vector<InstalledXkbLayout> installedXkbLayouts(const std::string &folder)
{
    std::vector<InstalledXkbLayout> installed;
    std::string bytes;
    QString text;
    if (readFile(path(folder, "rules/evdev.xml"), bytes) != ReadResult::Read || !layoutListText(bytes, text))
        return installed;
    // Our entries are the layouts between our marks.
    const QString opening = QStringLiteral("<!-- Morva layout ");
    for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1)) {
        const qsizetype nameEnd = text.indexOf(QStringLiteral(" -->"), at);
        if (nameEnd < 0)
            break;
        const std::string name = text.mid(at + opening.size(), nameEnd - at - opening.size()).toStdString();
        const qsizetype end = text.indexOf(endMark(name), nameEnd);
        if (!isXkbLayoutName(name) || end < 0)
            continue;
        QXmlStreamReader entry(text.mid(nameEnd + 4, end - nameEnd - 4));
        std::string description;
        while (!entry.atEnd()) {
            if (entry.readNext() == QXmlStreamReader::StartElement && entry.name() == QLatin1String("description")) {
                description = entry.readElementText().trimmed().toStdString();
                break;
            }
        }
        installed.push_back({name, description, installedFrom(path(folder, "symbols/") + name)});
    }
    return installed;
}

} // namespace morva
