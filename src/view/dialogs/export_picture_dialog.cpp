/*
 * Asks how a picture is to be exported and remembers the answers. The constructor builds the
 * controls the chosen format calls for and fills them from the settings store; accept() writes
 * them back, and the caller reads them through fileOptions() and cheatSheet(). m_page and m_dpi
 * stay null for a format without that choice, so accept() and fileOptions() test them first.
 */
#include "export_picture_dialog.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/widgets/buddy_label.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/labelled_combo.h"
#include "view/widgets/local_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morva {

namespace {
// The choices kept between exports, in Morva's settings.
constexpr char kPageSetting[] = "Picture/Page";
constexpr char kDpiSetting[] = "Picture/Dpi";
constexpr char kCheatSheetSetting[] = "Picture/CheatSheet";

// A control beside its label, named by it for assistive technology.
void labelled(QFormLayout &form, const QString &text, QWidget *control)
{
    form.addRow(buddyLabel(text, control), control);
}
} // namespace

CExportPictureDlg::CExportPictureDlg(CMorvaApp &app, PictureFormat format, QWidget *parent)
    : HelpedDialog(app, did::ExportPicture, parent)
{
    setObjectName("exportPictureDialog");
    const StringTable *strings = app.services().strings;
    SettingsStore &settings = *app.services().settings;
    setWindowTitle(bundleText(strings, sid::ExportPictureTitle));
    auto *form = new QFormLayout;
    if (format == PictureFormat::Pdf) {
        m_page = new CLabelledCombo(this);
        m_page->setObjectName("pageSize");
        const std::string kept = settings.value(kPageSetting).value_or(std::string());
        for (QPageSize::PageSizeId id : kPicturePageSizes) {
            m_page->addItem(QPageSize::name(id), int(id));
            // The page size is kept by its key, not its number. With nothing kept, or a key that
            // is not offered, the combo stays on its first entry, which Qt makes current when it
            // is added.
            if (QPageSize::key(id).toStdString() == kept)
                m_page->setCurrentIndex(m_page->count() - 1);
        }
        labelled(*form, bundleText(strings, sid::PicturePageSize), m_page);
    }
    if (format == PictureFormat::Png) {
        m_dpi = new QSpinBox(this);
        m_dpi->setObjectName("resolution");
        // Set before the value, because a new QSpinBox ends at 99 and would cut a larger
        // resolution.
        m_dpi->setRange(kSmallestPictureDpi, kLargestPictureDpi);
        m_dpi->setSingleStep(kPictureDpi / 2);
        m_dpi->setSuffix(" " + bundleText(strings, sid::PictureResolutionUnit));
        bool read = false;
        const int kept = QString::fromStdString(settings.value(kDpiSetting).value_or(std::string())).toInt(&read);
        // Kept text that is not a number gives the default; a number outside the range is brought
        // to its nearer end.
        m_dpi->setValue(read ? kept : kPictureDpi);
        labelled(*form, bundleText(strings, sid::PictureResolution), m_dpi);
    }
    m_cheatSheet = new QCheckBox(bundleText(strings, sid::PictureCheatSheet), this);
    m_cheatSheet->setObjectName("cheatSheet");
    // Checked unless "0" was kept, so the first export starts with the cheat sheet.
    m_cheatSheet->setChecked(settings.value(kCheatSheetSetting).value_or("1") != "0");
    form->addRow(m_cheatSheet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
}

void CExportPictureDlg::accept()
{
    SettingsStore &settings = *m_app.services().settings;
    const PictureFileOptions options = fileOptions();
    // A choice this format does not offer keeps the value stored by an earlier export.
    if (m_page)
        settings.setValue(kPageSetting, QPageSize::key(options.page).toStdString());
    if (m_dpi)
        settings.setValue(kDpiSetting, std::to_string(options.dpi));
    settings.setValue(kCheatSheetSetting, m_cheatSheet->isChecked() ? "1" : "0");
    HelpedDialog::accept();
}

PictureFileOptions CExportPictureDlg::fileOptions() const
{
    // A field without a control keeps the default PictureFileOptions gives it.
    PictureFileOptions options;
    if (m_page)
        options.page = static_cast<QPageSize::PageSizeId>(m_page->currentData().toInt());
    if (m_dpi)
        options.dpi = m_dpi->value();
    return options;
}

bool CExportPictureDlg::cheatSheet() const { return m_cheatSheet->isChecked(); }

} // namespace morva
