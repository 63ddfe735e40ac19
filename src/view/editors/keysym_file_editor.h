#pragma once
// CKeysymFileEditor: the keysym editor. It edits the keysym definition file
// of the keyboard directory: its character sets, and in each the keysyms
// with name, value and the character each types. Names and values come
// from libxkbcommon, so that they agree; Save writes the file in one
// transaction, keeping every line it did not change.
#include "app/keysym_file.h"

#include <QDialog>

#include <string>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace morva {

class CMorvaApp;

class CKeysymFileEditor : public QDialog {
    Q_OBJECT
public:
    CKeysymFileEditor(CMorvaApp &app, std::string path, QWidget *parent = nullptr);

    // Reads the file; a file that exists but cannot be read is reported
    // and gives false. A missing file starts empty.
    bool load();
    // Whether the last accept wrote the file.
    bool saved() const { return m_saved; }
    const KeysymFile &file() const { return m_file; }

    // What the buttons do, for the keyboard and for tests alike.
    bool addKeysym();
    bool removeKeysym();
    bool moveKeysym();
    bool addSet();
    bool renameSet();
    bool removeSet();
    bool save();

    QListWidget *setList() const { return m_sets; }
    QLineEdit *setNameField() const { return m_setName; }
    QTreeWidget *keysymTable() const { return m_keysyms; }
    QLineEdit *newKeysymField() const { return m_newKeysym; }
    QComboBox *moveTargetBox() const { return m_moveTarget; }
    QPushButton *saveButton() const;

    // The keysym that text names: a name, one character, or "U+" and hex
    // digits; false when none does.
    static bool resolve(const QString &text, std::string &name, uint32_t &value);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillSets(int current);
    void fillKeysyms();
    int currentSet() const;
    std::string currentKeysym() const;
    void selectKeysym(const std::string &name);
    // Shows the refusal's message; false when there was one.
    bool accepted(KeysymEditRefusal refusal, const std::string &keysym, const std::string &valueText);
    void changed();
    std::string text(int id) const;

    CMorvaApp &m_app;
    std::string m_path;
    KeysymFile m_file;
    bool m_modified = false;
    bool m_saved = false;
    QListWidget *m_sets;
    QLineEdit *m_setName;
    QTreeWidget *m_keysyms;
    QLineEdit *m_newKeysym;
    QComboBox *m_moveTarget;
    QDialogButtonBox *m_buttons;
};

} // namespace morva
