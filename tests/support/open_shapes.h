#pragma once
// Keyboard files in each shape that once made the open slow, at a size the
// caller chooses: many sections before [Macro_Bindings], many bindings, and
// many keys (with a layout to match, as large in proportion).
#include "support/test_services.h"

#include <string>

namespace morva::test {

enum class OpenShape { ManySections, ManyBindings, ManyKeys };

// Writes "big.kbf" of about `bytes` bytes (never more) in that shape into
// the keyboard directory, with its layout.
void writeOpenShape(TestApp &t, OpenShape shape, size_t bytes);

} // namespace morva::test
