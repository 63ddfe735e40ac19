/*
 * Collects a compose trigger on a wizard page: a first key, a modifier and a second key, which
 * keyText() joins into one text. The capture dialogs signal captured, and the handlers copy the
 * result into the members and fields. isComplete() looks at the two key texts, so code that
 * changes them while the page is shown must emit completeChanged(). presetFromKeyText() takes such
 * a text apart again and belongs before initializePage(), which brings the widgets in line with
 * the members.
 */
#include "modifier_page.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "compose/compose_records.h"
#include "platform/string_ids.h"
#include "view/widgets/key_words.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/key_capture_dialog.h"
#include "view/widgets/local_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

// The index here is also the radio's index and its offset from sid::NoneRadio, so the three orders
// must agree. The trailing blank is part of the name, as m_modifierName is compared with these
// strings exactly.
const std::array<const char *, 8> CBuildPp::kModifierRadioNames = {"None ", "Shift ", "Control ", "Mod1 ",
                                                              "Mod2 ", "Mod3 ", "Mod4 ", "Mod5 "};

namespace {
const QColor kKeyFieldColour(0xC0, 0xC0, 0xC0);
} // namespace

CBuildPp::CBuildPp(CMorvaApp &app, QWidget *parent) : QWizardPage(parent), m_app(app)
{
    setObjectName("modifierPage");
    setTitle(local(app.text(sid::ModifierPageTitle)));
    m_firstKeyDialog = new CFirstKey(app, this);
    m_secondKeyDialog = new CSecKey(app, this);
    m_firstKeyDialog->setWindowFlag(Qt::Dialog);
    m_secondKeyDialog->setWindowFlag(Qt::Dialog);

    auto *modifiers = new QGroupBox(local(app.text(sid::ModifierPageTitle)), this);
    auto *grid = new QGridLayout(modifiers);
    for (int i = 0; i < 8; ++i) {
        auto *radio = new QRadioButton(local(app.text(sid::NoneRadio + i)), modifiers);
        radio->setObjectName(QString::fromLatin1(kModifierRadioNames[static_cast<size_t>(i)]).trimmed() + "Radio");
        grid->addWidget(radio, i / 4, i % 4);
        m_radios[static_cast<size_t>(i)] = radio;
        // However the radio was checked: mouse, arrow key, mnemonic or the
        // toggle action of assistive technology.
        connect(radio, &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                chooseModifier(i);
        });
    }

    // field and button are references to the member pointers, which this call assigns; the
    // connections below need them set.
    auto keyRow = [this, &app](int labelId, QLineEdit *&field, QPushButton *&button, const char *name) {
        field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setObjectName(QString(name) + "Field");
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, kKeyFieldColour);
        field->setPalette(palette);
        button = new QPushButton(local(app.text(sid::CaptureButton)), this);
        // Enter on the page goes to Next, not to the capture again.
        button->setAutoDefault(false);
        button->setObjectName(QString(name) + "Button");
        auto *label = new QLabel(local(app.text(labelId)), this);
        // The field is read-only, so the label's mnemonic leads to the button, where the user can
        // act.
        label->setBuddy(button);
        field->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
        button->setAccessibleName(withoutMnemonic(button->text()) + " " + field->accessibleName());
        auto *row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(keyRow(sid::FirstKeyLabel, m_firstField, m_firstButton, "firstKey"));
    layout->addWidget(modifiers);
    layout->addLayout(keyRow(sid::SecondKeyLabel, m_secondField, m_secondButton, "secondKey"));
    layout->addStretch(1);

    connect(m_firstButton, &QPushButton::clicked, m_firstKeyDialog, &CKeyCaptureDlg::openCapture);
    connect(m_secondButton, &QPushButton::clicked, m_secondKeyDialog, &CKeyCaptureDlg::openCapture);
    connect(m_firstKeyDialog, &CKeyCaptureDlg::captured, this, &CBuildPp::firstKeyCaptured);
    connect(m_secondKeyDialog, &CKeyCaptureDlg::captured, this, &CBuildPp::secondKeyCaptured);
}

std::string CBuildPp::capturedKeyText(const std::string &name, int scanCode) const
{
    return localBytes(keyWithScanCode(m_app, keyWord(m_app, name), scanCode));
}

// The modifier and the second key can be chosen only once there is a first key.
void CBuildPp::enableTrigger(bool on)
{
    for (QRadioButton *radio : m_radios)
        radio->setEnabled(on);
    m_secondButton->setEnabled(on);
}

void CBuildPp::chooseModifier(int index)
{
    m_modifierIndex = index;
    m_modifierName = kModifierRadioNames[static_cast<size_t>(index)];
}

