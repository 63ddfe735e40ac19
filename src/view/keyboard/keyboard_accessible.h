#pragma once
// What assistive technology sees of the keyboard view: one button per key
// cap in mapping mode, one per outline in design mode, each with the press
// action a click has. The parts are found by their index in the mode's
// list, so an interface never outlives what it stands for: past the end of
// the list it is simply no longer valid.
#include <QAccessibleWidget>

#include <vector>

namespace morva {

class CMorvaView;

class KeyboardViewAccessible : public QAccessibleWidget {
public:
    explicit KeyboardViewAccessible(CMorvaView *view);
    ~KeyboardViewAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    CMorvaView *view() const;
    mutable std::vector<QAccessible::Id> m_parts; // created as they are asked for
};

// Where the view's announcements go: Qt's accessibility while an assistive
// technology listens (nothing: the default), or a test's recorder.
using AccessibilityEventSink = void (*)(QAccessibleEvent *event);
void setAccessibilityEventSink(AccessibilityEventSink sink);

// Installs the factory that gives the keyboard view its interface (once).
void installKeyboardAccessibility();
// Tells assistive technology which part is selected now and has the focus.
void announceSelectedPart(CMorvaView *view);
// The parts changed (a mode switch, an outline added or deleted).
void announcePartsChanged(CMorvaView *view);

} // namespace morva
