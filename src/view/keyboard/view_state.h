#pragma once
// The view state the whole process shares: the mode, the arrow-move flag,
// the selected key item, and whether the caps show the desktop's labels
// (which the titles that name a key follow).
namespace morva {

struct ViewState {
    bool designMode = false;
    bool arrowMove = false;
    int selectedItem = -1;  // index of the selected key item, -1 for none
    int previousItem = -1;
    bool labelsOnCaps = false;
};

ViewState &viewState();

} // namespace morva
