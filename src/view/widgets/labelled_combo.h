#pragma once
// CLabelledCombo: a drop-down list that assistive technology names by its
// label, as every other control, and reads its choice as the value and as
// the selected entry of its list, open or closed. Qt's own
// interface names a drop-down list on Linux by its current text. Its list
// and the list's entries are its children, as Qt's own; an entry of the open
// list selected through assistive technology is chosen, as a click chooses
// it.
#include <QComboBox>

namespace morva {

class CLabelledCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CLabelledCombo(QWidget *parent = nullptr);
    void showPopup() override;

private:
    // The open list moves its current entry with the mouse and the arrow
    // keys, and selects it with it; a selection away from the current entry
    // comes from assistive technology, which chooses the entry so.
    void listSelectionChanged();
    // The entry of that row is chosen as the user chooses one: the list
    // closes and activated() follows.
    void choose(int row);
};

} // namespace morva
