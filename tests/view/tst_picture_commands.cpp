// File › Print and File › Export Picture on the bundled German keyboard: the
// print preview and its print dialog (answered through the window's seam,
// never shown) lay out the keyboard's page and the cheat sheet's, follow
// their controls however these are set, print the pages asked for and keep
// the page size and orientation printed for the next Print;
// the export writes the type chosen with the choices of its dialog, which
// stay for the next one; and the PNG is the keyboard view, pixel for pixel,
// at the view's scale.
#include "bundled_frame.h"

#include "picture/keyboard_picture.h"
#include "picture/key_face_paint.h"
#include "platform/string_ids.h"
#include "view/dialogs/export_picture_dialog.h"
#include "view/dialogs/print_preview_dialog.h"
#include "view/frame/command_ids.h"
#include "view/frame/picture_commands.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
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

// The leftmost and topmost edges of the words of a PDF's pages, in points.
QPointF pdfTextCorner(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    if (!p.waitForFinished(30000))
        return {};
    static const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"");
    QPointF corner(1e9, 1e9);
    for (auto m = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto w = m.next();
        corner = QPointF(std::min(corner.x(), w.captured(1).toDouble()), std::min(corner.y(), w.captured(2).toDouble()));
    }
    return corner;
}

// What pdfinfo says of a PDF: its page size, number of pages, creator.
QString pdfInfo(const QString &path)
{
    QProcess p;
    p.start("pdfinfo", {path});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

QString pdfLine(const QString &info, const QString &field)
{
    const QRegularExpression line("^" + field + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The control's accessible action, as a screen reader runs it.
void act(QWidget *control, const QString &action)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY2(iface->actionInterface()->actionNames().contains(action), qPrintable(action));
    iface->actionInterface()->doAction(action);
}

// Shown, not run, and active: keys reach it as they reach a window on
// screen.
void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QTRY_VERIFY(window.isActiveWindow());
}

// File › Print answered: the preview by inPreview (it answers as it was
// closed: accepted once printed), its print dialog by inPrint.
std::function<int(QDialog &)> printing(const std::function<void(CPrintPreviewDlg &)> &inPreview,
                                       const std::function<int(QPrintDialog &)> &inPrint = {})
{
    auto open = std::make_shared<bool>(false);
    return [=](QDialog &d) {
        if (auto *preview = qobject_cast<CPrintPreviewDlg *>(&d)) {
            // A key meant for the preview that reached the main window opens another.
            if (*open) {
                qWarning("a second print preview opened over the first");
                return int(QDialog::Rejected);
            }
            *open = true;
            inPreview(*preview);
            *open = false;
            preview->hide();
            return preview->result();
        }
        auto *print = qobject_cast<QPrintDialog *>(&d);
        return print && inPrint ? inPrint(*print) : int(QDialog::Rejected);
    };
}

// The print dialog answered with its printer printing to a PDF file, the
// pages from first to last (0, 0: all).
std::function<int(QPrintDialog &)> printTo(const QString &path, int first = 0, int last = 0)
{
    return [=](QPrintDialog &d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(path);
        d.printer()->setFromTo(first, last);
        return int(QDialog::Accepted);
    };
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
    void theOrientationFollowsItsControlHoweverSet_data();
    void theOrientationFollowsItsControlHoweverSet();
    void tabStopsAtTheCheckedOrientation();
    void thePagesShowWhenTheyHaveTheFocus();
    void printAsksThePrintDialogThenPrintsThePagesAsked();
    void thePrintedPageStaysForTheNextPrint();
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
    int pages = 0, pageRange = 0;
    QString all, first, creator, count;
    QPointF margin;
    bool landscape = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    f.answerDialog = printing([&](CPrintPreviewDlg &preview) {
        QPrinter &printer = preview.printer();
        orientation = printer.pageLayout().orientation();
        landscape = preview.landscape()->isChecked() && !preview.portrait()->isChecked();
        pages = preview.preview()->pageCount();
        pageRange = preview.page()->maximum();
        count = preview.page()->accessibleDescription();
        // Printed as a PDF: every page, then the first alone, as the print
        // dialog's page range asks.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out.filePath("all.pdf"));
        preview.preview()->print();
        all = pdfText(out.filePath("all.pdf"));
        creator = pdfLine(pdfInfo(out.filePath("all.pdf")), "Creator");
        QPageRanges one;
        one.addPage(1);
        printer.setPageRanges(one);
        printer.setOutputFileName(out.filePath("first.pdf"));
        preview.preview()->print();
        first = pdfText(out.filePath("first.pdf"));
        margin = pdfTextCorner(out.filePath("first.pdf"));
    });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QCOMPARE(orientation, QPageLayout::Landscape);
    QVERIFY(landscape);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    // The page control goes through every page and says how many there are.
    QCOMPARE(pageRange, pages);
    QCOMPARE(count, "of " + QString::number(pages));
    QCOMPARE(int(all.count('\f')), pages);
    QCOMPARE(int(first.count('\f')), 1);
    for (const char *character : {"ß", "ü", "@", "€"})
        QVERIFY2(first.contains(QString::fromUtf8(character)), character);
    QVERIFY(all.contains(QString::fromUtf8("Dead key ´")));
    QVERIFY(!first.contains(QString::fromUtf8("Dead key ´")));
    QCOMPARE(creator, QString("Morva"));
    // The margins of an exported PDF: 12 mm, 34 points.
    QVERIFY2(margin.x() >= 34 && margin.y() >= 34, qPrintable(QString("%1, %2").arg(margin.x()).arg(margin.y())));
}

// Tab from the page size reaches the orientation checked, Landscape at
// first; the arrows move to Portrait and check it, and Tab comes back there.
void TestPictureCommands::tabStopsAtTheCheckedOrientation()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    QStringList reached;
    f.answerDialog = printing([&](CPrintPreviewDlg &preview) {
        showActive(preview);
        auto tabFromPageSize = [&] {
            preview.pageSize()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(preview.pageSize(), Qt::Key_Tab);
            reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        };
        tabFromPageSize();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        reached << (preview.portrait()->isChecked() ? "portrait checked" : "landscape checked");
        tabFromPageSize();
    });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QCOMPARE(reached, (QStringList{"landscape", "portrait checked", "portrait"}));
}

