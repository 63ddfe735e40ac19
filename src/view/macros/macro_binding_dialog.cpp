#include "macro_binding_dialog.h"
#include "view/widgets/mnemonic_text.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "macros/macro_chooser_record.h"
#include "macros/macro_descr.h"
#include "platform/string_ids.h"
#include "view/widgets/dialog_ids.h"
#include "view/macros/macro_key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/modifier_words.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morva {

namespace {

// Where a key line keeps the key's name as the binding records it.
constexpr int kKeyNameRole = Qt::UserRole + 1;

// The key list's fixed-pitch font, sized by the screen's resolution.
QFont keyListFont(const QFont &base, int logicalDpiY)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Courier New"));
    // The style hint lets Qt pick another typewriter font where Courier New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // The steps are coarse: 96 dpi gives 16 pixels, 110 gives 18, and 120 or more gives 24.
    font.setPixelSize(logicalDpiY <= 96 ? 16 : logicalDpiY < 120 ? 18 : 24);
    return font;
}
} // namespace

CRecordKey::CRecordKey(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent) : QDialog(parent), m_app(app), m_doc(doc)
{
    setObjectName("macroBindingDialog");
    setWindowTitle(local(app.text(sid::MacroBindingCaption)));
    m_macro = new QLineEdit(this);
    m_macro->setObjectName("macroField");
    // The macro comes from the chooser (Choose...); typing here chose nothing.
    // It looks so too: the window's colour behind the text, not a field's.
    m_macro->setReadOnly(true);
    QPalette readOnly = m_macro->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        readOnly.setColor(group, QPalette::Base, readOnly.color(group, QPalette::Window));
    m_macro->setPalette(readOnly);
    m_choose = new QPushButton(local(app.text(sid::ChooseMacroButton)), this);
    m_choose->setObjectName("chooseButton");
    auto *macroLabel = new QLabel(local(app.text(sid::MacroLabel)), this);
    macroLabel->setBuddy(m_macro);
    m_macro->setAccessibleName(withoutMnemonic(macroLabel->text()).remove(':').trimmed());

    m_modifierGroup = new QGroupBox(local(app.text(sid::ModifierColumn)), this);
    auto *grid = new QGridLayout(m_modifierGroup);
    for (int i = 0; i < 8; ++i) {
        auto *radio = new QRadioButton(local(app.text(sid::NoneRadio + i)), m_modifierGroup);
        radio->setObjectName(QStringLiteral("modifier%1Radio").arg(kModifierLetters[i]));
        grid->addWidget(radio, i / 4, i % 4);
        m_radios[static_cast<size_t>(i)] = radio;
        connect(radio, &QRadioButton::toggled, this, &CRecordKey::updateOk);
    }
    m_keys = new QListWidget(this);
    m_keys->setObjectName("keyList");
    m_keys->setFont(keyListFont(font(), logicalDpiY()));
    m_keyLabel = new QLabel(local(app.text(sid::KeyLabel)), this);
    m_keyLabel->setBuddy(m_keys);
    m_keys->setAccessibleName(withoutMnemonic(m_keyLabel->text()).remove(':').trimmed());

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_help = buttons->button(QDialogButtonBox::Help);

    auto *macroRow = new QHBoxLayout;
    macroRow->addWidget(macroLabel);
    macroRow->addWidget(m_macro, 1);
    macroRow->addWidget(m_choose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(macroRow);
    layout->addWidget(m_modifierGroup);
    layout->addWidget(m_keyLabel);
    layout->addWidget(m_keys, 1);
    layout->addWidget(buttons);
    resize(420, 420);

    connect(m_choose, &QPushButton::clicked, this, &CRecordKey::choose);
    connect(m_keys, &QListWidget::itemSelectionChanged, this, &CRecordKey::updateOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRecordKey::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { m_app.WinHelp(kDialogHelpBase + did::MacroBindingDialog); });
}

// Enabling the list sends no selection signal, so a caller must follow this with updateOk() or set
// the OK button itself.
void CRecordKey::enableBinding(bool on)
{
    m_modifierGroup->setEnabled(on);
    m_keyLabel->setEnabled(on);
    m_keys->setEnabled(on);
}

// For a new binding the key list is disabled until a macro has been chosen, so testing the list
// also keeps OK off while there is no macro.
void CRecordKey::updateOk() { m_ok->setEnabled(!m_keys->selectedItems().isEmpty() && m_keys->isEnabled()); }

void CRecordKey::initialize()
{
    // Each line knows its key's scan code: two keys may share a name, and
    // then the line shows the scan code beside it.
    m_keys->clear();
    // The line shows the key in the interface's words and keeps the name
    // the binding is recorded with.
    const std::vector<std::string> names = m_doc.macroKeyNames();
    const QStringList words = macroKeyWords(m_app, m_doc);
    for (size_t i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(words[static_cast<qsizetype>(i)], m_keys);
        item->setData(Qt::UserRole, m_doc.keys()[i].m_scanCode);
        item->setData(kKeyNameRole, local(names[i]));
    }
    if (!m_presetText.empty()) {
        m_macro->setText(local(m_macroName));
        if (!m_macro->text().isEmpty())
            enableBinding(true);
        presetFromText();
        updateOk();
    } else {
        m_radios[0]->setChecked(true);
        enableBinding(false);
        m_ok->setEnabled(false);
    }
    m_modifierLetter.clear();
    m_modifierName.clear();
    m_scanCodeText.clear();
    m_bindingKeyText.clear();
    m_presetText.clear();
}

// Checks the radio and selects the key line that the summary text names. In "Shift [A] = Sig" the
// "[" is at 6 and the "]" at 8, so the modifier is the first 5 characters, without the blank, and
// the key is the 1 character between the brackets.
void CRecordKey::presetFromText()
{
    // "Shift [A] = Sig", possibly lower-cased by the macro dialog.
    size_t open = m_presetText.find('[');
    std::string modifier = open == std::string::npos || open == 0 ? std::string() : m_presetText.substr(0, open - 1);
    for (int i = 0; i < 8; ++i) {
        int m = sequenceModifierOfLetter(kModifierLetters[i]);
        QString name = QString::fromLatin1(kModifierNames[static_cast<size_t>(m)].name);
        if (local(modifier) == name || local(modifier) == name.toLower())
            m_radios[static_cast<size_t>(i)]->setChecked(true);
    }
    // Without a proper pair of brackets the key is empty. Every line begins with an empty string,
    // so all lines then count as matches.
    size_t close = m_presetText.find(']');
    QString key = open == std::string::npos || close == std::string::npos || close < open
                      ? QString()
                      : local(m_presetText.substr(open + 1, close - open - 1));
    // The first line that begins with the key's name; of several, the one
    // of the edited binding's own key (two keys may share a name).
    const int ownScanCode = m_editIndex >= 0 && static_cast<size_t>(m_editIndex) < m_doc.macroBindings().size()
                                ? macroBindingScanCode(m_doc.macroBindings()[static_cast<size_t>(m_editIndex)].keyText)
                                : -1;
    int row = -1;
    for (int i = 0; i < m_keys->count(); ++i) {
        // A prefix match is loose: "a" fits a line "A" but also one named "Alt". The first match
        // is therefore only provisional, and a later line replaces it if it also has the edited
        // binding's scan code.
        if (!m_keys->item(i)->data(kKeyNameRole).toString().startsWith(key, Qt::CaseInsensitive))
            continue;
        if (row < 0)
            row = i;
        if (m_keys->item(i)->data(Qt::UserRole).toInt() == ownScanCode) {
            row = i;
            break;
        }
    }
    // With no match the first line is selected, so a filled list does not come up without a
    // selection.
    row = std::max(row, 0);
    if (m_keys->count() > 0)
        m_keys->setCurrentRow(row);
}

void CRecordKey::choose()
{
    MacroChooserRecord record(m_app.text(sid::MacroBindingCaption), m_doc.keyboardPath(),
                              m_macro->text().toLocal8Bit().toStdString());
    // With no hook set, or when the chooser is cancelled, the record's result is not 1 and the
    // dialog stays as it was.
    if (chooseMacro)
        chooseMacro(record);
    if (record.result() != 1)
        return;
    m_macro->setText(local(record.macroName()));
    enableBinding(true);
    // The macro field sends no signal that updateOk() listens to, so it is called here, after the
    // list has been enabled.
    updateOk();
}

// Reads the controls into the result strings first and checks them afterwards. A refused OK leaves
// the dialog open with the strings already overwritten, so they count only once the dialog has
// been accepted.
void CRecordKey::accept()
{
    m_modifierLetter.clear();
    // Radio buttons in one group box exclude each other, so the first checked one is the only one.
    for (int i = 0; i < 8; ++i) {
        if (m_radios[static_cast<size_t>(i)]->isChecked()) {
            m_modifierLetter = std::string(1, kModifierLetters[i]);
            break;
        }
    }
    // The selected line, which assistive technology may select without
    // making it the current one.
    const QList<QListWidgetItem *> chosen = m_keys->selectedItems();
    QListWidgetItem *selected = chosen.isEmpty() ? nullptr : chosen.first();
    m_keyName = selected ? localBytes(selected->data(kKeyNameRole).toString()) : std::string();
    m_scanCodeText.clear();
    if (!m_keyName.empty()) {
        // The line's own key, not the first key of that name.
        const int scanCode = selected->data(Qt::UserRole).toInt();
        if (scanCode != 0)
            m_scanCodeText = scanCodeText(scanCode);
    }
    // The letter S and the scan code text 1E give "S1E". No modifier has a letter too, so the same
    // key alone gives "N1E".
    m_bindingKeyText = m_modifierLetter + m_scanCodeText;
    int modifier = m_modifierLetter.empty() ? -1 : sequenceModifierOfLetter(m_modifierLetter[0]);
    m_modifierName = modifier >= 0 ? kModifierNames[static_cast<size_t>(modifier)].name : "";
    m_presetText = m_modifierName + " [" + m_keyName + "]";
    m_macroName = m_macro->text().toLocal8Bit().toStdString();
    // A typed name ending in "*" would read back without it.
    if (!m_macroName.empty() && m_macroName.back() == '*') {
        m_app.services().messages->show(messageById(sid::BadMacroName, MessageIcon::Error));
        return;
    }
    // The edited binding is skipped so that it can keep its own key. For a new binding m_editIndex
    // is -1, which equals no index, and all bindings are compared. CMacroDialog finds the binding
    // of a row by this text, so it has to stay unique.
    for (size_t i = 0; i < m_doc.macroBindings().size(); ++i) {
        if (static_cast<int>(i) != m_editIndex && m_doc.macroBindings()[i].keyText == m_bindingKeyText) {
            // The question names the key in the interface's words.
            const QString shown = modifierWord(m_app, modifier >= 0 ? modifier : ModNone) + " ["
                                  + (selected ? selected->text() : QString()) + "]";
            m_app.services().messages->show(messageById(sid::KeyAlreadyHasMacro, MessageIcon::Error, {localBytes(shown)}));
            return;
        }
    }
    QDialog::accept();
}

} // namespace morva