void CBuildPp::firstKeyCaptured()
{
    // Starts from no key, so a capture that ends with m_open false forgets the earlier key and
    // does not keep it.
    m_firstScanCode = 0;
    m_firstKeyName.clear();
    if (m_firstKeyDialog->m_open) {
        m_firstScanCode = m_firstKeyDialog->m_scanCode;
        m_firstKeyName = m_firstKeyDialog->m_keyName;
    }
    if (!m_firstKeyName.empty() || m_firstScanCode != 0) {
        enableTrigger(true);
        // Restores the earlier choice. If the radio was unchecked, its toggled signal calls
        // chooseModifier(), which sets the name too.
        m_radios[static_cast<size_t>(m_modifierIndex)]->setChecked(true);
    }
    m_firstKeyText = capturedKeyText(m_firstKeyName, m_firstScanCode);
    m_firstField->setText(local(m_firstKeyText));
    emit completeChanged();
}

void CBuildPp::secondKeyCaptured()
{
    m_secondScanCode = 0;
    m_secondKeyName.clear();
    if (m_secondKeyDialog->m_open) {
        m_secondScanCode = m_secondKeyDialog->m_scanCode;
        m_secondKeyName = m_secondKeyDialog->m_keyName;
    }
    m_secondKeyText = capturedKeyText(m_secondKeyName, m_secondScanCode);
    m_secondField->setText(local(m_secondKeyText));
    emit completeChanged();
}

void CBuildPp::initializePage()
{
    m_firstField->setText(local(m_firstKeyText));
    m_secondField->setText(local(m_secondKeyText));
    enableTrigger(!m_firstKeyText.empty());
    // Nothing preset and nothing captured: start with None. A preset leaves a non-empty modifier
    // name and so skips this.
    if (m_modifierName.empty() && m_firstKeyText.empty()) {
        chooseModifier(0);
        m_radios[0]->setChecked(true);
        return;
    }
    // The name decides and the index follows it; a name that matches no radio leaves the index as
    // it was.
    for (size_t i = 0; i < kModifierRadioNames.size(); ++i) {
        if (m_modifierName == kModifierRadioNames[i])
            m_modifierIndex = static_cast<int>(i);
    }
    if (!m_firstKeyText.empty())
        m_radios[static_cast<size_t>(m_modifierIndex)]->setChecked(true);
}

bool CBuildPp::isComplete() const { return !m_firstKeyText.empty() && !m_secondKeyText.empty(); }

bool CBuildPp::validatePage()
{
    auto *sheet = qobject_cast<CPropSh *>(wizard());
    // In any other wizard the cast gives null and the check is skipped. Returning false keeps the
    // user on this page.
    if (sheet && sheet->IsTriggerUsed()) {
        MessageRequest r = messageById(sid::ComposeTriggerUsed, MessageIcon::Error);
        r.caption = m_app.text(sid::ComposeSequenceCaption);
        m_app.services().messages->show(r);
        return false;
    }
    return true;
}

std::string CBuildPp::keyText() const { return composeKeyText(m_modifierName, m_firstScanCode, m_secondScanCode); }

// Reads one modifier letter, then the first scan code in hexadecimal, a dot and the second: after
// the letter, "1E.30" gives 0x1E and 0x30. Without a dot both codes are empty and the key members
// keep their values.
void CBuildPp::presetFromKeyText(const std::string &keyText)
{
    // A blank and not an empty string, because initializePage() takes an empty name for a page
    // without preset.
    m_modifierName = " ";
    m_modifierIndex = 0;
    if (!keyText.empty()) {
        int modifier = sequenceModifierOfLetter(keyText[0]);
        if (modifier >= 0) {
            m_modifierName = morva::kModifierNames[static_cast<size_t>(modifier)].member;
            for (size_t i = 0; i < kModifierRadioNames.size(); ++i) {
                if (m_modifierName == kModifierRadioNames[i])
                    m_modifierIndex = static_cast<int>(i);
            }
        }
    }
    std::string first, second;
    // The search starts behind the modifier letter, so substr(1, dot - 1) cannot get a negative
    // length.
    size_t dot = keyText.find('.', 1);
    if (dot != std::string::npos) {
        first = keyText.substr(1, dot - 1);
        second = keyText.substr(dot + 1);
    }
    auto preset = [this](const std::string &code, int &scanCode, std::string &name, std::string &text) {
        if (code.empty())
            return;
        scanCode = static_cast<int>(parseHex(code));
        // The name is looked up by the low nine bits, so 0x21E finds the name of 0x1E, while
        // scanCode keeps the full value.
        name = m_app.services().keyNames->keyName(scanCode & 0x1FF);
        if (name.empty())
            name = " ";
        text = capturedKeyText(name, scanCode);
    };
    preset(first, m_firstScanCode, m_firstKeyName, m_firstKeyText);
    preset(second, m_secondScanCode, m_secondKeyName, m_secondKeyText);
}

} // namespace morva
