/*
 * Builds the surroundings a test runs in and the files it feeds to the program. The TestApp
 * constructor points the directories and the application at one temporary folder, wires the
 * doubles and creates a document. A test then writes files into that folder, opens a keyboard from
 * it and reads back what was saved. smallLayout belongs on disk as small.kbt, the name
 * smallKeyboard refers to.
 */
#include "test_services.h"

#include "document/archive.h"
#include "platform/file_transaction.h"
#include "platform/string_ids.h"

#include <QTest>

namespace morva::test {

TestApp::TestApp()
{
    directories.dirs = {{InstallDirectory, dir()}, {KeyboardDirectory, dir()}, {AuxiliaryDirectory, dir()}};
    strings.set(sid::LayoutTableFile, "layouts.ini");
    strings.set(sid::LayoutTableSection, "Layouts");
    strings.set(sid::KeysymFile, "keysyms.ini");
    strings.set(sid::Untitled, "Untitled");
    wireServices(services, {messages, prompt, keyNames, directories, settings, screen, keyboardLayout});
    services.help = &help;
    services.layoutNames = &layoutNames;
    services.strings = &strings;
    app.m_installDir = app.m_keyboardDir = app.m_auxiliaryDir = dir();
    app.m_resources.unload();
    // Comes last: app was constructed from services before this body filled them in.
    app.createDocument();
}

void TestApp::write(const std::string &name, const std::string &bytes) const
{
    // On failure QVERIFY returns only from this helper; the calling test is marked failed but runs
    // on.
    QVERIFY(writeFileAtomically(path(name), bytes));
}

std::string TestApp::read(const std::string &name) const
{
    std::string bytes;
    readWholeFile(path(name), bytes);
    return bytes;
}

bool TestApp::open(const std::string &name)
{
    if (!doc().OnOpenDocument(path(name)))
        return false;
    doc().SetPathName(path(name));
    return true;
}

std::string layoutBytes(const std::vector<OutlineSpec> &outlines, const std::vector<std::pair<int, int>> &keys, int gx, int gy)
{
    // Each list is preceded by its count, so the order of these writes is the format.
    ArchiveWriter ar;
    ar.writeInt32(gx);
    ar.writeInt32(gy);
    ar.writeInt32(static_cast<int32_t>(outlines.size()));
    for (const OutlineSpec &o : outlines) {
        ar.writeInt32(o.left);
        ar.writeInt32(o.top);
        ar.writeInt32(o.right);
        ar.writeInt32(o.bottom);
        ar.writeString(o.caption);
        ar.writeInt32(o.keyIndex);
    }
    ar.writeInt32(static_cast<int32_t>(keys.size()));
    for (auto [index, scan] : keys) {
        ar.writeInt32(index);
        ar.writeInt32(scan);
    }
    return ar.bytes();
}

std::string smallLayout()
{
    // The key index joins both lists: outline "Right Ctrl" has index 2, and {2, 0x11D} gives it
    // its scan code.
    return layoutBytes({{0, 0, 4, 4, "Esc", 0}, {4, 4, 8, 8, "A", 1}, {8, 4, 14, 8, "Right Ctrl", 2}},
                       {{0, 0x1}, {1, 0x1E}, {2, 0x11D}});
}

std::string smallKeyboard(const std::string &extraSections)
{
    return "[main]\nKeyboardLayout=small.kbt\nname=Small\ndesc=Three keys\nmaxcolumns=2\nlocalnumlock=0\n"
           "UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n"
           "[keys]\n1=R ff1b@Escape 0@NoSymbol 0@NoSymbol 0@NoSymbol\n1E=R 61@a 41@A 0@NoSymbol 0@NoSymbol\n"
           "11D=C ffe4@Control_R 0@NoSymbol 0@NoSymbol 0@NoSymbol\n"
           + extraSections;
}

} // namespace morva::test
