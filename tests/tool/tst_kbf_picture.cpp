// morva-kbf picture on a machine without a display: no X server, no Wayland
// compositor and no Qt platform named in the environment. The pictures come
// out in their format; a bad argument, or an output that cannot be written,
// ends with exit 1 and the reason, and leaves the file that was there.
#include "tool/kbf_run.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace test;

namespace {
// The environment of a build machine: nothing to display on.
const QStringList kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// A temporary keyboard directory with copies of the bundled data files. Pictures are written next
// to the copies, so the tests can count what a run leaves behind without touching the originals.
struct PictureFolder {
    PictureFolder()
    {
        for (const QString &name : QDir(MORVA_DATA_DIR).entryList(QDir::Files))
            QFile::copy(QString(MORVA_DATA_DIR "/") + name, dir.filePath(name));
    }
    // Puts the picture command before the arguments. The runner sets the variables in environment
    // first and removes the display variables afterwards, so a test cannot bring a display back by
    // accident. A limitBlocks of 0 means no file-size limit.
    KbfRun run(const QStringList &arguments, int limitBlocks = 0, const QStringList &environment = {}) const
    {
        KbfRunOptions options;
        options.unset = kNoDisplay;
        options.limitBlocks = limitBlocks;
        options.environment = environment;
        return runMorvaKbf(dir.path(), QStringList{"picture"} + arguments, options);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // A missing file gives empty bytes, which fail the check of a picture's first bytes.
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// The text of a PDF as pdftotext prints it to standard output. If the tool is not installed or
// does not finish, the result is empty, and the searches for words in it fail instead of passing
// unnoticed.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {path, "-"});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}
} // namespace

// Each test builds its own PictureFolder, so there is no init() and no state shared between tests
// or rows.
class TestKbfPicture : public QObject {
    Q_OBJECT
private slots:
    void eachFormatIsDrawnWithoutADisplay_data();
    void eachFormatIsDrawnWithoutADisplay();
    void thePngHasTheResolutionAskedFor();
    void itsWordsAreInTheLanguageTheEditorSpeaks();
    void refusalsSayWhyAndWriteNothing_data();
    void refusalsSayWhyAndWriteNothing();
    void aWriteThatFailsLeavesTheFileThatWasThere();
};

void TestKbfPicture::eachFormatIsDrawnWithoutADisplay_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("PDF") << "de.pdf" << QStringList() << QByteArray("%PDF-");
    QTest::newRow("PDF, Letter") << "de.pdf" << QStringList{"--page", "letter"} << QByteArray("%PDF-");
    // Covers two things at once: the size in capitals and the value joined to its option with an
    // equals sign.
    QTest::newRow("PDF, A4 in capitals") << "de.pdf" << QStringList{"--page=A4"} << QByteArray("%PDF-");
    QTest::newRow("SVG") << "de.svg" << QStringList() << QByteArray("<?xml");
    QTest::newRow("PNG") << "de.png" << QStringList{"--no-cheat-sheet"} << QByteArray("\x89PNG");
    // The format follows from the extension whatever its case, and the file keeps the name exactly
    // as given.
    QTest::newRow("PNG, in capitals") << "DE.PNG" << QStringList() << QByteArray("\x89PNG");
}

void TestKbfPicture::eachFormatIsDrawnWithoutADisplay()
{
    QFETCH(QString, out);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, begins);
    PictureFolder f;
    const KbfRun r = f.run(QStringList{"de.kbf", out} + options);
    QVERIFY2(r.code == 0, r.err.constData());
    QVERIFY2(f.read(out).startsWith(begins), f.read(out).left(40).constData());
    // Nothing is left beside it.
    QCOMPARE(QDir(f.dir.path()).entryList({"*.pdf", "*.svg", "*.png", "*.PNG", ".*"}, QDir::Files | QDir::Hidden),
             QStringList{out});
    // Finding these characters shows that the PDF holds real text that can be searched and copied,
    // not just drawn shapes.
    if (out.endsWith(".pdf")) {
        const QString text = pdfText(f.file(out));
        for (const char *character : {"ß", "ü", "@", "€"})
            QVERIFY2(text.contains(QString::fromUtf8(character)), character);
    }
    // The label has to be the end of a text element, so a ß elsewhere in the file would not do.
    if (out.endsWith(".svg"))
        QVERIFY(f.read(out).contains(QString::fromUtf8(">ß</text>").toUtf8()));
}

