/*
 * Looks up a bundle text, fills its inserts as locale-encoded bytes and decodes the result for
 * drawing.
 */
#include "picture_texts.h"

#include "platform/string_table.h"

#include <string>
#include <vector>

namespace morva {

QString pictureText(const StringTable *strings, int id, const QStringList &inserts)
{
    if (!strings)
        return QString();
    std::vector<std::string> args;
    for (const QString &insert : inserts)
        args.push_back(insert.toLocal8Bit().toStdString());
    // Without inserts the text skips format and is taken as it stands.
    return QString::fromLocal8Bit(args.empty() ? strings->text(id) : strings->format(id, args));
}

} // namespace morva
