// A keyboard file is outside input (it opens on a double click): the layout
// it names is read only from inside the keyboard directory, only when it is
// a regular file of a layout's size, and a save writes nothing outside.
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace morva;

namespace {
std::string keyboardNaming(const std::string &layout)
{
    std::string kbf = test::smallKeyboard();
    const std::string from = "KeyboardLayout=small.kbt";
    kbf.replace(kbf.find(from), from.size(), "KeyboardLayout=" + layout);
    return kbf;
}
} // namespace

class TestHostileFolder : public QObject {
    Q_OBJECT
private slots:
    void init() { KeyNamer::resetOnceFlag(); }
    void layoutsOutsideOrOfTheWrongKindAreRefused_data();
    void layoutsOutsideOrOfTheWrongKindAreRefused();
    void aLayoutNameFromTheDialogCannotLeadOutside();
    void morvaIniIsRewrittenOnlyWhenALabelChanged();
    void labelsOthersChangedInMorvaIniAreKept();
};

void TestHostileFolder::layoutsOutsideOrOfTheWrongKindAreRefused_data()
{
    QTest::addColumn<QString>("layout"); // as the keyboard file names it
    QTest::addColumn<QString>("setUp");  // what stands there
    QTest::addColumn<int>("message");
    QTest::newRow("a sibling folder's file") << "../%OUT%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    QTest::newRow("an absolute path") << "%OUTABS%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    QTest::newRow("a device") << "../../../../../../../../dev/zero" << "" << int(sid::LayoutNameOutside);
    QTest::newRow("dot dot inside a sub-folder") << "sub/../../%OUT%/victim.kbt" << "outside" << int(sid::LayoutNameOutside);
    QTest::newRow("a link that leads outside") << "link.kbt" << "link" << int(sid::LayoutNameOutside);
    QTest::newRow("a FIFO") << "fifo.kbt" << "fifo" << int(sid::LayoutNotRegular);
    QTest::newRow("a folder") << "folder.kbt" << "folder" << int(sid::LayoutNotRegular);
    QTest::newRow("larger than any layout") << "huge.kbt" << "huge" << int(sid::LayoutTooLarge);
}

void TestHostileFolder::layoutsOutsideOrOfTheWrongKindAreRefused()
{
    QFETCH(QString, layout);
    QFETCH(QString, setUp);
    QFETCH(int, message);
    test::TestApp t;
    QTemporaryDir outside;
    const std::string victim = outside.filePath("victim.kbt").toStdString();
    const std::string victimBytes = test::smallLayout();
    {
        QFile f(QString::fromStdString(victim));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(victimBytes.data(), static_cast<qint64>(victimBytes.size()));
    }
    const QString out = QFileInfo(outside.path()).fileName();
    layout.replace("%OUTABS%", outside.path()).replace("%OUT%", out);
    QDir(QString::fromStdString(t.dir())).mkdir("sub");
    if (setUp == "link")
        QVERIFY(QFile::link(QString::fromStdString(victim), QString::fromStdString(t.path("link.kbt"))));
    if (setUp == "fifo")
        QCOMPARE(::mkfifo(t.path("fifo.kbt").c_str(), 0600), 0);
    if (setUp == "folder")
        QVERIFY(QDir(QString::fromStdString(t.dir())).mkdir("folder.kbt"));
    if (setUp == "huge") {
        QFile f(QString::fromStdString(t.path("huge.kbt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(17 * 1024 * 1024)); // sparse: costs no disk
    }
    t.write("hostile.kbf", keyboardNaming(layout.toStdString()));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!t.open("hostile.kbf"));
    QVERIFY2(timer.elapsed() < 10000, "the open must not wait on what it refuses");
    QCOMPARE(t.messages.ids(), std::vector<int>{message});
    if (message == sid::LayoutNameOutside)
        QCOMPARE(QString::fromStdString(t.messages.shown[0].args.at(1)), layout); // names the value
    QCOMPARE(t.doc().m_outlines.size(), size_t(0));

    // Nothing the refused open named is touched by a later save.
    t.write("small.kbt", test::smallLayout());
    t.write("fine.kbf", test::smallKeyboard());
    QVERIFY(t.open("fine.kbf"));
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().DoSave(t.path("fine.kbf")));
    QFile f(QString::fromStdString(victim));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(), victimBytes);
}

void TestHostileFolder::aLayoutNameFromTheDialogCannotLeadOutside()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    QVERIFY(t.open("small.kbf"));
    t.doc().m_layoutModified = 1;
    t.doc().SetModifiedFlag();
    t.messages.answers[sid::LayoutChangedAskNewName] = MessageAnswer::Yes;
    t.layoutNames.answer = "../../tm"; // pasted into the name field
    const std::string before = t.read("small.kbf");
    QVERIFY(!t.doc().DoSave(t.path("small.kbf")));
    QVERIFY(!QFile::exists(QDir(QString::fromStdString(t.dir())).filePath("../../tm.kbt")));
    QCOMPARE(t.read("small.kbf"), before);
    QVERIFY(t.doc().IsModified());
    QCOMPARE(t.messages.ids().back(), int(sid::LayoutNameOutside));
}

void TestHostileFolder::morvaIniIsRewrittenOnlyWhenALabelChanged()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "[US]\nA=Alpha\n");
    QVERIFY(t.open("small.kbf"));
    auto inode = [&t] {
        struct stat st;
        return ::stat(t.path("morva.ini").c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    t.doc().keyOfScanCode(0x1E)->m_binding = CXsym("S 62@b");
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(inode(), before); // not replaced: a binding is no label
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Alpha\n"));

    t.doc().keyOfScanCode(0x1E)->m_keyLabel = "Apple";
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QVERIFY(inode() != before);
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Apple\n"));
}

void TestHostileFolder::labelsOthersChangedInMorvaIniAreKept()
{
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "[US]\nA=Alpha\nEsc=Escape\n");
    QVERIFY(t.open("small.kbf"));
    // Another editor, of this keyboard or another, changes morva.ini.
    t.write("morva.ini", "[US]\nA=Alpha\nEsc=Esc key\nF1=Help\n[UK]\nA=Aye\n");
    t.doc().keyOfScanCode(0x1E)->m_keyLabel = "Apple";
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nA=Apple\nEsc=Esc key\nF1=Help\n[UK]\nA=Aye\n"));

    // A label this document cleared goes; the others stay.
    t.write("morva.ini", "[US]\nA=Apple\nEsc=Esc key\nF1=Help again\n");
    t.doc().keyOfScanCode(0x1E)->m_keyLabel.clear();
    t.doc().SetModifiedFlag();
    QVERIFY(t.doc().OnFileSave());
    QCOMPARE(t.read("morva.ini"), std::string("[US]\nEsc=Esc key\nF1=Help again\n"));
}

QTEST_GUILESS_MAIN(TestHostileFolder)
#include "tst_hostile_folder.moc"
