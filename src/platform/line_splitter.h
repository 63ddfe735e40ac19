#pragma once
// The local endpoint's line protocol on the receiving side: a byte stream
// cut into lines at "\n", each trimmed of surrounding blanks; a line longer
// than the limit (as sent, blanks included) is skipped whole, up to its end,
// however it arrives.
#include <QByteArray>

#include <functional>

namespace morva {

class LineSplitter {
public:
    explicit LineSplitter(qsizetype maxLine) : m_maxLine(maxLine) {}
    void feed(const char *data, qsizetype size, const std::function<void(const QByteArray &line)> &onLine);

private:
    qsizetype m_maxLine;
    QByteArray m_pending;
    bool m_overlong = false; // skipping the rest of a line that was too long
};

} // namespace morva
