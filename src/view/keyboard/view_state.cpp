/*
 * Returns a reference to one static state, created on the first call.
 */
#include "view_state.h"

namespace morva {

ViewState &viewState()
{
    static ViewState state;
    return state;
}

} // namespace morva
