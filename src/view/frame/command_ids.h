#pragma once
// Numeric command ids: menus, toolbar buttons and the help contexts of
// commands (0x10000 + id) all use them.
namespace morva::cmd {

enum : int {
    NewOutline = 32772,
    DeleteOutline = 32773,
    ComposeSequences = 32776,
    ArrowMove = 32777,
    KeysymDialog = 32778,
    KeysymEditor = 32779,
    MappingMode = 32780,
    DesignMode = 32781,
    Macros = 32785,
    KeyboardSettings = 32786,
    GridStep = 32787,
    KeysymLegends = 32790,
    ApplyToSession = 32791,
    RestoreSessionKeymap = 32792,
    NewFromSessionKeymap = 32793,
    FindCharacter = 32810,
    NewFromDesktopLayout = 32820,
    ExportComposeFile = 32821,
    EditUndo = 32830,
    EditRedo = 32831,
    InstallForDesktop = 32840,
    UninstallFromDesktop = 32841,
    TryKeyboard = 32842,
    DuplicateOutline = 32850,
    NewFromWindowsLayout = 32940,
    ExportForWindows = 32941,
    ImportPhysicalLayout = 32942,
    ExportPhysicalLayout = 32943,
    // Pictures of the keyboard.
    Print = 32930,
    ExportPicture = 32931,
    // The keyboard picture: what the caps show, how large, and moving
    // between keys, copying and swapping them.
    KeyLabelsOnCaps = 32900,
    ZoomIn = 32901,
    ZoomOut = 32902,
    ZoomFit = 32903,
    ShowLayer1 = 32904, // to ShowLayer1 + 3: plain, Shift, AltGr, Shift+AltGr
    DeadKeys = 32908,
    GoToKey = 32909,
    NextKey = 32910,
    PreviousKey = 32911,
    CopyKey = 32912,
    PasteOntoKey = 32913,
    SwapKeys = 32914,
    KeyboardView = 32800,
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileMru1 = 57616,
    AppAbout = 57664,
    AppExit = 57665,
    HelpIndex = 57666,
};

} // namespace morva::cmd
