#pragma once
// CPrintPreviewDlg: File › Print's preview of the pages on the printer, drawn
// by Qt's QPrintPreviewWidget, with ordinary controls that the keyboard and
// assistive technology reach: the page size, the orientation, the zoom, the
// page shown, and Print, which asks Qt's print dialog and prints the pages it
// asks for. Every control acts on its state, however it was set. The page
// size and orientation printed are kept for the next Print.
#include "view/widgets/help_dialog.h"

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QRadioButton;
class QSpinBox;

namespace morva {

class CPrintPreviewDlg : public HelpedDialog {
    Q_OBJECT
public:
    // The printer takes the kept page size and orientation (landscape at
    // first); paint draws the pages on it, or on the preview in its place.
    CPrintPreviewDlg(CMorvaApp &app, QPrinter &printer, std::function<void(QPrinter &)> paint,
                     QWidget *parent = nullptr);

    // Runs the print dialog (exec; the window's execDialog, which tests
    // answer).
    std::function<int(QDialog &)> runDialog;

    QPrinter &printer() const { return m_printer; }
    QPrintPreviewWidget *preview() const { return m_preview; }
    QComboBox *pageSize() const { return m_pageSize; }
    QRadioButton *portrait() const { return m_portrait; }
    QRadioButton *landscape() const { return m_landscape; }
    QComboBox *zoom() const { return m_zoom; }
    QSpinBox *page() const { return m_page; }
    QPushButton *printButton() const { return m_print; }

private:
    // The print dialog, then the pages it asks for; the preview closes once
    // they are printed. Queued after Print, so that its click or accessible
    // action returns before the print dialog runs.
    void print();
    void zoomChosen(int index);
    // The page shown and the number of pages, after the preview changed.
    void pagesChanged();
    QString text(int id, const QStringList &inserts = {}) const;

    QPrinter &m_printer;
    QPrintPreviewWidget *m_preview;
    QComboBox *m_pageSize;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
    QComboBox *m_zoom;
    QSpinBox *m_page;
    QLabel *m_pageCount;
    QPushButton *m_print;
};

} // namespace morva
