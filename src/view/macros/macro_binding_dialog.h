#pragma once
// CRecordKey: chooses the three parts of one macro binding: a macro (typed,
// or picked in the macro chooser), the modifier held and a key of the
// keyboard. OK builds the binding key text ("S1E") and display text
// ("Shift [A]") and refuses a key text another binding already has.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace morva {

class CMorvaApp;
class CMorvaDoc;
class MacroChooserRecord;

class CRecordKey : public QDialog {
    Q_OBJECT
public:
    CRecordKey(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent = nullptr);

    // Settings, before the dialog is shown.
    int m_editIndex = -1;
    std::string m_presetText; // the summary text of the edited binding; after OK the display text
    std::string m_macroName;
    // Results of OK.
    std::string m_modifierLetter, m_modifierName, m_scanCodeText, m_bindingKeyText;
    // The key of the binding as the list names it.
    std::string m_keyName;

    // The macro chooser: fills the record's name and result.
    std::function<void(MacroChooserRecord &)> chooseMacro;

    // Sets the controls up from the settings (the dialog's initialisation).
    void initialize();
    void choose();
    void accept() override;

    QRadioButton *modifierRadio(int index) const { return m_radios[static_cast<size_t>(index)]; }
    QListWidget *keyList() const { return m_keys; }
    QLineEdit *macroField() const { return m_macro; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *helpButton() const { return m_help; }

    static constexpr const char kModifierLetters[] = "NSC12345";

private:
    void enableBinding(bool on);
    void updateOk();
    void presetFromText();

    CMorvaApp &m_app;
    CMorvaDoc &m_doc;
    std::array<QRadioButton *, 8> m_radios{};
    QGroupBox *m_modifierGroup;
    QLabel *m_keyLabel;
    QListWidget *m_keys;
    QLineEdit *m_macro;
    QPushButton *m_choose, *m_ok, *m_help;
};

} // namespace morva
