#pragma once
// Accessible names as plain words. A text that marks its mnemonic after its
// words, the Japanese way ("元に戻す(&U)"), keeps "(U)" in the names Qt's own
// interfaces give it; assistive technology reads the words, as the tool
// tips and the read-out show them. Menu entries get an interface of ours
// for it; buttons, labels and group boxes an accessible name whenever they
// are shown or their action changes. Texts that mark their mnemonic inside
// the words ("&Save") are named as Qt names them.
namespace morva {

// Once per application; later calls do nothing.
void useMnemonicFreeAccessibleNames();

} // namespace morva