// Tab reaches the pages (their arrows scroll): they show it.
void TestPictureCommands::thePagesShowWhenTheyHaveTheFocus()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    QImage without, with;
    f.answerDialog = printing([&](CPrintPreviewDlg &preview) {
        showActive(preview);
        auto *pages = preview.findChild<QGraphicsView *>();
        QVERIFY(pages);
        preview.pageSize()->setFocus();
        QCoreApplication::processEvents();
        without = pages->grab().toImage();
        pages->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        with = pages->grab().toImage();
    });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QVERIFY(!without.isNull());
    QVERIFY(with != without);
}

void TestPictureCommands::theOrientationFollowsItsControlHoweverSet_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the accessible action Toggle") << "action";
    QTest::newRow("the mnemonic Alt+R") << "mnemonic";
    QTest::newRow("Left from Landscape") << "arrow";
    QTest::newRow("a click") << "click";
}

// Portrait however it is chosen: the preview's pages, and the page printed,
// stand upright.
void TestPictureCommands::theOrientationFollowsItsControlHoweverSet()
{
    QFETCH(QString, how);
    test::BundledFrame f;
    QVERIFY(f.opened);
    QTemporaryDir out;
    const QString path = out.filePath("portrait.pdf");
    QPageLayout::Orientation shown = QPageLayout::Landscape;
    f.answerDialog = printing([&](CPrintPreviewDlg &preview) {
        showActive(preview);
        if (how == "action")
            act(preview.portrait(), QAccessibleActionInterface::toggleAction());
        else if (how == "mnemonic")
            QTest::keyClick(&preview, Qt::Key_R, Qt::AltModifier);
        else if (how == "arrow") {
            preview.landscape()->setFocus();
            QTest::keyClick(preview.landscape(), Qt::Key_Left);
        } else
            QTest::mouseClick(preview.portrait(), Qt::LeftButton);
        QTRY_VERIFY(preview.portrait()->isChecked());
        shown = preview.preview()->orientation();
        // Return, wherever the focus is, prints.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(preview.result(), int(QDialog::Accepted));
    }, printTo(path, 1, 1));
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QCOMPARE(shown, QPageLayout::Portrait);
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842")), qPrintable(info));
}

void TestPictureCommands::printAsksThePrintDialogThenPrintsThePagesAsked()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    QTemporaryDir out;
    const QString path = out.filePath("keyboard.pdf");
    int asked = 0, pages = 0, lastOffered = 0;
    bool askedInAction = true, askedInKey = true, samePrinter = false;
    QPrinter *printer = nullptr;
    std::function<int(QPrintDialog &)> answer;
    f.answerDialog = printing(
        [&](CPrintPreviewDlg &preview) {
            preview.pageSize()->setCurrentIndex(preview.pageSize()->findData(int(QPageSize::Letter)));
            pages = preview.preview()->pageCount();
            printer = &preview.printer();
            // Cancelled first: the preview stays open.
            answer = [](QPrintDialog &) { return int(QDialog::Rejected); };
            act(preview.printButton(), QAccessibleActionInterface::pressAction());
            askedInAction = asked != 0;
            QTRY_COMPARE(asked, 1);
            QCOMPARE(preview.result(), int(QDialog::Rejected));
            // Then the keyboard's page alone to a file, by Ctrl+P.
            answer = printTo(path, 1, 1);
            showActive(preview);
            QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
            askedInKey = asked != 1;
            QTRY_COMPARE(asked, 2);
            QTRY_COMPARE(preview.result(), int(QDialog::Accepted));
        },
        [&](QPrintDialog &d) {
            ++asked;
            lastOffered = d.maxPage();
            samePrinter = d.printer() == printer;
            return answer(d);
        });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    // The accessible action and the key returned before the print dialog ran.
    QVERIFY(!askedInAction);
    QVERIFY(!askedInKey);
    QCOMPARE(asked, 2);
    QVERIFY(samePrinter);
    QCOMPARE(lastOffered, pages);
    // Letter in landscape, the keyboard alone, made by Morva.
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts")), qPrintable(info));
    QCOMPARE(pdfLine(info, "Pages"), QString("1"));
    QCOMPARE(pdfLine(info, "Creator"), QString("Morva"));
    const QString text = pdfText(path);
    QVERIFY(text.contains(QString::fromUtf8("ß")));
    QVERIFY(!text.contains(QString::fromUtf8("Dead key ´")));
}

