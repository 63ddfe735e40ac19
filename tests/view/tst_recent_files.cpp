// The recent files: newest first, never more than the count, a file opened
// again moves to the front, and the menus list exactly the files there are,
// in their place.
#include "platform/settings_store.h"
#include "view/frame/command_ids.h"
#include "view/frame/command_table.h"
#include "view/frame/recent_files.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>

using namespace morva;

// Drives the recent-file list through an in-memory settings store and a command table, without a
// main window. Each test builds its own objects, so no list carries over from one to the next.
// Files go in through add, and the effect is read back from files(), the stored settings, the menu
// entries or the paths handed to the open callback. Relative names are compared as absolute paths,
// so the current directory must stay the same during a test.
class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void newestFirstAndNoMoreThanTheCount();
    void aFileAddedAgainMovesToTheFront();
    void menusListTheFilesThereAreInTheirPlace();
    void theCommandsOpenTheFileOfTheirEntry();
    void withoutSettingsNothingIsKept();
};

namespace {
struct Recent {
    MemorySettingsStore settings;
    Services services;
    CommandTable commands;
    // Built from services and commands, so it must be declared after both.
    RecentFiles recent{services, commands};
    std::vector<std::string> opened;
    Recent()
    {
        // The store is set after recent has been constructed, so the tests count on RecentFiles
        // looking it up through services at a later point.
        services.settings = &settings;
        // The callback captures this, so a Recent must stay where it was built.
        recent.addCommands([this](const std::string &path) { opened.push_back(path); }, [] { return true; });
    }
};

std::string absolute(const char *name) { return QDir::current().absoluteFilePath(name).toStdString(); }

QStringList entries(const QMenu &menu)
{
    QStringList list;
    for (QAction *a : menu.actions())
        list << (a->isSeparator() ? QString("-") : a->text());
    return list;
}
} // namespace

void TestRecentFiles::newestFirstAndNoMoreThanTheCount()
{
    Recent r;
    for (const char *name : {"a.kbf", "b.kbf", "c.kbf", "d.kbf", "e.kbf"})
        r.recent.add(name);
    // Five files went in and four remain: a.kbf, the oldest, dropped out.
    QCOMPARE(r.recent.files(),
             (std::vector<std::string>{absolute("e.kbf"), absolute("d.kbf"), absolute("c.kbf"), absolute("b.kbf")}));
    // Kept in the settings: another editor started later reads them.
    CommandTable otherCommands;
    RecentFiles other(r.services, otherCommands);
    QCOMPARE(other.files(), r.recent.files());
    // The stored keys count from 1, and 1 is the newest file.
    QCOMPARE(r.settings.value("RecentFiles/1").value_or(""), absolute("e.kbf"));
}

void TestRecentFiles::aFileAddedAgainMovesToTheFront()
{
    Recent r;
    for (const char *name : {"a.kbf", "b.kbf", "c.kbf"})
        r.recent.add(name);
    // The same file by another spelling of its path is the same entry.
    r.recent.add(absolute("a.kbf"));
    // From c, b, a the list becomes a, c, b, with no fourth entry.
    QCOMPARE(r.recent.files(), (std::vector<std::string>{absolute("a.kbf"), absolute("c.kbf"), absolute("b.kbf")}));
    r.recent.add("");
    // With three files the list is below its limit of four, so an entry made for the empty path
    // would show in the size.
    QCOMPARE(r.recent.files().size(), size_t(3));
}

void TestRecentFiles::menusListTheFilesThereAreInTheirPlace()
{
    Recent r;
    QMenu file, other;
    file.addAction("&Open...");
    file.addSeparator();
    QAction *exit = file.addAction("E&xit");
    other.addAction("&Help");
    // Each place is a menu and the action the entries go in front of; a null action puts them at
    // the end.
    r.recent.setPlaces({{&file, exit}, {&other, nullptr}});
    QCOMPARE(entries(file), (QStringList{"&Open...", "-", "E&xit"}));
    r.recent.add("/keyboards/first.kbf");
    r.recent.add("/keyboards/second.kbf");
    QCOMPARE(entries(file), (QStringList{"&Open...", "-", "&1 second.kbf", "&2 first.kbf", "E&xit"}));
    QCOMPARE(entries(other), (QStringList{"&Help", "&1 second.kbf", "&2 first.kbf"}));
    for (const char *name : {"/k/3.kbf", "/k/4.kbf", "/k/5.kbf"})
        r.recent.add(name);
    // Older entries are replaced rather than added to: first.kbf is gone, second.kbf moved from 1
    // to 4, and Exit is still last.
    QCOMPARE(entries(file), (QStringList{"&Open...", "-", "&1 5.kbf", "&2 4.kbf", "&3 3.kbf", "&4 second.kbf", "E&xit"}));
}

void TestRecentFiles::theCommandsOpenTheFileOfTheirEntry()
{
    Recent r;
    r.recent.add("/k/old.kbf");
    r.recent.add("/k/new.kbf");
    // Offset 1 is the second entry, old.kbf, because new.kbf was added last.
    QVERIFY(r.commands.trigger(cmd::FileMru1 + 1));
    // An entry beyond the files there are opens nothing.
    QVERIFY(r.commands.trigger(cmd::FileMru1 + 3));
    QCOMPARE(r.opened, std::vector<std::string>{"/k/old.kbf"});
}

void TestRecentFiles::withoutSettingsNothingIsKept()
{
    Services services;
    CommandTable commands;
    RecentFiles recent(services, commands);
    recent.add("/k/a.kbf");
    QVERIFY(recent.files().empty());
}

QTEST_MAIN(TestRecentFiles)
#include "tst_recent_files.moc"
