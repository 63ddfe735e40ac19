#pragma once
// WaitCursor: the busy cursor shown while a file is read or written, and a scope that shows it.
namespace morva {

class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void begin() {}
    virtual void end() {}
};

// Shows the wait cursor for the life of a scope.
class WaitCursorScope {
public:
    explicit WaitCursorScope(WaitCursor *cursor) : m_cursor(cursor) { if (m_cursor) m_cursor->begin(); }
    ~WaitCursorScope() { release(); }
    void release() { if (m_cursor) { m_cursor->end(); m_cursor = nullptr; } }
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;

private:
    WaitCursor *m_cursor;
};

} // namespace morva
