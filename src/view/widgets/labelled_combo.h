#pragma once
// CLabelledCombo: a drop-down list that assistive technology names by its
// label, as every other control, and reads its choice as the value. Qt's own
// interface names a drop-down list on Linux by its current text.
#include <QComboBox>

namespace morva {

class CLabelledCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CLabelledCombo(QWidget *parent = nullptr);
};

} // namespace morva
