#include "compose_dialog.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "platform/string_ids.h"
#include "view/editors/binding_editor.h"
#include "view/editors/compose_wizard.h"
#include "view/editors/keysym_page.h"
#include "keymap/keysym_names.h"
#include "view/editors/keysym_search.h"
#include "view/editors/modifier_page.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/list_dialog_layout.h"
#include "view/widgets/local_text.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace morva {

namespace {

// The caption of the wizard when it edits a sequence.
// Where a line keeps the characters its sequence produces.
constexpr int kCharactersRole = Qt::UserRole + 1;

// Draws a line's display text, then the characters its sequence produces.
class SequenceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QString characters = index.data(kCharactersRole).toString();
        if (!characters.isEmpty())
            size.rwidth() += option.fontMetrics.horizontalAdvance("    " + characters);
        return size;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        QString characters = index.data(kCharactersRole).toString();
        if (characters.isEmpty())
            return;
        int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
        QRect area = option.rect.adjusted(textWidth + option.fontMetrics.horizontalAdvance("    "), 0, 0, 0);
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, characters);
        painter->restore();
    }
};
} // namespace

CCompDlg::CCompDlg(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent) : QDialog(parent), m_app(app), m_doc(doc)
{
    setObjectName("composeDialog");
    setWindowTitle(local(app.text(sid::ComposeDialogTitle)));
    runWizard = [](CPropSh &wizard) { return wizard.exec(); };
    m_list = new QListWidget(this);
    m_list->setObjectName("composeList");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setItemDelegate(new SequenceDelegate(m_list));
    ListDialogButtons b = layOutListDialog(*this, m_list, local(app.text(sid::ComposeListLabel)),
                                           local(app.text(sid::AddButton)), local(app.text(sid::ModifyButton)),
                                           local(app.text(sid::DeleteButton)));
    m_add = b.add;
    m_modify = b.modify;
    m_delete = b.remove;
    m_help = b.help;
    resize(640, 360);

    connect(m_add, &QPushButton::clicked, this, &CCompDlg::add);
    connect(m_modify, &QPushButton::clicked, this, &CCompDlg::modify);
    connect(m_delete, &QPushButton::clicked, this, &CCompDlg::remove);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CCompDlg::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CCompDlg::modify);
    connect(m_help, &QPushButton::clicked, this, [this] { m_app.WinHelp(kDialogHelpBase + did::ComposeDialog); });

    fillList(false);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
}

std::string CCompDlg::sequenceCharacters(size_t index) const
{
    std::string out;
    try {
        CXsym binding(m_doc.m_compose[index].valueText);
        for (size_t c = 0; c < binding.m_keysymName.size(); ++c) {
            // The table's value for its names, else the value the file gives.
            const CSymbDefinition *d = m_app.m_keysyms.find(binding.m_keysymName[c]);
            const QString glyph = keysymGlyph(d ? d->m_value : keysymValue(binding.m_valueText[c]));
            if (!glyph.isEmpty())
                out += glyph.toLocal8Bit().toStdString() + " ";
        }
    } catch (const BindingTextError &) {
    }
    return out;
}

void CCompDlg::fillList(bool refill)
{
    m_list->clear();
    for (size_t i = 0; i < m_doc.m_compose.size(); ++i) {
        auto *item = new QListWidgetItem(local(m_doc.m_compose[i].record.m_displayText), m_list);
        item->setData(kCharactersRole, local(sequenceCharacters(i)).trimmed());
    }
    if (refill && m_list->count() > 0)
        m_list->setCurrentRow(m_list->count() - 1);
}

void CCompDlg::selectionChanged()
{
    bool selected = !m_list->selectedItems().isEmpty();
    m_modify->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void CCompDlg::add()
{
    CPropSh wizard(m_app, m_doc.m_compose, local(m_app.text(sid::ComposeSequenceCaption)), this);
    wizard.m_isNew = true;
    if (runWizard(wizard) == QDialog::Accepted) {
        wizard.m_keysymPage->CommitBinding();
        m_doc.addComposeSequence(wizard.m_modifierPage->keyText(), wizard.m_keysymPage->m_bindingText);
        fillList(true);
    }
    selectionChanged();
}

void CCompDlg::modify()
{
    int s = m_list->currentRow();
    if (s < 0 || !m_list->currentItem()->isSelected())
        return;
    const ComposeList::Entry entry = m_doc.m_compose[static_cast<size_t>(s)];
    CPropSh wizard(m_app, m_doc.m_compose, local(m_app.text(sid::ComposeSequenceCaption)), this);
    wizard.m_isNew = false;
    wizard.m_editIndex = s;
    wizard.m_modifierPage->presetFromKeyText(entry.keyText);
    try {
        wizard.m_keysymPage->m_binding = CXsym(entry.valueText);
    } catch (const BindingTextError &) {
        // Edited from the default binding; the text is replaced only on Finish.
    }
    if (runWizard(wizard) == QDialog::Accepted) {
        wizard.m_keysymPage->CommitBinding();
        m_doc.replaceComposeSequence(static_cast<size_t>(s), wizard.m_modifierPage->keyText(),
                                     wizard.m_keysymPage->m_bindingText);
        fillList(true);
    }
    m_list->setCurrentRow(s);
}

void CCompDlg::remove()
{
    MessageRequest ask = messageById(sid::DeleteComposeSequence, MessageIcon::Question, {}, MessageButtons::YesNo);
    ask.caption = m_app.text(sid::ComposeSequenceCaption);
    if (m_app.services().messages->show(ask) != MessageAnswer::Yes)
        return;
    int s = m_list->currentRow();
    if (s >= 0 && m_list->currentItem()->isSelected()) {
        m_doc.deleteComposeSequence(static_cast<size_t>(s));
        delete m_list->takeItem(s);
    }
    m_list->clearSelection();
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    m_add->setFocus();
}

} // namespace morva
