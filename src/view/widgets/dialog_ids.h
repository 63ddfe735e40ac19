#pragma once
// Dialog template numbers. A dialog's help context is 0x20000 plus its
// number (the keysym dialog answers with a context of its own).
namespace morva::did {

enum : int {
    KeysymDialog = 102,
    ModifierPage = 131,
    FirstKeyCapture = 133,
    KeysymPage = 135,
    ComposeDialog = 145,
    SecondKeyCapture = 146,
    GridStep = 144,
    LayoutTemplates = 147,
    KeyboardSettings = 148,
    LayoutName = 149,
    MacroBindingDialog = 205,
    MacroDialog = 206,
    KeysymFileEditor = 230,
    DesktopLayouts = 2820,
    TryKeyboard = 2830,
    InstallForDesktop = 2860,
    UninstallFromDesktop = 2861,
    DeadKeys = 2870,
    GoToKey = 2871,
    SwapKeys = 2872,
    ExportPicture = 2890,
    PrintPreview = 2891,
};

} // namespace morva::did
