#pragma once
// CBindingEditor: edits one binding (CXsym): the keysym names of its four
// columns, its modifiers and Repeat. Names are picked from the keysym
// definition table one character set at a time, by the use-selected button,
// a double click, or a drag onto a column field; Find walks all character
// sets for a name prefix. The keysym dialog and the compose wizard's keysym
// page host it; their differences are the editor's Form.
#include "binding/xsym.h"
#include "keymap/keysym_entry.h"
#include "platform/message_service.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morva {

class CMorvaApp;
class CXEdit;
class CXlist;
struct KeysymSearchState;

class CBindingEditor : public QWidget {
    Q_OBJECT
public:
    // Where the editor lives changes a few rules.
    struct Form {
        KeysymSearchState *search;
        bool limitSearchField;     // page: the field takes at most 32 characters
        bool refuseLongSearch;     // dialog: Find refuses more than 32 (message)
        bool refillOnEveryLocate;  // page: locating always refills the list
        bool disableFindAtEnd;     // page: Find is disabled after the last set
        bool smallFontOnRadios;    // dialog: the radios take the small font too
        int smallFontPixels;
        static Form keysymPage();
        static Form keysymDialog(int logicalDpiY);
    };
    static constexpr int kMaxSearch = 32;

    CBindingEditor(CMorvaApp &app, const Form &form, QWidget *parent = nullptr);

    // Shows a binding: its names, modifiers and Repeat; the first column
    // with a name becomes current and its name is located.
    void loadBinding(const CXsym &binding);
    // The binding the fields describe: None set when no modifier is.
    CXsym binding() const;
    // Its binding text, as the keyboard file stores it.
    std::string bindingText() const { return binding().bindingText(); }

    void selectDefaultCharset();
    // The keysym table was read again: the sets and their names as it has
    // them now.
    void tableReloaded();
    void locate(const QString &name);
    void chooseColumn(int column);
    void useSelected();
    void putNoSymbol();
    void find();
    // Puts a name into a column field and makes that column current (a drop).
    void dropName(int column, const QString &name);
    // Takes what was typed or pasted into a column field: a character, a
    // "U+XXXX" code or a keysym name becomes that column's keysym and the
    // column becomes current; anything else is refused with a message and
    // the field shows its keysym again. False when refused.
    bool acceptEntry(int column);
    // acceptEntry for every field whose text was edited; false when one was
    // refused. Run before the binding is taken.
    bool acceptEntries();
    // The column field (1 to 4) under a screen point, 0 for none.
    int columnFieldAt(const QPoint &globalPoint) const;

    int column() const { return m_column; }
    int charset() const { return m_charset; }
    QString columnText(int column) const;

    CXEdit *columnField(int column) const { return m_fields[static_cast<size_t>(column - 1)]; }
    // Beside each field: the character its column types, or its short name.
    QLabel *columnCharacter(int column) const { return m_characters[static_cast<size_t>(column - 1)]; }
    QRadioButton *columnRadio(int column) const { return m_radios[static_cast<size_t>(column - 1)]; }
    QCheckBox *modifierBox(int modifier) const;
    QComboBox *charsetBox() const { return m_charsetBox; }
    CXlist *keysymList() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *useSelectedButton() const { return m_useSelected; }
    QPushButton *noSymbolButton() const { return m_noSymbol; }

signals:
    // The user changed the binding (Apply becomes available).
    void edited();

private:
    void build();
    void fillCharsetBox();
    void fillList(int charset);
    // The list's row of that name becomes current and selected; none is
    // when the list has no such row.
    void showRow(const QString &name);
    void charsetBoxChanged(int index);
    void listDoubleClicked();
    void searchTextChanged();
    bool findCharacter(char32_t character);
    void setColumnText(int column, const QString &name);
    // The column's keysym: its name goes into the field.
    void setColumnKeysym(int column, const KeysymChoice &keysym);
    void showColumnCharacter(int column);
    // The keysym a loaded column holds: the table's value for a name it
    // has, else the value the binding was read with.
    KeysymChoice loadedKeysym(const std::string &name, const std::string &valueText) const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showMessage(int id, MessageIcon icon, const std::string &insert = {});

    CMorvaApp &m_app;
    Form m_form;
    int m_column = 1;
    int m_charset = -1;
    bool m_searchEdited = false;
    bool m_loading = false; // a binding is being shown: no edit of the user's
    bool m_settingText = false; // a column field shows what the editor put there
    QStringList m_workList; // the names Find walks, in the list's order
    std::array<CXEdit *, 4> m_fields{};
    // What each column holds; a field's text differs from its name only
    // while the user is typing into it.
    std::array<KeysymChoice, 4> m_keysyms{};
    std::array<QLabel *, 4> m_characters{};
    std::array<QRadioButton *, 4> m_radios{};
    std::array<QCheckBox *, kModifierCount> m_boxes{}; // by modifier index; None has none
    QComboBox *m_charsetBox = nullptr;
    CXlist *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_find = nullptr, *m_useSelected = nullptr, *m_noSymbol = nullptr;
};

} // namespace morva
