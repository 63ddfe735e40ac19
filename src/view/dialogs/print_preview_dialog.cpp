/*
 * Shows the pages on a preview before they go to the printer, with one QPrinter shared by the
 * preview, the controls and the print dialog. The constructor first puts the kept page setup on
 * that printer, then builds the preview and sets the controls from what the printer reports. A
 * change of control goes to the printer or the preview widget, which paints anew and reports back
 * through previewChanged to pagesChanged. print() runs the print dialog on the same printer, and
 * only an accepted dialog prints, stores the page setup and closes the preview.
 */
#include "print_preview_dialog.h"

#include "app/morva_app.h"
#include "picture/picture_files.h"
#include "platform/string_ids.h"
#include "view/widgets/buddy_label.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/labelled_combo.h"
#include "view/widgets/local_text.h"

#include <QDialogButtonBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

namespace morva {

namespace {
// The page size and orientation last printed, in Morva's settings.
constexpr char kPrintPageSetting[] = "Print/Page";
constexpr char kPrintOrientationSetting[] = "Print/Orientation";
// Reading compares with the portrait value alone, so a missing or unknown setting gives landscape.
constexpr char kPortraitValue[] = "portrait", kLandscapeValue[] = "landscape";

// The preview takes this share of the screen, up to the largest size.
constexpr qreal kScreenShare = 0.9;
// A screen with 1920 x 1080 available gives 1728 x 972 after the share, cut to 1280 x 720; one
// with 1000 x 700 gives 900 x 630, which stays.
constexpr QSize kLargest(1280, 720);

// After the whole page and the page's width.
constexpr int kZoomPercents[] = {50, 75, 100, 150, 200};

// The page size a setting names by its key ("A4"), or none.
std::optional<QPageSize::PageSizeId> pageSizeOfKey(const std::string &key)
{
    // Keys are compared rather than stored ids, and the last id is included in the walk.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)).toStdString() == key)
            return QPageSize::PageSizeId(id);
    // With no match the caller leaves the printer's own page size alone.
    return std::nullopt;
}
} // namespace

CPrintPreviewDlg::CPrintPreviewDlg(CMorvaApp &app, QPrinter &printer, std::function<void(QPrinter &)> paint,
                                   QWidget *parent)
    : HelpedDialog(app, did::PrintPreview, parent), m_printer(printer)
{
    setObjectName("printPreview");
    setWindowTitle(text(sid::PrintPreviewTitle));
    runDialog = [](QDialog &d) { return d.exec(); };
    // The kept values must reach the printer before the preview and the controls are built,
    // because both take their first state from it.
    const SettingsStore &settings = *app.services().settings;
    if (const auto kept = pageSizeOfKey(settings.value(kPrintPageSetting).value_or(std::string())))
        printer.setPageSize(QPageSize(*kept));
    const bool portrait = settings.value(kPrintOrientationSetting) == kPortraitValue;
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);

