#pragma once
// The view state the whole process shares: the mode, the arrow-move flag and
// the selected key item.
namespace morva {

struct ViewState {
    bool designMode = false;
    bool arrowMove = false;
    int selectedItem = -1;  // index of the selected key item, -1 for none
    int previousItem = -1;
};

ViewState &viewState();

} // namespace morva
