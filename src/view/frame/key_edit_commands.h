#pragma once
// Edit > Copy Key, Paste onto Key and Swap Keys: a key's binding onto the
// clipboard, from it onto every selected key, and two keys' bindings
// exchanged; each edit one step of the edit history, made by the document.
namespace morva {

class CMainFrame;

void addKeyEditCommands(CMainFrame &frame);

} // namespace morva
