#pragma once
// CExportPictureDlg: File › Export Picture's choices for the file chosen:
// the page size of a PDF, the resolution of a PNG, and whether the cheat
// sheet goes with the keyboard. The choices are kept for the next export.
#include "picture/picture_files.h"
#include "view/widgets/help_dialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace morva {

class CExportPictureDlg : public HelpedDialog {
    Q_OBJECT
public:
    CExportPictureDlg(CMorvaApp &app, PictureFormat format, QWidget *parent = nullptr);
    void accept() override;

    PictureFileOptions fileOptions() const;
    bool cheatSheet() const;

    QComboBox *pageSize() const { return m_page; }
    QSpinBox *resolution() const { return m_dpi; }
    QCheckBox *cheatSheetBox() const { return m_cheatSheet; }

private:
    QComboBox *m_page = nullptr;
    QSpinBox *m_dpi = nullptr;
    QCheckBox *m_cheatSheet;
};

} // namespace morva
