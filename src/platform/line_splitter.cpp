#include "line_splitter.h"

namespace morva {

void LineSplitter::feed(const char *data, qsizetype size, const std::function<void(const QByteArray &line)> &onLine)
{
    m_pending.append(data, size);
    qsizetype start = 0, newline;
    while ((newline = m_pending.indexOf('\n', start)) >= 0) {
        const qsizetype length = newline - start;
        // The limit counts the line as sent, blanks included, so that a
        // line is answered or not whatever reads it arrives in.
        if (m_overlong)
            m_overlong = false;
        else if (length <= m_maxLine)
            onLine(m_pending.mid(start, length).trimmed());
        start = newline + 1;
    }
    m_pending.remove(0, start);
    if (m_pending.size() > m_maxLine) {
        m_pending.clear();
        m_overlong = true;
    }
}

} // namespace morva
