// File › Print and File › Export Picture on the bundled German keyboard: the
// print preview (answered through the window's seam, never shown) lays out
// the keyboard's page and the cheat sheet's and prints the pages asked for;
// the export writes the type chosen with the choices of its dialog, which
// stay for the next one; and the PNG is the keyboard view, pixel for pixel,
// at the view's scale.
#include "bundled_frame.h"

#include "picture/keyboard_picture.h"
#include "picture/key_face_paint.h"
#include "platform/string_ids.h"
#include "view/dialogs/export_picture_dialog.h"
#include "view/frame/command_ids.h"
#include "view/frame/picture_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace morva;

namespace {
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The export's own dialog, answered with choices.
std::function<int(QDialog &)> choose(const std::function<void(CExportPictureDlg &)> &choices, bool *asked = nullptr)
{
    return [choices, asked](QDialog &d) {
        auto *dialog = qobject_cast<CExportPictureDlg *>(&d);
        if (asked)
            *asked = dialog != nullptr;
        if (!dialog)
            return int(QDialog::Rejected);
        choices(*dialog);
        dialog->accept();
        return dialog->result();
    };
}
} // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT
private slots:
    void printAndExportAreOffInDesignMode();
    void thePreviewShowsTheKeyboardThenTheCheatSheet();
    void exportWritesTheTypeChosenWithItsChoices_data();
    void exportWritesTheTypeChosenWithItsChoices();
    void theChoicesStayForTheNextExport();
    void aFileThatCannotBeWrittenIsSaidAndKept();
    void aNameOfAnotherTypeIsRefusedInTheInterfacesLanguage();
    void thePngIsTheKeyboardViewPixelForPixel();
};

void TestPictureCommands::printAndExportAreOffInDesignMode()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    CommandTable &commands = f.frame->commands();
    commands.update();
    for (int id : {cmd::Print, cmd::ExportPicture})
        QVERIFY(commands.action(id)->isEnabled());
    QCOMPARE(commands.action(cmd::Print)->shortcut(), QKeySequence(QKeySequence::Print));
    f.frame->switchMode(true);
    commands.update();
    for (int id : {cmd::Print, cmd::ExportPicture}) {
        QVERIFY(!commands.action(id)->isEnabled());
        QCOMPARE(commands.whyOff(id), QString::fromLocal8Bit(f.app.app.text(sid::OffInDesignMode)));
    }
}

void TestPictureCommands::thePreviewShowsTheKeyboardThenTheCheatSheet()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    QTemporaryDir out;
    int pages = 0;
    QString all, first;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    f.answerDialog = [&](QDialog &d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&d);
        if (!preview)
            return int(QDialog::Rejected);
        QPrinter &printer = *preview->printer();
        orientation = printer.pageLayout().orientation();
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        widget->updatePreview();
        pages = widget->pageCount();
        // Printed as a PDF: every page, then the first alone, as the print
        // dialog's page range asks.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath("all.pdf"));
        widget->print();
        all = pdfText(out.filePath("all.pdf"));
        QPageRanges one;
        one.addPage(1);
        printer.setPageRanges(one);
        printer.setOutputFileName(out.filePath("first.pdf"));
        widget->print();
        first = pdfText(out.filePath("first.pdf"));
        return int(QDialog::Accepted);
    };
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QCOMPARE(orientation, QPageLayout::Landscape);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    QCOMPARE(int(all.count('\f')), pages);
    QCOMPARE(int(first.count('\f')), 1);
    for (const char *character : {"ß", "ü", "@", "€"})
        QVERIFY2(first.contains(QString::fromUtf8(character)), character);
    QVERIFY(all.contains(QString::fromUtf8("Dead key ´")));
    QVERIFY(!first.contains(QString::fromUtf8("Dead key ´")));
}

void TestPictureCommands::exportWritesTheTypeChosenWithItsChoices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("PDF on Letter") << "de.pdf" << QByteArray("%PDF-");
    QTest::newRow("SVG") << "de.svg" << QByteArray("<?xml");
    QTest::newRow("PNG at 192 dpi") << "de.png" << QByteArray("\x89PNG");
}

void TestPictureCommands::exportWritesTheTypeChosenWithItsChoices()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, begins);
    test::BundledFrame f;
    QVERIFY(f.opened);
    const std::string path = f.app.path(name.toStdString());
    f.app.prompt.answer = path;
    bool asked = false;
    f.answerDialog = choose(
        [name](CExportPictureDlg &d) {
            // Only what the type has: a page for a PDF, a resolution for a PNG.
            QCOMPARE(d.findChild<QComboBox *>() != nullptr, name.endsWith(".pdf"));
            QCOMPARE(d.findChild<QSpinBox *>() != nullptr, name.endsWith(".png"));
            if (d.pageSize())
                d.pageSize()->setCurrentIndex(d.pageSize()->findData(int(QPageSize::Letter)));
            if (d.resolution())
                d.resolution()->setValue(192);
            d.cheatSheetBox()->setChecked(false);
        },
        &asked);
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    QVERIFY(asked);
    // The prompt offered the three types; the message names the file.
    QCOMPARE(f.app.prompt.asked.size(), size_t(1));
    const FilePromptRequest &request = f.app.prompt.asked.front();
    QCOMPARE(request.types.size(), size_t(3));
    QCOMPARE(request.types[2].extension, std::string("png"));
    QVERIFY(!request.open);
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::PictureWritten});
    QCOMPARE(f.app.messages.shown.front().args, std::vector<std::string>{path});
    const QByteArray bytes = contents(QString::fromStdString(path));
    QVERIFY(bytes.startsWith(begins));
    const auto picture = documentPicture(*f.frame, false);
    if (name.endsWith(".png")) {
        QImage png;
        QVERIFY(png.loadFromData(bytes));
        QCOMPARE(png.size(), picture->canvasSize() * 2);
    }
    if (name.endsWith(".pdf")) {
        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(path)});
        QVERIFY(info.waitForFinished(30000));
        const QString said = QString::fromUtf8(info.readAllStandardOutput());
        // Letter in landscape, the keyboard alone.
        QVERIFY2(said.contains(QRegularExpression("Page size:\\s+792 x 612 pts")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(said));
    }
}

