// Every file the open reads has a size limit of its kind: a file at the
// limit is read, one byte over it is refused before it is read, with its
// name, its size and the limit, and nothing of it is lost.
#include "platform/file_limits.h"
#include "platform/string_ids.h"
#include "support/test_services.h"

#include <QFile>
#include <QTest>

using namespace morva;

namespace {
// The bytes of a file of exactly `size` bytes: the text, then a comment
// line that fills it up.
std::string paddedTo(std::string text, uint64_t size)
{
    const std::string open = "; ";
    if (text.size() + open.size() + 1 > size)
        return text;
    text += open + std::string(size - text.size() - open.size() - 1, 'x') + "\n";
    return text;
}

// A layout of `size` bytes: Esc, A and Right Ctrl, the last one's caption
// filling it up.
std::string layoutOfSize(uint64_t size)
{
    auto layout = [](size_t caption) {
        return test::layoutBytes({{0, 0, 4, 4, "Esc", 0}, {4, 0, 8, 4, "A", 1}, {8, 0, 12, 4, std::string(caption, 'c'), 2}},
                                 {{0, 0x1}, {1, 0x1E}, {2, 0x11D}});
    };
    // A caption longer by one makes the file longer by one, but where its
    // length takes a wider prefix.
    size_t caption = 0;
    std::string bytes = layout(caption);
    while (bytes.size() != size) {
        caption = static_cast<size_t>(static_cast<int64_t>(caption) + static_cast<int64_t>(size) - static_cast<int64_t>(bytes.size()));
        bytes = layout(caption);
    }
    return bytes;
}
} // namespace

class TestFileLimits : public QObject {
    Q_OBJECT
private slots:
    void filesAtTheirLimitAreRead_data();
    void filesAtTheirLimitAreRead();
    void aFileOverItsLimitIsNotReadWhole();
};

void TestFileLimits::filesAtTheirLimitAreRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("over"); // bytes over the limit
    QTest::addColumn<bool>("opens");
    for (int over : {0, 1}) {
        const char *at = over ? ", a byte over" : ", at its limit";
        QTest::addRow("keyboard file%s", at) << "small.kbf" << int(FileKind::Keyboard) << over << !over;
        QTest::addRow("layout file%s", at) << "small.kbt" << int(FileKind::Layout) << over << !over;
        // The labels beside the keyboard: the keyboard opens without them.
        QTest::addRow("morva.ini%s", at) << "morva.ini" << int(FileKind::LabelFile) << over << true;
        QTest::addRow("layouts.ini%s", at) << "layouts.ini" << int(FileKind::LayoutTable) << over << true;
    }
}

void TestFileLimits::filesAtTheirLimitAreRead()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(int, over);
    QFETCH(bool, opens);
    const uint64_t size = sizeLimit(FileKind(kind)) + static_cast<uint64_t>(over);
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    t.write("small.kbf", test::smallKeyboard());
    t.write("morva.ini", "[US]\nA=Alpha\n");
    t.write("layouts.ini", "[Layouts]\nus=US\n");
    std::string bytes;
    if (file == "small.kbt")
        bytes = layoutOfSize(size);
    else
        bytes = paddedTo(t.read(file.toStdString()), size);
    QCOMPARE(bytes.size(), size);
    t.write(file.toStdString(), bytes);

    QCOMPARE(t.open("small.kbf"), opens);
    if (!over) {
        QVERIFY(t.messages.ids().empty());
        QCOMPARE(t.doc().keyOfScanCode(0x1E)->m_keyLabel, std::string("Alpha"));
        return;
    }
    QCOMPARE(t.messages.ids(), std::vector<int>{sid::FileTooLarge});
    QCOMPARE(t.messages.shown[0].args, (std::vector<std::string>{t.path(file.toStdString()), std::to_string(size),
                                                                 std::to_string(size - 1)}));
    if (opens && file == "morva.ini")
        QVERIFY(t.doc().keyOfScanCode(0x1E)->m_keyLabel.empty());
    // Nothing was written over it, and a save does not write over it either.
    QCOMPARE(t.read(file.toStdString()), bytes);
    if (opens) {
        t.doc().setOutlineCaption(t.doc().keyOfScanCode(0x1E)->m_keyIndex, "Another");
        t.doc().OnSaveDocument(t.path("small.kbf"));
        QCOMPARE(t.read(file.toStdString()), bytes);
    }
}

void TestFileLimits::aFileOverItsLimitIsNotReadWhole()
{
    // Sparse: four gigabytes that take no disk, and that a read would take
    // memory and time for.
    test::TestApp t;
    t.write("small.kbt", test::smallLayout());
    {
        QFile f(QString::fromStdString(t.path("huge.kbf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(4) << 30));
    }
    QVERIFY(!t.open("huge.kbf"));
    QCOMPARE(t.messages.ids(), std::vector<int>{sid::FileTooLarge});
    QCOMPARE(t.messages.shown[0].args.at(1), std::to_string(uint64_t(4) << 30));
}

QTEST_GUILESS_MAIN(TestFileLimits)
#include "tst_file_limits.moc"
