#pragma once
// The main window's commands: each with its handler, the rule that enables
// it and, where it can be off, why; and the window's keys that are no menu
// entry (F1, F10).
namespace morva {

class CMainFrame;

void addFrameCommands(CMainFrame &frame);

} // namespace morva
