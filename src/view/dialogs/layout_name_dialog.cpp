/*
 * Asks for the name of a new layout and shows which layouts the keyboards of a directory already
 * use. The same rule, one to eight ASCII letters or digits, is applied three times: to single keys
 * in keyPressEvent(), to any edit in the validator, and to the final text in CLdirDlg::accept().
 * The constructor reads the used names from the keyboard files, and accept() compares the new name
 * with them before closing. DialogLayoutNameChooser wraps the dialog in one call that hands back a
 * name or false.
 */
#include "layout_name_dialog.h"
#include "view/widgets/mnemonic_text.h"

#include "document/main_section.h"
#include "view/widgets/dialog_ids.h"
#include "app/morva_app.h"
#include "platform/profile.h"
#include "platform/string_ids.h"
#include "view/widgets/local_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace morva {

namespace {
constexpr int kMaxLayoutNameLength = 8;

bool allowedInLayoutName(QChar c)
{
    // Compared by range because QChar's own letter test would also admit letters such as é.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Pasted and dropped text goes through the same rule as typing: characters
// other than letters and digits are left out, and the name is cut at 8.
class LayoutNameValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Repairs the text instead of rejecting it, and never returns Invalid, which would make the
    // field refuse the whole paste. "ab-cd" with the cursor at 3 becomes "abcd" with the cursor at
    // 2.
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (!allowedInLayoutName(input.at(i)))
                continue;
            kept += input.at(i);
            if (i < pos)
                ++keptBeforeCursor;
        }
        // Cut after filtering: "Layout-2024" is first "Layout2024", then "Layout20".
        kept.truncate(kMaxLayoutNameLength);
        input = kept;
        pos = std::min(keptBeforeCursor, static_cast<int>(kept.size()));
        // Intermediate lets the field be emptied while editing.
        return kept.isEmpty() ? Intermediate : Acceptable;
    }
};
} // namespace

bool isValidLayoutName(const std::string &name)
{
    if (name.empty() || name.size() > static_cast<size_t>(kMaxLayoutNameLength))
        return false;
    // A byte above 127 becomes a character outside ASCII and fails the test.
    return std::all_of(name.begin(), name.end(), [](char c) { return allowedInLayoutName(QChar::fromLatin1(c)); });
}

CLayoutNameEdit::CLayoutNameEdit(QWidget *parent) : QLineEdit(parent)
{
    // The validator cuts at 8 after leaving out what is not allowed; a
    // length limit of the field would cut pasted text before that.
    setValidator(new LayoutNameValidator(this));
}

void CLayoutNameEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Backspace, arrows and shortcuts such as Ctrl+V carry no printable text, so they reach the
    // line edit.
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (printable) {
        if (!allowedInLayoutName(text.at(0)) || text.size() != 1)
            return; // dropped
        // With a selection the key replaces text rather than adding to it, so a full field still
        // takes it.
        if (this->text().size() >= kMaxLayoutNameLength && !hasSelectedText())
            return; // full
    }
    QLineEdit::keyPressEvent(event);
}

void CGrayListBox::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    // The background is the same for every row; selection is shown by the dotted frame below
    // instead of a highlight.
    painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(QColor(192, 192, 192));
    // The row's text is "layout, tab, keyboard file", as the dialog's constructor builds it; the
    // two parts start 2 and 100 pixels from the left edge.
    const QStringList parts = index.data().toString().split('\t');
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, parts.value(0));
    if (parts.size() > 1)
        painter->drawText(option.rect.adjusted(100, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, parts.value(1));
    if (option.state & QStyle::State_Selected) {
        QPen dotted(Qt::black, 0, Qt::DotLine);
        painter->setPen(dotted);
        // drawRect() draws its right and bottom lines one pixel beyond the rectangle, so it is
        // made smaller to stay inside the row.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

CLdirDlg::CLdirDlg(CMorvaApp &app, QWidget *parent, const std::string &keyboardDirectory)
    : HelpedDialog(app, did::LayoutName, parent)
{
    setWindowTitle(local(app.text(sid::LayoutNameTitle)));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(local(app.text(sid::LayoutNameLabel)), this);
    layout->addWidget(label);
    m_edit = new CLayoutNameEdit(this);
    label->setBuddy(m_edit);
    m_edit->setAccessibleName(withoutMnemonic(label->text()).remove(':').trimmed());
    layout->addWidget(m_edit);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *listLabel = new QLabel(local(app.text(sid::LayoutsInUseLabel)), this);
    layout->addWidget(listLabel);
    m_list = new QListWidget(this);
    m_list->setAccessibleName(listLabel->text().remove(':').trimmed());
    m_list->setItemDelegate(new CGrayListBox(m_list));
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);

    // An empty argument means the application's own keyboard directory.
    const QString dir = QString::fromLocal8Bit(keyboardDirectory.empty() ? app.m_keyboardDir : keyboardDirectory);
    Profile profile;
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.endsWith(".kbf", Qt::CaseInsensitive))
            continue;
        std::string used = profile.getString((dir + "/" + file).toLocal8Bit().toStdString(), main_section::kSection, main_section::kKeyboardLayout, " ", kProfileBuffer);
        size_t dot = used.rfind('.');
        // The extension is dropped and the rest lowered, so "Plain.abc" is listed as "plain".
        if (dot != std::string::npos)
            used.resize(dot);
        used = toLowerAscii(used);
        // m_usedNames and the list grow together: index i is row i, which accept() relies on to
        // mark a row. Sorting or skipping in just one of them would mark the wrong keyboard.
        m_usedNames.push_back(used);
        m_list->addItem(QString::fromLocal8Bit(used) + "\t" + file);
    }
    okButton()->setEnabled(false);
    // An edit withdraws the last refusal: the message and the marked row go, and OK is available
    // again for any text that is not empty.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        okButton()->setEnabled(!text.isEmpty());
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        m_message->clear();
    });
    m_edit->setFocus();
}

CLdirDlg::~CLdirDlg()
{
    // Help opened from this dialog does not outlive it; the help service may be absent.
    if (m_app.services().help)
        m_app.services().help->quit();
}

QString CLdirDlg::messageText() const { return m_message->text(); }

void CLdirDlg::accept()
{
    m_newName = m_edit->text().toLocal8Bit().toStdString();
    if (!isValidLayoutName(m_newName)) {
        // Only a bare name of letters and digits becomes a file of the
        // keyboard directory, whatever way the text came in.
        okButton()->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < m_usedNames.size(); ++i) {
        // Keyboards without a layout name have an empty entry, kept for the row numbers and passed
        // over here.
        if (!m_usedNames[i].empty() && m_usedNames[i] == m_newName) {
            const StringTable *strings = m_app.services().strings;
            // Without a string table the message is the bare name.
            std::string text = strings ? strings->format(sid::LayoutNameUsed, {m_newName}) : m_newName;
            m_message->setText(QString::fromLocal8Bit(text));
            // OK stays off until the text changes, since the same name would be refused again.
            okButton()->setEnabled(false);
            m_list->setCurrentRow(static_cast<int>(i));
            return;
        }
    }
    QDialog::accept();
}

bool DialogLayoutNameChooser::chooseLayoutName(const std::string &keyboardDirectory, std::string &name)
{
    CLdirDlg dialog(m_app, QApplication::activeWindow(), keyboardDirectory);
    // A cancel leaves the caller's name untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.m_newName;
    return true;
}

} // namespace morva