void TestKbfPicture::thePngHasTheResolutionAskedFor()
{
    PictureFolder f;
    // No resolution is given here. Since 192 must give twice this size and 288 three times, the
    // default has to be 96.
    QCOMPARE(f.run({"de.kbf", "1x.png"}).code, 0);
    QCOMPARE(f.run({"de.kbf", "2x.png", "--dpi", "192"}).code, 0);
    QCOMPARE(f.run({"de.kbf", "3x.png", "--dpi=288"}).code, 0);
    const QImage one(f.file("1x.png")), two(f.file("2x.png")), three(f.file("3x.png"));
    // Also guards the comparisons below: an image that failed to load has size 0 x 0, and twice
    // that would still be equal.
    QVERIFY(one.width() > 900);
    QCOMPARE(two.size(), one.size() * 2);
    QCOMPARE(three.size(), one.size() * 3);
    // PNG stores its resolution in whole pixels per metre: 192 / 0.0254 is 7559.06, rounded to
    // 7559.
    QCOMPARE(two.dotsPerMeterX(), qRound(192 / 0.0254));
}

// The suite offers French and the locale is French: the editor speaks
// French, and so does the picture.
void TestKbfPicture::itsWordsAreInTheLanguageTheEditorSpeaks()
{
    PictureFolder f;
    // The runner sets XDG_CONFIG_HOME to this config folder, so the program reads the settings
    // written here.
    QSettings suite(f.file("config/Brelland/Tessaly.ini"), QSettings::IniFormat);
    suite.setValue("15.00/Locale/Available UI Languages", "eng fra");
    // Writes the settings to disk now; the child process started next could not see a value still
    // held in memory.
    suite.sync();
    const KbfRun r = f.run({"de.kbf", "de.pdf"}, 0, {"LC_ALL=fr_FR.UTF-8"});
    QVERIFY2(r.code == 0, r.err.constData());
    const QString text = pdfText(f.file("de.pdf"));
    // One phrase and one key combination, both in French. The failure message is cut to 2000
    // characters to stay readable.
    QVERIFY2(text.contains("Touche morte") && text.contains("Maj+AltGr"), qPrintable(text.left(2000)));
}

void TestKbfPicture::refusalsSayWhyAndWriteNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // The expected text may be just part of the message. This row includes the file name, the next
    // one only the common ending.
    QTest::newRow("another format") << QStringList{"de.kbf", "de.gif"} << "de.gif does not end in .pdf, .svg or .png";
    QTest::newRow("no extension") << QStringList{"de.kbf", "de"} << "does not end in .pdf, .svg or .png";
    QTest::newRow("a resolution that is no number") << QStringList{"de.kbf", "de.png", "--dpi", "high"}
                                                    << "--dpi takes a whole number from 24 to 600, not high";
    // 6000 and 12 lie on either side of the accepted range of 24 to 600.
    QTest::newRow("a resolution too fine") << QStringList{"de.kbf", "de.png", "--dpi", "6000"} << "--dpi takes a whole number";
    QTest::newRow("a resolution too coarse") << QStringList{"de.kbf", "de.png", "--dpi", "12"} << "--dpi takes a whole number";
    // 300 would be a valid resolution; it is refused because of the format.
    QTest::newRow("a resolution for a PDF") << QStringList{"de.kbf", "de.pdf", "--dpi", "300"}
                                            << "--dpi is the resolution of a PNG";
    QTest::newRow("a page size of another kind") << QStringList{"de.kbf", "de.pdf", "--page", "a5"}
                                                 << "--page is a4 or letter, not a5";
    QTest::newRow("a page for an SVG") << QStringList{"de.kbf", "de.svg", "--page", "a4"}
                                       << "--page is the page size of a PDF";
    QTest::newRow("no keyboard file") << QStringList{"none.kbf", "de.png"} << "none.kbf was not found";
    QTest::newRow("a folder that is not there") << QStringList{"de.kbf", "missing/de.png"} << "cannot write";
}

void TestKbfPicture::refusalsSayWhyAndWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    PictureFolder f;
    // Taken before the run and with hidden entries, so a temporary file left behind by a refusal
    // would show. Names are compared, not contents.
    const QStringList before = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const KbfRun r = f.run(arguments);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(said.toUtf8()), r.err.constData());
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

void TestKbfPicture::aWriteThatFailsLeavesTheFileThatWasThere()
{
    PictureFolder f;
    // Leaves a complete, smaller PDF in place first. The second run writes to the same name with
    // the cheat sheet, so its output would differ and be too large for the limit of 16 blocks,
    // 8192 bytes at the 512 bytes POSIX gives a block.
    QCOMPARE(f.run({"de.kbf", "de.pdf", "--no-cheat-sheet"}).code, 0);
    const QByteArray before = f.read("de.pdf");
    // A file-size limit far below the PDF with its cheat sheet.
    const KbfRun r = f.run({"de.kbf", "de.pdf"}, 16);
    // Passing the limit raises SIGXFSZ, which by default ends a process. An ordinary exit code and
    // a message mean the program lived on to report the failed write.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("cannot write") && r.err.contains("de.pdf"), r.err.constData());
    // Equal bytes show that the old picture was neither cut short nor partly overwritten.
    QCOMPARE(f.read("de.pdf"), before);
}

// The tests only load images and compare files, so QCoreApplication is enough and they too run
// without a display.
QTEST_GUILESS_MAIN(TestKbfPicture)
#include "tst_kbf_picture.moc"
