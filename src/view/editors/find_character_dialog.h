#pragma once
// CFindCharDlg: Keyboard > Find Character. The user types or pastes a
// character (or "U+XXXX"); every key column and compose sequence that types
// it is listed ("AltGr+Q (column 3)"), and the keys are marked on the
// keyboard picture while the dialog is open.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morva {

class CMorvaApp;
class CMorvaDoc;
class CMorvaView;

class CFindCharDlg : public QDialog {
    Q_OBJECT
public:
    CFindCharDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, QWidget *parent = nullptr);
    ~CFindCharDlg() override;

    void find();
    QLineEdit *characterField() const { return m_character; }
    QPushButton *findButton() const { return m_find; }
    QListWidget *results() const { return m_results; }
    QLabel *status() const { return m_status; }

private:
    QString text(int id, const QStringList &inserts = {}) const;
    CMorvaApp &m_app;
    CMorvaDoc &m_doc;
    CMorvaView &m_view;
    QLineEdit *m_character;
    QPushButton *m_find;
    QListWidget *m_results;
    QLabel *m_status;
};

} // namespace morva
