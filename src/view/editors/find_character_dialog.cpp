/*
 * Runs one complete search each time Find is pressed. The typed text is reduced to a single
 * character, findCharacter returns the places that type it, and each place becomes a plain text
 * row while its scan codes collect in a set. The view receives that set once, at the end, so the
 * marks cover the keys of all rows and do not follow the current row. The destructor takes the
 * marks away again and needs the view to be still alive.
 */
#include "find_character_dialog.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "document/morva_doc.h"
#include "keymap/character_places.h"
#include "keymap/compose_export.h"
#include "keymap/dead_key_results.h"
#include "keymap/keysym_entry.h"
#include "platform/string_ids.h"
#include "view/widgets/key_words.h"
#include "picture/key_chord_words.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/local_text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace morva {

CFindCharDlg::CFindCharDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, QWidget *parent)
    : QDialog(parent), m_app(app), m_doc(doc), m_view(view)
{
    setObjectName("findCharacterDialog");
    setWindowTitle(text(sid::FindCharacterTitle));
    m_character = new QLineEdit(this);
    m_character->setObjectName("characterField");
    m_find = new QPushButton(local(app.text(sid::FindButton)), this);
    m_find->setObjectName("findButton");
    // As the default button it is pressed by Enter in the character field.
    m_find->setDefault(true);
    m_results = new QListWidget(this);
    m_results->setObjectName("foundList");
    m_status = new QLabel(this);
    m_status->setObjectName("findStatus");
    m_status->setWordWrap(true);
    auto *label = new QLabel(text(sid::FindCharacterLabel), this);
    label->setBuddy(m_character);
    m_character->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    auto *foundLabel = new QLabel(text(sid::FindCharacterFound), this);
    foundLabel->setBuddy(m_results);
    m_results->setAccessibleName(withoutMnemonic(foundLabel->text()).remove(':').trimmed());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_character, 1);
    row->addWidget(m_find);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(foundLabel);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(420, 300);

    connect(m_find, &QPushButton::clicked, this, &CFindCharDlg::find);
    // Close has the reject role, so the button box reports it as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CFindCharDlg::~CFindCharDlg() { m_view.setMarkedKeys({}); }

QString CFindCharDlg::text(int id, const QStringList &inserts) const
{
    return bundleText(m_app.services().strings, id, inserts);
}

void CFindCharDlg::find()
{
    // Old rows and message go first, so a refused text does not leave the previous result
    // standing.
    m_results->clear();
    m_status->clear();
    const QString typed = m_character->text();
    const auto character = characterOfText(typed);
    // Text that cannot be read as one character also removes the marks of the search before it.
    if (!character) {
        m_view.setMarkedKeys({});
        m_status->setText(text(sid::FindCharacterOneCharacter));
        return;
    }
    // fromUcs4 takes an array and a length, so no terminator is needed. A character above U+FFFF
    // becomes two QChars: U+1F600 gives D83D DE00.
    const char32_t one[1] = {*character};
    const QString shown = QString::fromUcs4(one, 1);
    // A set, because one key may type the character in two columns or take part in several
    // dead-key sequences.
    std::set<int> marked;
    const StringTable *strings = m_app.services().strings;
    const bool labels = viewState().labelsOnCaps;
    // Characters typed through a dead key too, as the desktop's compose
    // table and the keyboard's own sequences make them.
    const std::vector<DeadKeyResults> deadKeys = deadKeyResults(m_doc.keyboard(), composeLocale());
    // The dead-key table is built anew for each search, so it reflects the keyboard as it is now.
    // It is passed by address and lives until find returns.
    for (const CharacterPlace &place : findCharacter(m_doc, m_app.m_keysyms, *character, &deadKeys)) {
        // A compose sequence gets a row but no marks. Its index refers to the document's list as
        // it stands during this search.
        if (place.compose) {
            const auto &entry = m_doc.composeSequences()[place.composeIndex];
            m_results->addItem(text(sid::FindCharacterCompose, {sequenceWords(m_app, entry.keyText, entry.record)}));
            continue;
        }
        // Two keys take part here, the dead key and the one after it, and both are marked.
        if (place.dead) {
            m_results->addItem(text(sid::FindCharacterDeadKey, {deadKeyWay(strings, m_doc.keyboard(), place.deadKeysym, place.deadKey,
                                                                            place.following, labels, m_view.capWords())}));
            marked.insert(place.deadKey.scanCode);
            marked.insert(place.following.scanCode);
            continue;
        }
        const QString chord = keyChord(strings, m_doc.keyboard(), {place.scanCode, place.column}, labels, m_view.capWords());
        m_results->addItem(text(sid::FindCharacterKey, {chord, QString::number(place.column)}));
        marked.insert(place.scanCode);
    }
    // Also reached with an empty set, which clears the marks of an earlier search.
    m_view.setMarkedKeys(marked);
    // The message shows the character itself, not the typed text: after "U+00E9" it names é.
    if (m_results->count() == 0)
        m_status->setText(text(sid::FindCharacterNothing, {shown}));
    else
        m_results->setCurrentRow(0);
}

} // namespace morva
