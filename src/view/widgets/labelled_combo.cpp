#include "labelled_combo.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QItemSelectionModel>

namespace morva {

namespace {

class LabelledComboAccessible : public QAccessibleWidget {
public:
    explicit LabelledComboAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !combo()->accessibleName().isEmpty())
            return combo()->accessibleName();
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The list, open or not, is the one child: its entries are read and
    // chosen there.
    int childCount() const override { return combo()->view() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && combo()->view() ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && combo()->view() && child->object() == combo()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
};

QAccessibleInterface *labelledComboFactory(const QString &className, QObject *object)
{
    // The class name includes the namespace, so renaming either means changing this string. Null
    // leaves the object to Qt's other factories.
    if (className == QLatin1String("morva::CLabelledCombo") && object && object->isWidgetType())
        return new LabelledComboAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

CLabelledCombo::CLabelledCombo(QWidget *parent) : QComboBox(parent)
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(labelledComboFactory);
        installed = true;
    }
    // A new choice is a new value for a screen reader, which reads it as the
    // list's selected entry: the list keeps the choice selected while it is
    // closed (Qt selects it only when the list opens).
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0 && view() && view()->selectionModel() && !view()->isVisible())
            view()->selectionModel()->select(model()->index(row, modelColumn(), rootModelIndex()),
                                             QItemSelectionModel::ClearAndSelect);
        QAccessibleValueChangeEvent event(this, currentText());
        QAccessible::updateAccessibility(&event);
    });
}

void CLabelledCombo::showPopup()
{
    // The open list is named as the drop-down is.
    view()->setAccessibleName(accessibleName());
    QComboBox::showPopup();
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLabelledCombo::listSelectionChanged, Qt::UniqueConnection);
}

void CLabelledCombo::listSelectionChanged()
{
    const QModelIndexList chosen = view()->selectionModel()->selectedIndexes();
    if (!view()->isVisible() || chosen.size() != 1 || chosen.first() == view()->currentIndex())
        return;
    const int row = chosen.first().row();
    // Chosen once the selection is done: the list closes.
    QMetaObject::invokeMethod(this, [this, row] { choose(row); }, Qt::QueuedConnection);
}

void CLabelledCombo::choose(int row)
{
    hidePopup();
    setCurrentIndex(row);
    emit activated(row);
}

} // namespace morva
