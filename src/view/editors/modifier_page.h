#pragma once
// CBuildPp: the first page of the compose wizard. The user names the
// sequence's trigger: a modifier (None, Shift, Control, Mod1 to Mod5) and
// two keys, each captured by pressing it. Next waits for both keys and
// refuses a trigger another sequence already uses.
#include <QWizardPage>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morva {

class CFirstKey;
class CMorvaApp;
class CSecKey;

class CBuildPp : public QWizardPage {
    Q_OBJECT
public:
    explicit CBuildPp(CMorvaApp &app, QWidget *parent = nullptr);

    // Presets for an existing sequence, from its compose key text.
    void presetFromKeyText(const std::string &keyText);
    // The compose key text of the trigger on the page ("S1E.30").
    std::string keyText() const;

    std::string m_modifierName; // "None " ... "Mod5 "
    int m_firstScanCode = 0;
    std::string m_firstKeyName;
    int m_secondScanCode = 0;
    std::string m_secondKeyName;
    int m_modifierIndex = 0; // 0 None, 1 Shift, 2 Control, 3 to 7 Mod1 to Mod5
    std::string m_firstKeyText, m_secondKeyText;

    CFirstKey *firstKeyDialog() const { return m_firstKeyDialog; }
    CSecKey *secondKeyDialog() const { return m_secondKeyDialog; }
    QRadioButton *modifierRadio(int index) const { return m_radios[static_cast<size_t>(index)]; }
    QPushButton *firstKeyButton() const { return m_firstButton; }
    QPushButton *secondKeyButton() const { return m_secondButton; }
    QLineEdit *firstKeyField() const { return m_firstField; }
    QLineEdit *secondKeyField() const { return m_secondField; }

    void initializePage() override;
    bool isComplete() const override;
    bool validatePage() override;

    // The modifier names by radio index, with their trailing blank.
    static const std::array<const char *, 8> kModifierRadioNames;

private:
    void firstKeyCaptured();
    void secondKeyCaptured();
    void chooseModifier(int index);
    std::string capturedKeyText(const std::string &name, int scanCode) const;
    void enableTrigger(bool on);

    CMorvaApp &m_app;
    CFirstKey *m_firstKeyDialog;
    CSecKey *m_secondKeyDialog;
    std::array<QRadioButton *, 8> m_radios{};
    QLineEdit *m_firstField, *m_secondField;
    QPushButton *m_firstButton, *m_secondButton;
};

} // namespace morva
