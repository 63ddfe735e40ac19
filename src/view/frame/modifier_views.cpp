#include "modifier_views.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "platform/string_ids.h"
#include "view/widgets/key_words.h"
#include "view/widgets/keysym_words.h"
#include "view/keyboard/view_state.h"
#include "view/keyboard/morva_view.h"
#include "picture/key_legends.h"
#include "view/keyboard/outline_refusal.h"

#include "picture/picture_fonts.h"
#include "view/widgets/modifier_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/mnemonic_text.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>

namespace morva {

namespace {
// Mapping mode's fields in their order on the row.
const ReadoutField kControls[7] = {FieldLabel,   FieldColumn1,   FieldColumn2, FieldColumn3,
                                   FieldColumn4, FieldModifiers, FieldKeyTitle};
const int kValueWidth = 90; // the narrowest a value column gets

QLabel *valueLabel(QWidget *parent, bool boxed)
{
    auto *l = new QLabel(parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(kValueWidth);
    if (boxed) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        l->setPalette(p);
        l->setFrameShape(QFrame::StyledPanel);
    }
    return l;
}

// A value is read out under its heading: assistive technology names the
// field by the heading and reads the value as its description.
void showValue(QLabel *field, const QString &value)
{
    field->setText(value);
    field->setAccessibleDescription(value.trimmed());
    // A value longer than the column (a key name with its scan code, in
    // French or Spanish) widens the pane rather than being cut.
    field->setMinimumWidth(std::max(kValueWidth, field->sizeHint().width()));
}
} // namespace

CModx::CModx(CMorvaApp &app, CMorvaView &view, QWidget *parent) : QWidget(parent), m_app(app), m_view(view)
{
    auto *grid = new QGridLayout(this);
    m_grid = grid;
    grid->setContentsMargins(6, 4, 6, 4);
    // The values are what the user reads: the regular weight. The light
    // weight marks the headings, which never change.
    for (int i = 0; i < 7; ++i) {
        m_fields[static_cast<size_t>(i)] = valueLabel(this, i != 0 && i != 5);
        m_fields[static_cast<size_t>(i)]->setObjectName(QString::number(kControls[i]));
        m_fields[static_cast<size_t>(i)]->setFont(pictureFont(11, QFont::Normal));
    }
    const int names[7] = {sid::ReadoutKey, sid::ReadoutColumn1, sid::ReadoutColumn1 + 1, sid::ReadoutColumn1 + 2,
                          sid::ReadoutColumn1 + 3, sid::ReadoutModifiers, sid::ReadoutScanCode};
    for (int i = 0; i < 7; ++i)
        m_fields[static_cast<size_t>(i)]->setAccessibleName(local(app.text(names[i])));
    auto heading = [this](int id) {
        auto *l = new QLabel(local(m_app.text(id)), this);
        l->setFont(pictureFont(11, QFont::ExtraLight));
        return l;
    };
    grid->addWidget(m_fields[0], 0, 0);
    grid->addWidget(m_fields[6], 1, 0);
    for (int c = 1; c <= 4; ++c) {
        grid->addWidget(heading(sid::ReadoutColumn1 + c - 1), 0, c);
        auto *cell = new QHBoxLayout;
        auto *character = new QLabel(this);
        character->setObjectName(QStringLiteral("column%1Character").arg(c));
        character->setFont(pictureFont(14, QFont::Normal));
        character->setMinimumWidth(QFontMetrics(character->font()).horizontalAdvance(QStringLiteral("MMM")));
        character->setAccessibleName(local(app.text(sid::ReadoutColumn1 + c - 1)));
        m_characters[static_cast<size_t>(c - 1)] = character;
        cell->addWidget(m_fields[static_cast<size_t>(c)], 1);
        cell->addWidget(character);
        grid->addLayout(cell, 1, c);
    }
    grid->addWidget(heading(sid::ReadoutModifiers), 0, 5);
    grid->addWidget(m_fields[5], 1, 5);
}

QLabel *CModx::fieldLabel(int control) const
{
    for (int i = 0; i < 7; ++i) {
        if (kControls[i] == control)
            return m_fields[static_cast<size_t>(i)];
    }
    return nullptr;
}

int CModx::firstColumnWidth() const { return m_grid->columnMinimumWidth(0); }

void CModx::fitFirstColumn()
{
    const QFont &font = m_fields[0]->font();
    int widest = 0;
    for (const auto &key : m_view.document().keys()) {
        const QString name = keyWord(m_app, key.m_keyName);
        for (const QString &text : {name, QString::fromLocal8Bit(key.m_keyLabel), keyWithScanCode(m_app, name, key.m_scanCode)})
            widest = std::max(widest, m_widths.width(font, text));
    }
    m_grid->setColumnMinimumWidth(0, widest + 2 * m_fields[0]->frameWidth() + 4);
}

QString CModx::field(int control) const
{
    for (int i = 0; i < 7; ++i) {
        if (kControls[i] == control)
            return m_fields[static_cast<size_t>(i)]->text();
    }
    return QString();
}

void CModx::onUpdate()
{
    ++m_updates;
    if (viewState().designMode || m_view.document().outlines().empty())
        return;
    CItemW *item = m_view.selectedItem();
    if (!item) {
        for (QLabel *l : m_fields)
            showValue(l, QString());
        for (QLabel *l : m_characters)
            l->clear();
        return;
    }
    const CKeyW *key = m_view.keyOfItem(item);
    if (!key)
        return;
    fitFirstColumn();
    const QString name = keyWord(m_app, key->m_keyName);
    showValue(m_fields[0], key->m_keyLabel.empty() ? name : QString::fromLocal8Bit(key->m_keyLabel));
    for (size_t c = 0; c < 4; ++c) {
        const std::string &keysym = key->m_binding.m_keysymName[c];
        QLabel *field = m_fields[c + 1];
        showValue(field, QString::fromLocal8Bit(keysym));
        // Read out as the character beside it shows what the column types.
        field->setAccessibleDescription(spokenKeysym(m_app, key->m_binding.m_valueText[c], keysym));
        m_characters[c]->setText(columnLegend(key->m_binding.m_valueText[c], keysym, CapWords(m_app.services().strings)));
    }
    showValue(m_fields[5], modifierWords(m_app, key->m_binding));
    showValue(m_fields[6], keyWithScanCode(m_app, name, key->m_scanCode));
}

CModcap::CModcap(CMorvaApp &app, CMorvaView &view, QWidget *parent) : QWidget(parent), m_app(app), m_view(view)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(6, 4, 6, 4);
    m_scanCode = valueLabel(this, false);
    m_keyName = valueLabel(this, false);
    m_caption = new QLineEdit(this);
    // An input: the regular weight and the style's own field colours, which
    // stand out from the grey of the pane around it.
    auto asInput = [](QWidget *input) {
        input->setFont(pictureFont(11, QFont::Normal));
        const QPalette fieldColours = QApplication::palette(input);
        QPalette palette = input->palette();
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, role, fieldColours.color(group, role));
        input->setPalette(palette);
    };
    asInput(m_caption);
    m_scanCode->setObjectName(QString::number(FieldScanCode));
    m_keyName->setObjectName(QString::number(FieldKeyName));
    m_caption->setObjectName(QString::number(FieldCaption));
    form->addRow(local(app.text(sid::ReadoutScanCode)), m_scanCode);
    form->addRow(local(app.text(sid::ReadoutKey)), m_keyName);
    m_scanCode->setAccessibleName(local(app.text(sid::ReadoutScanCode)));
    m_keyName->setAccessibleName(local(app.text(sid::ReadoutKey)));
    form->addRow(local(app.text(sid::ReadoutCaption)), m_caption);
    connect(m_caption, &QLineEdit::textEdited, this, &CModcap::captionEdited);

    // Place and size on one row, each under its own mnemonic. A value counts
    // once it is committed (Enter, leaving the field, a step of the arrows,
    // or a value set through assistive technology), not at every digit.
    auto *extentRow = new QHBoxLayout;
    const char *const objectNames[4] = {"outlineLeft", "outlineTop", "outlineWidth", "outlineHeight"};
    for (int i = 0; i < 4; ++i) {
        auto *box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(objectNames[i]));
        box->setRange(i < Width ? 0 : 1, 9999);
        box->setKeyboardTracking(false);
        asInput(box);
        const QString text = local(app.text(sid::ReadoutOutlineLeft + i));
        auto *label = new QLabel(text, this);
        label->setBuddy(box);
        box->setAccessibleName(withoutMnemonic(text));
        extentRow->addWidget(label);
        extentRow->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, [this, i](int steps) { extentTyped(Extent(i), steps); });
        // Text set while the field has no focus (assistive technology sets
        // a field's text without typing in it) is committed at once; typed
        // text waits for Enter or leaving the field.
        if (auto *edit = box->findChild<QLineEdit *>()) {
            connect(edit, &QLineEdit::textChanged, box, [this, box] {
                if (!m_refreshing && !box->hasFocus())
                    box->interpretText();
            });
        }
        m_extent[static_cast<size_t>(i)] = box;
    }
    extentRow->addStretch(1);
    form->addRow(extentRow);
    showExtent(nullptr);
}

