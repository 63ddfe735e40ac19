#pragma once
// A label for a control: Alt and the label's mnemonic reach the control, and
// assistive technology names the control by the label's words ("Page &size:"
// names it "Page size").
class QLabel;
class QString;
class QWidget;

namespace morva {

QLabel *buddyLabel(const QString &text, QWidget *control);

} // namespace morva