// What was printed last opens the next preview: its page size (one chosen
// in the print dialog too) and orientation; a preview closed without
// printing changes nothing.
void TestPictureCommands::thePrintedPageStaysForTheNextPrint()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    QTemporaryDir out;
    struct Seen {
        QString size;
        bool portrait = false;
        QPageLayout layout;
    };
    auto look = [](CPrintPreviewDlg &preview, Seen &seen) {
        seen.size = preview.pageSize()->currentText();
        seen.portrait = preview.portrait()->isChecked();
        seen.layout = preview.printer().pageLayout();
    };
    auto printed = [&](const std::function<void(CPrintPreviewDlg &)> &choose,
                       const std::function<void(QPrinter &)> &inPrintDialog = {}) {
        f.answerDialog = printing(
            [choose](CPrintPreviewDlg &preview) {
                choose(preview);
                preview.printButton()->click();
                QTRY_COMPARE(preview.result(), int(QDialog::Accepted));
            },
            [&, inPrintDialog](QPrintDialog &d) {
                if (inPrintDialog)
                    inPrintDialog(*d.printer());
                return printTo(out.filePath("printed.pdf"), 1, 1)(d);
            });
        QVERIFY(f.frame->commands().trigger(cmd::Print));
    };
    Seen seen;
    printed([](CPrintPreviewDlg &preview) {
        act(preview.portrait(), QAccessibleActionInterface::toggleAction());
        preview.pageSize()->setCurrentIndex(preview.pageSize()->findData(int(QPageSize::Letter)));
    });
    // Closed with landscape chosen, and not printed.
    f.answerDialog = printing([](CPrintPreviewDlg &preview) { preview.landscape()->setChecked(true); });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    printed([&](CPrintPreviewDlg &preview) { look(preview, seen); },
            [](QPrinter &printer) { printer.setPageSize(QPageSize(QPageSize::A5)); });
    QCOMPARE(seen.size, QPageSize::name(QPageSize::Letter));
    QVERIFY(seen.portrait);
    QCOMPARE(seen.layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(seen.layout.pageSize().id(), QPageSize::Letter);
    // The A5 of the print dialog is offered and chosen.
    f.answerDialog = printing([&](CPrintPreviewDlg &preview) { look(preview, seen); });
    QVERIFY(f.frame->commands().trigger(cmd::Print));
    QCOMPARE(seen.size, QPageSize::name(QPageSize::A5));
    QCOMPARE(seen.layout.pageSize().id(), QPageSize::A5);
    QVERIFY(seen.portrait);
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
        const QString said = pdfInfo(QString::fromStdString(path));
        // Letter in landscape, the keyboard alone.
        QVERIFY2(said.contains(QRegularExpression("Page size:\\s+792 x 612 pts")), qPrintable(said));
        QVERIFY2(said.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(said));
    }
}

void TestPictureCommands::theChoicesStayForTheNextExport()
{
    test::BundledFrame f;
    QVERIFY(f.opened);
    // At first the keyboard's folder and a PDF; then where the last went, as it went.
    const std::string folder = f.app.path("pictures");
    QVERIFY(QDir().mkdir(QString::fromStdString(folder)));
    f.app.prompt.answer = folder + "/de.png";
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
    QCOMPARE(f.app.prompt.asked.size(), size_t(2));
    QCOMPARE(QDir(QString::fromStdString(f.app.prompt.asked[0].initialDirectory)), QFileInfo(QString::fromStdString(f.app.path("de.kbf"))).dir());
    QCOMPARE(f.app.prompt.asked[0].chosenType, size_t(0));
    QCOMPARE(f.app.prompt.asked[1].initialDirectory, folder);
    QCOMPARE(f.app.prompt.asked[1].chosenType, size_t(2));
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