QString CModcap::scanCodeText() const { return m_scanCode->text(); }

QString CModcap::keyNameText() const { return m_keyName->text(); }

void CModcap::clearTexts()
{
    m_refreshing = true;
    showValue(m_scanCode, " ");
    showValue(m_keyName, " ");
    m_caption->setText(" ");
    m_refreshing = false;
}

void CModcap::onUpdate()
{
    ++m_updates;
    if (!viewState().designMode)
        return;
    m_refreshing = true;
    const CRectTr *outline = m_view.selectedOutline();
    const CKeyW *key = nullptr;
    QString caption;
    if (outline && !m_view.document().outlines().empty()) {
        caption = QString::fromLocal8Bit(outline->m_caption);
        key = m_view.document().keyWithKeyIndex(outline->m_keyIndex);
    }
    showExtent(outline && !m_view.document().outlines().empty() ? outline : nullptr);
    if (key) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%#x", static_cast<unsigned>(key->m_scanCode));
        showValue(m_scanCode, hex);
        showValue(m_keyName, keyWord(m_app, key->m_keyName));
        // The view that sent the update keeps its text and its cursor.
        if (m_caption->text() != caption)
            m_caption->setText(caption);
    } else {
        showValue(m_scanCode, QString());
        showValue(m_keyName, QString());
        m_caption->clear();
    }
    m_refreshing = false;
}

