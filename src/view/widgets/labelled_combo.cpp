/*
 * Gives assistive technology its own view of the drop-down list. The first list constructed
 * installs a factory with Qt, which then builds the accessible interface for lists of this class.
 * After that, the list reports a changed choice itself.
 */
#include "labelled_combo.h"

#include <QAccessibleWidget>

namespace morva {

namespace {

class LabelledComboAccessible : public QAccessibleWidget {
public:
    explicit LabelledComboAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    // The cast holds because the factory creates this interface just for objects matched by the
    // list's class name.
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        // Without an accessible name the question falls through to Qt's own answer.
        if (t == QAccessible::Name && !combo()->accessibleName().isEmpty())
            return combo()->accessibleName();
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{showMenuAction()} << QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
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
    // A new choice is a new value for a screen reader.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        QAccessibleValueChangeEvent event(this, currentText());
        QAccessible::updateAccessibility(&event);
    });
}

} // namespace morva
