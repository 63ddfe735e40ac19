/*
 * Drops a cap's label when, trimmed and ignoring case, it equals a non-empty legend; otherwise
 * returns it unchanged.
 */
#include "key_legends.h"

namespace morva {

QString labelBesideLegends(const QString &label, const KeyLegends &legends)
{
    const QString plain = label.trimmed();
    for (const QString &legend : legends) {
        if (!legend.isEmpty() && plain.compare(legend, Qt::CaseInsensitive) == 0)
            return QString();
    }
    return label;
}

} // namespace morva
