#include "document/edit_history.h"

#include <utility>

namespace morva {

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_clean = 0;
    m_mergeOpen = false;
}

void EditHistory::record(int nameId, const std::string &mergeKey, DocumentState before)
{
    if (m_done < m_steps.size()) {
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
    m_steps.push_back({nameId, mergeKey, std::move(before), std::nullopt});
    m_done = m_steps.size();
}

const DocumentState &EditHistory::undo(DocumentState current)
{
    m_mergeOpen = false;
    Step &step = m_steps[--m_done];
    step.after = std::move(current);
    return step.before;
}

const DocumentState &EditHistory::redo()
{
    m_mergeOpen = false;
    return *m_steps[m_done++].after;
}

void EditHistory::markClean()
{
    m_clean = m_done;
    m_mergeOpen = false;
}

} // namespace morva
