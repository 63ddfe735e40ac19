#pragma once
// The small modal dialogs of the layout: layout templates (New), grid step
// and keyboard settings.
#include "view/widgets/help_dialog.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace morva {

class CMorvaApp;

class CAvtempl : public HelpedDialog {
    Q_OBJECT
public:
    CAvtempl(CMorvaApp &app, QWidget *parent = nullptr);
    QListWidget *templateList() const { return m_list; }
    // Selects the template of that name, saying why in a note above the
    // list (the layout a desktop layout needs).
    void preselect(const std::string &name, const std::string &note);
    QLabel *note() const { return m_note; }
    std::string m_chosen;

    // Layout files of the directory as the list shows them: base name, lower case.
    static QStringList templateNames(const QString &directory);

private:
    QListWidget *m_list;
    QLabel *m_note;
};

class CGridSet : public HelpedDialog {
    Q_OBJECT
public:
    CGridSet(CMorvaApp &app, int gx, int gy, QWidget *parent = nullptr);
    void accept() override;
    QLineEdit *xEdit() const { return m_x; }
    QLineEdit *yEdit() const { return m_y; }
    int m_xStep, m_yStep;

private:
    QLineEdit *m_x, *m_y;
};

class CSetting : public HelpedDialog {
    Q_OBJECT
public:
    CSetting(CMorvaApp &app, QWidget *parent = nullptr);
    // Fields before showing; read back after OK.
    void setValues(const std::string &name, const std::string &description, bool localNumLock, bool unlatchedNumLock,
                   bool unlatchedScrollLock, bool unlatchedCapsLock);
    void accept() override;
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *descriptionEdit() const { return m_descEdit; }
    QCheckBox *localNumLockBox() const { return m_local; }
    QCheckBox *unlatchedNumLockBox() const { return m_numLock; }
    QCheckBox *unlatchedScrollLockBox() const { return m_scrollLock; }
    QCheckBox *unlatchedCapsLockBox() const { return m_capsLock; }

    std::string m_name, m_description;
    bool m_localNumLock = false, m_unlatchedNumLock = false, m_unlatchedScrollLock = false, m_unlatchedCapsLock = false;

private:
    void applyLockRule(QCheckBox *changed);
    QLineEdit *m_nameEdit, *m_descEdit;
    QCheckBox *m_local, *m_numLock, *m_scrollLock, *m_capsLock;
};

} // namespace morva
