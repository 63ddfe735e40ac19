/*
 * Three small modal dialogs that take values from their caller, let the user change them and hold
 * the result in public members: a layout template, a grid step, and a keyboard's name, description
 * and lock settings. The results are written when a dialog is accepted, so after a cancel the
 * members still have the values they had before. CGridSet checks its input in accept() and stays
 * open on a bad number; CSetting instead keeps its check boxes consistent while they are being
 * changed.
 */
#include "layout_dialogs.h"

#include "view/widgets/dialog_ids.h"
#include "app/help_request.h"
#include "app/morva_app.h"
#include "keymap/template_choice.h"
#include "platform/ini_document.h"
#include "platform/string_ids.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <algorithm>

#include <QCheckBox>
#include <QScreen>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

// Layout templates ----------------------------------------------------------

QStringList CAvtempl::templateNames(const QString &directory)
{
    QStringList names;
    // The directory goes out and the names come back in the local 8-bit encoding; the list shows
    // them as QString.
    for (const std::string &name : layoutTemplateNames(directory.toLocal8Bit().toStdString()))
        names << local(name);
    return names;
}

CAvtempl::CAvtempl(CMorvaApp &app, QWidget *parent) : HelpedDialog(app, did::LayoutTemplates, parent)
{
    setWindowTitle(local(app.text(sid::TemplatesTitle)));
    auto *layout = new QVBoxLayout(this);
    // Hidden until preselect() has a reason to show, so a plain New has no gap above the list.
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    auto *label = new QLabel(local(app.text(sid::TemplatesLabel)), this);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    label->setBuddy(m_list);
    m_list->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    m_list->addItems(templateNames(QString::fromLocal8Bit(app.m_keyboardDir)));
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    // Nothing is selected yet; the selection signal connected next turns OK on, also when
    // preselect() makes the selection.
    okButton()->setEnabled(false);
    // The selected line counts, however it was selected: assistive
    // technology selects a line without making it the current one.
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { okButton()->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(this, &QDialog::accepted, this, [this] {
        const QList<QListWidgetItem *> selected = m_list->selectedItems();
        // The text goes back to the local 8-bit encoding the names were read in, so m_chosen
        // matches the template's name.
        if (!selected.isEmpty())
            m_chosen = selected.first()->text().toLocal8Bit().toStdString();
    });
}

void CAvtempl::preselect(const std::string &name, const std::string &note)
{
    const QList<QListWidgetItem *> found = m_list->findItems(local(name), Qt::MatchExactly);
    // A template that is not in the list leaves the selection and the note alone, so the note
    // never explains a choice that was not made.
    if (found.isEmpty())
        return;
    m_list->setCurrentItem(found.first());
    // The current item and the selection are separate in Qt; OK and m_chosen go by the selection,
    // so it is set explicitly.
    found.first()->setSelected(true);
    m_note->setText(local(note));
    // With an empty note the template is still selected, but the label stays hidden.
    m_note->setVisible(!note.empty());
    // A screen reader reads the note with the list it explains.
    m_list->setAccessibleDescription(local(note));
}

// Grid step -----------------------------------------------------------------

CGridSet::CGridSet(CMorvaApp &app, int gx, int gy, QWidget *parent)
    : HelpedDialog(app, did::GridStep, parent), m_xStep(gx), m_yStep(gy)
{
    setWindowTitle(local(app.text(sid::GridTitle)));
    auto *form = new QFormLayout(this);
    m_x = new QLineEdit(QString::number(gx), this);
    m_y = new QLineEdit(QString::number(gy), this);
    for (QLineEdit *e : {m_x, m_y}) {
        e->setMaxLength(2);
        // The validator is wider than the accepted range so that a number can be typed digit by
        // digit: the 1 of 12 must be allowed on the way. accept() checks the real range.
        e->setValidator(new QIntValidator(0, 99, e));
    }
    form->addRow(local(app.text(sid::GridHorizontalLabel)), m_x);
    form->addRow(local(app.text(sid::GridVerticalLabel)), m_y);
    form->addRow(m_buttons);
    m_x->setFocus();
    m_x->selectAll();
}

void CGridSet::accept()
{
    for (QLineEdit *e : {m_x, m_y}) {
        bool ok = false;
        int v = e->text().toInt(&ok);
        // Steps from 5 to 20 pass, both ends included: 4 and 21 are refused, and so is an empty
        // field, for which toInt() reports failure. The first bad field gets the focus, the
        // horizontal one before the vertical.
        if (!ok || v < 5 || v > 20) {
            MessageRequest r;
            r.stringId = sid::GridStepRange;
            r.icon = MessageIcon::Warning;
            m_app.services().messages->show(r);
            e->setFocus();
            e->selectAll();
            return;
        }
    }
    // Stored after both fields have passed, so a bad vertical step does not leave a new horizontal
    // one behind.
    m_xStep = m_x->text().toInt();
    m_yStep = m_y->text().toInt();
    QDialog::accept();
}

// Keyboard settings ---------------------------------------------------------

CSetting::CSetting(CMorvaApp &app, QWidget *parent) : HelpedDialog(app, did::KeyboardSettings, parent)
{
    setWindowTitle(local(app.text(sid::SettingsTitle)));
    auto *form = new QFormLayout(this);
    m_nameEdit = new QLineEdit(this);
    // The name is limited to 24 characters; the description has no limit set here.
    m_nameEdit->setMaxLength(24);
    m_descEdit = new QLineEdit(this);
    m_local = new QCheckBox(local(app.text(sid::LocalNumLockBox)), this);
    m_numLock = new QCheckBox(local(app.text(sid::UnlatchedNumLockBox)), this);
    m_scrollLock = new QCheckBox(local(app.text(sid::UnlatchedScrollLockBox)), this);
    m_capsLock = new QCheckBox(local(app.text(sid::UnlatchedCapsLockBox)), this);
    form->addRow(local(app.text(sid::SettingsNameLabel)), m_nameEdit);
    form->addRow(local(app.text(sid::SettingsDescriptionLabel)), m_descEdit);
    for (QCheckBox *b : {m_local, m_numLock, m_scrollLock, m_capsLock})
        form->addRow(b);
    form->addRow(m_buttons);
    // What each lock setting does, in its tool tip (and the help).
    m_local->setToolTip(local(app.text(sid::LocalNumLockTip)));
    m_numLock->setToolTip(local(app.text(sid::UnlatchedNumLockTip)));
    m_scrollLock->setToolTip(local(app.text(sid::UnlatchedScrollLockTip)));
    m_capsLock->setToolTip(local(app.text(sid::UnlatchedCapsLockTip)));
    // The rule follows the checked state, however it was set: a click, the
    // mnemonic or assistive technology's toggle.
    connect(m_local, &QCheckBox::toggled, this, [this] { applyLockRule(m_local); });
    // Scroll Lock and Caps Lock need no such connection, since they are independent of the other
    // boxes.
    connect(m_numLock, &QCheckBox::toggled, this, [this] { applyLockRule(m_numLock); });
}

void CSetting::setValues(const std::string &name, const std::string &description, bool localNumLock,
                         bool unlatchedNumLock, bool unlatchedScrollLock, bool unlatchedCapsLock)
{
    m_nameEdit->setText(QString::fromLocal8Bit(name));
    m_descEdit->setText(QString::fromLocal8Bit(description));
    // The description is read whole (a desktop layout's, in a longer
    // language): the dialog widens for it, up to two thirds of the screen.
    const QFontMetrics metrics(m_descEdit->font());
    const QScreen *screen = m_descEdit->screen() ? m_descEdit->screen() : QGuiApplication::primaryScreen();
    // On a screen 1920 pixels wide the field asks for at most 1280; without a screen the limit is
    // 640. A shorter text gets its own width and four average characters to spare.
    const int most = screen ? screen->availableGeometry().width() * 2 / 3 : 640;
    m_descEdit->setMinimumWidth(std::min(most, metrics.horizontalAdvance(m_descEdit->text()) + 4 * metrics.averageCharWidth()));
    // Quiet until the function ends, so applyLockRule() does not step in between the calls. With
    // both Num Lock settings given, it would let the later one win and clear the local one; here
    // the local one wins.
    const QSignalBlocker localQuiet(m_local), numLockQuiet(m_numLock);
    m_local->setChecked(localNumLock);
    m_numLock->setChecked(unlatchedNumLock);
    m_scrollLock->setChecked(unlatchedScrollLock);
    m_capsLock->setChecked(unlatchedCapsLock);
    // Local Num Lock and unlatched Num Lock exclude each other.
    if (m_local->isChecked()) {
        m_numLock->setChecked(false);
        m_numLock->setEnabled(false);
    } else {
        m_numLock->setEnabled(true);
        // Unlatched Num Lock alone locks the local box, the same state applyLockRule() leaves
        // after a click.
        m_local->setEnabled(!m_numLock->isChecked());
    }
}

// Checking one of the two Num Lock boxes clears and disables the other; unchecking it makes the
// other available again. Both may be off.
void CSetting::applyLockRule(QCheckBox *changed)
{
    QCheckBox *other = changed == m_local ? m_numLock : m_local;
    if (changed->isChecked()) {
        // Clearing a checked box emits toggled and runs this rule again for that box. The inner
        // call merely enables the changed box, and the outer one then disables the other, so the
        // order of these two lines does not loop.
        other->setChecked(false);
        other->setEnabled(false);
    } else {
        other->setEnabled(true);
    }
}

void CSetting::accept()
{
    // The texts are taken as typed, without trimming, in the local 8-bit encoding setValues()
    // reads.
    m_name = m_nameEdit->text().toLocal8Bit().toStdString();
    m_description = m_descEdit->text().toLocal8Bit().toStdString();
    m_localNumLock = m_local->isChecked();
    m_unlatchedNumLock = m_numLock->isChecked();
    m_unlatchedScrollLock = m_scrollLock->isChecked();
    m_unlatchedCapsLock = m_capsLock->isChecked();
    QDialog::accept();
}

} // namespace morva
