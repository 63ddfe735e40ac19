#include "line_splitter.h"

namespace morva {

void LineSplitter::feed(const char *data, qsizetype size, const std::function<void(const QByteArray &line)> &onLine)
{
    m_pending.append(data, size);
    qsizetype start = 0, newline;
    while ((newline = m_pending.indexOf('\n', start)) >= 0) {
        const qsizetype length = newline - start;
        if (m_overlong) {
            m_overlong = false;
        } else {
            const QByteArray line = m_pending.mid(start, length).trimmed();
            if (line.size() <= m_maxLine)
                onLine(line);
        }
        start = newline + 1;
    }
    m_pending.remove(0, start);
    if (m_pending.size() > m_maxLine) {
        m_pending.clear();
        m_overlong = true;
    }
}

} // namespace morva
