#include "support/open_shapes.h"

#include "platform/file_limits.h"

#include <cstdio>

namespace morva::test {

namespace {
std::string hexName(int i)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", i);
    return buffer;
}

std::string mainSection(const std::string &layout)
{
    return "[main]\nKeyboardLayout=" + layout + "\nname=Big\ndesc=Large\nlocalnumlock=0\n";
}

// Lines of `line(i)` appended while the text stays within `bytes`.
template <typename Line>
void fillTo(std::string &text, size_t bytes, Line line)
{
    for (int i = 0;; ++i) {
        const std::string next = line(i);
        if (text.size() + next.size() > bytes)
            return;
        text += next;
    }
}
} // namespace

void writeOpenShape(TestApp &t, OpenShape shape, size_t bytes)
{
    std::string kbf;
    switch (shape) {
    case OpenShape::ManySections:
        // Half the file empty section headers, then bindings.
        t.write("small.kbt", smallLayout());
        kbf = mainSection("small.kbt");
        fillTo(kbf, bytes / 2, [](int i) { return "[s" + std::to_string(i) + "]\n"; });
        kbf += "[Macro_Bindings]\n";
        fillTo(kbf, bytes, [](int i) { return "N" + hexName(0x1000 + i) + "=M" + std::to_string(i) + "\n"; });
        break;
    case OpenShape::ManyBindings:
        // Bindings only, on the keys of the small layout and on keys it lacks.
        t.write("small.kbt", smallLayout());
        kbf = smallKeyboard("[Macro_Bindings]\n");
        fillTo(kbf, bytes, [](int i) { return (i % 2 ? "C1E" : "N" + hexName(0x1000 + i)) + "=Macro" + std::to_string(i) + "\n"; });
        break;
    case OpenShape::ManyKeys: {
        // A layout of as many keys in proportion as the largest layout holds,
        // a binding text for each and macro bindings to fill the file.
        const int keys = static_cast<int>(sizeLimit(FileKind::Layout) / 32 * bytes / sizeLimit(FileKind::Keyboard));
        std::vector<OutlineSpec> outlines;
        std::vector<std::pair<int, int>> scanCodes;
        for (int i = 0; i < keys; ++i) {
            outlines.push_back({(i % 100) * 4, (i / 100) * 4, (i % 100) * 4 + 4, (i / 100) * 4 + 4, "", i});
            scanCodes.emplace_back(i, 0x1000 + i);
        }
        t.write("big.kbt", layoutBytes(outlines, scanCodes));
        kbf = mainSection("big.kbt") + "[keys]\n";
        for (int i = 0; i < keys; ++i)
            kbf += hexName(0x1000 + i) + "=R 61@a 41@A 0@NoSymbol 0@NoSymbol\n";
        kbf += "[Macro_Bindings]\n";
        fillTo(kbf, bytes, [keys](int i) { return "N" + hexName(0x1000 + i % keys) + "=M" + std::to_string(i) + "\n"; });
        break;
    }
    }
    t.write("big.kbf", kbf);
}

} // namespace morva::test