// Called while refreshing: setting the values commits nothing.
void CModcap::showExtent(const CRectTr *outline)
{
    if (!outline) {
        for (QSpinBox *box : m_extent) {
            box->setEnabled(false);
            box->clear();
        }
        return;
    }
    const int gx = std::max(1, m_view.document().gridStepX()), gy = std::max(1, m_view.document().gridStepY());
    const Rect r = outline->m_rect.normalized();
    const int steps[4] = {r.left / gx, r.top / gy, r.width() / gx, r.height() / gy};
    for (int i = 0; i < 4; ++i) {
        m_extent[static_cast<size_t>(i)]->setEnabled(true);
        m_extent[static_cast<size_t>(i)]->setValue(steps[i]);
    }
}

void CModcap::extentTyped(Extent which, int steps)
{
    if (m_refreshing || !viewState().designMode)
        return;
    const CRectTr *outline = m_view.selectedOutline();
    if (!outline)
        return;
    CMorvaDoc &doc = m_view.document();
    const int gx = std::max(1, doc.gridStepX()), gy = std::max(1, doc.gridStepY());
    const int keyIndex = outline->m_keyIndex;
    Rect r = outline->m_rect.normalized();
    // Ctrl held while the value is committed allows an overlap, as it does
    // for the mouse and the arrow keys.
    const bool allowOverlap = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    CMorvaDoc::OutlineEdit result = CMorvaDoc::OutlineEdit::Done;
    switch (which) {
    case Left:
        result = doc.moveOutline(keyIndex, {steps * gx, r.top, steps * gx + r.width(), r.bottom}, false, allowOverlap);
        break;
    case Top:
        result = doc.moveOutline(keyIndex, {r.left, steps * gy, r.right, steps * gy + r.height()}, false, allowOverlap);
        break;
    case Width:
        r.right = r.left + steps * gx;
        result = doc.resizeOutline(keyIndex, r, false, allowOverlap);
        break;
    case Height:
        r.bottom = r.top + steps * gy;
        result = doc.resizeOutline(keyIndex, r, false, allowOverlap);
        break;
    }
    // Ctrl is no key to hold while typing: Ctrl+Enter commits with it.
    const QString why = result == CMorvaDoc::OutlineEdit::Overlaps ? bundleText(m_app.services().strings, sid::RefusedOverlapTyped)
                                                                   : outlineRefusalText(m_app, result);
    if (why.isEmpty()) {
        // The document's change refreshed the fields; what an earlier
        // refusal said no longer holds.
        emit statusText(QString());
        return;
    }
    // Refused: the fields show the outline as it still is.
    m_refreshing = true;
    showExtent(m_view.selectedOutline());
    m_refreshing = false;
    emit statusText(why);
}

void CModcap::captionEdited(const QString &text)
{
    if (m_refreshing || !viewState().designMode)
        return;
    const CRectTr *outline = m_view.selectedOutline();
    std::string caption = text.toLocal8Bit().toStdString();
    if (!outline || outline->m_caption == caption)
        return;
    // Typing on in this field is one step of the history.
    m_view.document().setOutlineCaption(outline->m_keyIndex, caption);
}

} // namespace morva
