#pragma once
// CDeadKeysDlg: Keyboard > Dead Keys. For every dead key of the keyboard,
// what it makes with each key that may follow it (deadKeyResults): one row a
// sequence, "^ then e makes ê", with the keys that type it and where the
// sequence comes from (the keyboard's own compose sequences or the
// desktop's compose table). The row's keys are marked on the keyboard
// picture while the dialog is open.
#include "view/widgets/help_dialog.h"

class QLabel;
class QTreeWidget;

namespace morva {

class CMorvaDoc;
class CMorvaView;

class CDeadKeysDlg : public HelpedDialog {
    Q_OBJECT
public:
    // locale: the desktop's compose table to read ("en_US.UTF-8").
    CDeadKeysDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, const std::string &locale, QWidget *parent = nullptr);
    ~CDeadKeysDlg() override;

    QTreeWidget *list() const { return m_list; }
    QLabel *status() const { return m_status; }

private:
    QString text(int id, const QStringList &inserts = {}) const;
    void markRow();
    CMorvaView &m_view;
    QTreeWidget *m_list;
    QLabel *m_status;
};

} // namespace morva
