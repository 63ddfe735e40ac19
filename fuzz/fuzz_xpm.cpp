// The bundle's XPM images: any source text gives an image or a null one.
#include "view/widgets/xpm_image.h"

using namespace morva;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage image = xpmImage(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0))
        __builtin_trap();
    return 0;
}