void TestPictureCommands::theChoicesStayForTheNextExport()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.app.prompt.answer = f.app.path("de.png");
    f.answerDialog = choose([](CExportPictureDlg &d) {
        d.resolution()->setValue(288);
        d.cheatSheetBox()->setChecked(false);
    });
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    int dpi = 0;
    bool cheatSheet = true;
    f.app.prompt.answer = f.app.path("again.png");
    f.answerDialog = [&](QDialog &d) {
        auto *dialog = qobject_cast<CExportPictureDlg *>(&d);
        dpi = dialog ? dialog->resolution()->value() : 0;
        cheatSheet = dialog && dialog->cheatSheet();
        return int(QDialog::Rejected);
    };
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    QCOMPARE(dpi, 288);
    QVERIFY(!cheatSheet);
    // Cancelled: nothing written, nothing said.
    QVERIFY(!QFile::exists(QString::fromStdString(f.app.path("again.png"))));
    QCOMPARE(f.app.messages.shown.size(), size_t(1));
}

void TestPictureCommands::aFileThatCannotBeWrittenIsSaidAndKept()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    // A folder stands where the file would go: it cannot be renamed over.
    const std::string path = f.app.path("taken.svg");
    QVERIFY(QDir().mkdir(QString::fromStdString(path)));
    f.app.prompt.answer = path;
    f.answerDialog = choose([](CExportPictureDlg &) {});
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::FileNotWritten});
    QVERIFY(QFileInfo(QString::fromStdString(path)).isDir());
}

void TestPictureCommands::aNameOfAnotherTypeIsRefusedInTheInterfacesLanguage()
{
    test::BundledFrame f("de.kbf", "morva.fra.nls");
    QVERIFY(f.opened);
    const std::string path = f.app.path("de.gif");
    f.app.prompt.answer = path;
    bool asked = false;
    f.answerDialog = choose([](CExportPictureDlg &) {}, &asked);
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    QVERIFY(!asked);
    QCOMPARE(f.app.messages.ids(), std::vector<int>{sid::PictureNotMade});
    QCOMPARE(f.app.messages.shown.front().args,
             (std::vector<std::string>{path, "son nom ne se termine pas par .pdf, .svg ou .png"}));
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

// The view at 100 % on a desktop whose colours are the picture's (the
// button's face, the grey around the caps): the keyboard it shows and the
// keyboard of the PNG at the view's pixel ratio are the same pixels.
void TestPictureCommands::thePngIsTheKeyboardViewPixelForPixel()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, PictureOptions().face);
    palette.setColor(QPalette::Mid, capSurround());
    QApplication::setPalette(palette);
    test::BundledFrame f;
    QVERIFY(f.opened);
    f.view().readColours();
    QCOMPARE(f.view().scale(), 1.0);
    const qreal ratio = f.view().devicePixelRatioF();
    const QImage shown = f.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.app.prompt.answer = f.app.path("de.png");
    f.answerDialog = choose([ratio](CExportPictureDlg &d) { d.resolution()->setValue(int(96 * ratio)); });
    QVERIFY(f.frame->commands().trigger(cmd::ExportPicture));
    QImage png;
    QVERIFY(png.load(QString::fromStdString(f.app.path("de.png"))));
    png = png.convertToFormat(QImage::Format_RGB32);
    // The keyboard's bounds in the view, and where the picture puts them.
    const Rect &bounds = f.doc().bounds();
    const auto picture = documentPicture(*f.frame, true);
    const CItemW *esc = nullptr;
    for (const auto &item : f.view().items())
        if (item->m_scanCode == 0x01)
            esc = item.get();
    QVERIFY(esc);
    const QPoint at = picture->capRect(0x01).topLeft() - esc->m_rect.topLeft();
    const QRect keyboard(bounds.left, bounds.top, bounds.width(), bounds.height());
    auto pixels = [ratio](const QRect &r) {
        return QRect(QPoint(int(r.left() * ratio), int(r.top() * ratio)), r.size() * ratio);
    };
    QVERIFY(shown.rect().contains(pixels(keyboard)));
    const QImage viewed = shown.copy(pixels(keyboard));
    const QImage exported = png.copy(pixels(keyboard.translated(at)));
    QCOMPARE(exported.size(), viewed.size());
    QVERIFY(exported == viewed);
    QApplication::setPalette(QPalette());
}

QTEST_MAIN(TestPictureCommands)
#include "tst_picture_commands.moc"