    m_preview = new QPrintPreviewWidget(&printer, this);
    m_preview->setObjectName("pages");
    // The lambda holds its own copy of paint, since the preview calls it again for each repaint,
    // long after the constructor's argument is gone.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [paint](QPrinter *device) { paint(*device); });
    // The pages are a scrolling view of their own, which the keyboard reaches.
    QWidget *pages = m_preview->findChild<QGraphicsView *>();
    if (!pages)
        pages = m_preview;
    pages->setAccessibleName(text(sid::PrintPreviewPages));
    // The style marks no focus on it: a keyboard user would see the focus vanish.
    pages->setStyleSheet(QStringLiteral("QGraphicsView:focus { border: 2px solid palette(highlight); }"));
    // This matches the zoom box, whose first item, the whole page, is current from the start.
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);

    m_pageSize = new CLabelledCombo(this);
    m_pageSize->setObjectName("pageSize");
    // Each item carries its page size id as data, so the handler below can read the choice back
    // whatever the name's language.
    for (QPageSize::PageSizeId id : kPicturePageSizes)
        m_pageSize->addItem(QPageSize::name(id), int(id));
    // The printer's own paper, or one chosen in the print dialog last time.
    const QPageSize::PageSizeId current = printer.pageLayout().pageSize().id();
    // Adding the missing size here means the findData below has a match, so the box does not start
    // blank.
    if (m_pageSize->findData(int(current)) < 0)
        m_pageSize->addItem(QPageSize::name(current), int(current));
    m_pageSize->setCurrentIndex(m_pageSize->findData(int(current)));

    auto *orientation = new QGroupBox(text(sid::PrintPreviewOrientation), this);
    m_portrait = new QRadioButton(text(sid::PrintPreviewPortrait), orientation);
    m_portrait->setObjectName("portrait");
    m_landscape = new QRadioButton(text(sid::PrintPreviewLandscape), orientation);
    m_landscape->setObjectName("landscape");
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *orientations = new QHBoxLayout(orientation);
    orientations->addWidget(m_portrait);
    orientations->addWidget(m_landscape);

    m_zoom = new CLabelledCombo(this);
    m_zoom->setObjectName("zoom");
    // zoomChosen knows these two by their positions 0 and 1, and they carry no data. Inserting an
    // item before them or between them would break it.
    m_zoom->addItem(text(sid::PrintPreviewFitPage));
    m_zoom->addItem(text(sid::PrintPreviewFitWidth));
    for (int percent : kZoomPercents)
        m_zoom->addItem(text(sid::PrintPreviewZoomPercent, {QString::number(percent)}), percent);

    m_page = new QSpinBox(this);
    m_page->setObjectName("page");
    m_pageCount = new QLabel(this);

    m_buttons->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Help);
    m_buttons->button(QDialogButtonBox::Close)->setText(text(sid::PrintPreviewClose));
    helpButton()->setText(text(sid::WizardHelpButton));
    // Print stands where OK does, but opens the print dialog instead.
    disconnect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The accept role would close the dialog through accepted, which is why that connection is cut
    // first; closing is left to print().
    m_print = m_buttons->addButton(text(sid::PrintPreviewPrint), QDialogButtonBox::AcceptRole);
    m_print->setObjectName("print");
    m_print->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &CPrintPreviewDlg::print, Qt::QueuedConnection);
    // The shortcut clicks the button instead of calling print(), so both take the same queued
    // path.
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, m_print, &QPushButton::click);

    auto *bar = new QHBoxLayout;
    bar->addWidget(buddyLabel(text(sid::PicturePageSize), m_pageSize));
    bar->addWidget(m_pageSize);
    bar->addWidget(orientation);
    bar->addWidget(buddyLabel(text(sid::PrintPreviewZoom), m_zoom));
    bar->addWidget(m_zoom);
    bar->addWidget(buddyLabel(text(sid::PrintPreviewPage), m_page));
    bar->addWidget(m_page);
    bar->addWidget(m_pageCount);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_buttons);

    // The preview does not notice a change made directly on the printer, so it is told to paint
    // again.
    connect(m_pageSize, &QComboBox::currentIndexChanged, this, [this] {
        m_printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_pageSize->currentData().toInt())));
        m_preview->updatePreview();
    });
    // One connection serves both buttons: they exclude each other, so checking either one toggles
    // landscape. setOrientation changes the shared printer and repaints by itself.
    connect(m_landscape, &QRadioButton::toggled, this, [this](bool landscape) {
        m_preview->setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &CPrintPreviewDlg::zoomChosen);
    connect(m_page, &QSpinBox::valueChanged, m_preview, &QPrintPreviewWidget::setCurrentPage);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &CPrintPreviewDlg::pagesChanged);
    // This first painting comes after the connections, so that its previewChanged fills in the
    // page range and the count.
    m_preview->updatePreview();
    // The controls in the order they stand, the pages, then the buttons.
    const QList<QWidget *> order{m_pageSize, m_portrait, m_landscape, m_zoom, m_page, pages, m_print,
                                 m_buttons->button(QDialogButtonBox::Close), helpButton()};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Tab stops once on the orientation: at first at the button checked,
    // then at the one that last had the focus (Qt's rule; the arrows that
    // move it there check it).
    QRadioButton *checked = m_landscape->isChecked() ? m_landscape : m_portrait;
    QRadioButton *other = checked == m_landscape ? m_portrait : m_landscape;
    // These calls rearrange the chain made above and must follow it. With landscape checked the
    // order becomes page size, landscape, portrait, zoom.
    setTabOrder(m_pageSize, checked);
    setTabOrder(checked, other);
    setTabOrder(other, m_zoom);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(kLargest.boundedTo(screen->availableGeometry().size() * kScreenShare));
}

void CPrintPreviewDlg::print()
{
    QPrintDialog dialog(&m_printer, this);
    // The upper limit is held at 1 or more, so the range stays valid even if the preview reports
    // no pages.
    dialog.setMinMax(1, std::max(1, m_preview->pageCount()));
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    // The preview sends paintRequested once more, this time with output going to the printer.
    m_preview->print();
    SettingsStore &settings = *m_app.services().settings;
    // The layout is read from the printer and not from the controls, because the print dialog may
    // have changed it.
    const QPageLayout printed = m_printer.pageLayout();
    settings.setValue(kPrintPageSetting, QPageSize::key(printed.pageSize().id()).toStdString());
    const bool portrait = printed.orientation() == QPageLayout::Portrait;
    settings.setValue(kPrintOrientationSetting, portrait ? kPortraitValue : kLandscapeValue);
    accept();
}

void CPrintPreviewDlg::zoomChosen(int index)
{
    // From index 2 on, the item's data is a percentage: index 3 holds 75 and gives a factor of
    // 0.75.
    if (index == 0)
        m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    else if (index == 1)
        m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else
        m_preview->setZoomFactor(m_zoom->itemData(index).toInt() / 100.0);
}

void CPrintPreviewDlg::pagesChanged()
{
    const int count = std::max(1, m_preview->pageCount());
    // The range comes before the value, because a spin box clamps to its range: page 4 could not
    // be set while the maximum was still 3. The value set is the preview's own page, so its echo
    // through setCurrentPage moves nothing.
    m_page->setRange(1, count);
    m_page->setValue(m_preview->currentPage());
    m_pageCount->setText(text(sid::PrintPreviewPageCount, {QString::number(count)}));
    // The count stands in a separate label, so the box repeats it for assistive technology.
    m_page->setAccessibleDescription(m_pageCount->text());
}

QString CPrintPreviewDlg::text(int id, const QStringList &inserts) const
{
    return bundleText(m_app.services().strings, id, inserts);
}

} // namespace morva
