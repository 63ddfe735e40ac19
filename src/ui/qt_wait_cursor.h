#pragma once
// QtWaitCursor: the busy cursor as an application override cursor.
#include "platform/wait_cursor.h"

namespace morva {

class QtWaitCursor : public WaitCursor {
public:
    void begin() override;
    void end() override;
};

} // namespace morva
