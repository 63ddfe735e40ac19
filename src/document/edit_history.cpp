#include "document/edit_history.h"

#include <utility>

namespace morva {

void EditHistory::clear()
{
    m_steps.clear();
    m_bytes = 0;
    m_done = 0;
    m_clean = 0;
    m_mergeOpen = false;
}

void EditHistory::record(int nameId, const std::string &mergeKey, EditState before)
{
    if (m_done < m_steps.size()) {
        for (size_t i = m_done; i < m_steps.size(); ++i)
            m_bytes -= m_steps[i].bytes;
        m_steps.resize(m_done);
        m_mergeOpen = false;
    }
    if (m_clean && *m_clean > m_done)
        m_clean.reset();
    const bool merges = m_mergeOpen && !mergeKey.empty() && !m_steps.empty() && m_steps.back().mergeKey == mergeKey
                        && m_steps.back().nameId == nameId && !isClean();
    m_mergeOpen = !mergeKey.empty();
    if (merges)
        return;
    const size_t bytes = approximateBytes(before.keyboard);
    m_steps.push_back({nameId, mergeKey, std::move(before), std::nullopt, bytes});
    m_bytes += bytes;
    m_done = m_steps.size();
    dropOldestBeyondLimit();
}

const EditState &EditHistory::undo(EditState current)
{
    m_mergeOpen = false;
    Step &step = m_steps[--m_done];
    const size_t bytes = approximateBytes(current.keyboard);
    step.after = std::move(current);
    step.bytes += bytes;
    m_bytes += bytes;
    return step.before;
}

const EditState &EditHistory::redo()
{
    m_mergeOpen = false;
    return *m_steps[m_done++].after;
}

void EditHistory::markClean()
{
    m_clean = m_done;
    m_mergeOpen = false;
}

void EditHistory::setByteLimit(size_t bytes)
{
    m_byteLimit = bytes;
    dropOldestBeyondLimit();
}

void EditHistory::dropOldestBeyondLimit()
{
    // Only steps already done are dropped: the redo steps ahead of them
    // are kept with the state they restore.
    while (m_bytes > m_byteLimit && m_done > 1) {
        m_bytes -= m_steps.front().bytes;
        m_steps.pop_front();
        --m_done;
        // The saved state was the one before the dropped step: it can no
        // longer be reached by Undo.
        if (m_clean)
            m_clean = *m_clean == 0 ? std::nullopt : std::optional<size_t>(*m_clean - 1);
    }
}

} // namespace morva
