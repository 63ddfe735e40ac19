#pragma once
// The ids of the language bundle's texts (resources/<language>/strings.txt),
// named once. Message boxes, titles and labels ask for them by these names.
namespace morva::sid {

enum : int {
    LayoutTableFile = 116,    // "layouts.ini"
    LayoutTableSection = 117, // "Layouts"
    VersionLine = 118,        // "Morva for %1, version %2"
    BundleLocale = 119,       // the bundle's language for Qt's own texts: "en", "de"
    DeleteOutlineOfKey = 61204,
    KeyAlreadyHasOutline = 61205,
    DeleteEmptyOutline = 61207,
    KeysymFile = 61211, // "keysyms.ini"
    ChooseCharacterSet = 61212,
    KeysymNotInTable = 61213,
    DeleteComposeSequence = 61215,
    KeyboardNotSaved = 61217,
    TooManyEntries = 61218,
    ComposeTriggerUsed = 61219,
    StartedByConfigurationTool = 61221,
    NotAKeyboardFile = 61222,
    CapturedKeyWithoutName = 61223,
    OutlineKeyWithoutName = 61224,
    LayoutChangedAskNewName = 61225,
    NewFromTemplate = 61226,
    LayoutNameUsed = 61227,
    KeysWithoutNames = 61228,
    DeleteMacroBinding = 61230,
    KeyAlreadyHasMacro = 61231,
    KeysymEditorFailed = 61232,
    KeysymDialogTitle = 61233, // "%1 (scan code %2)"
    ComposeSequenceCaption = 61234,
    KeyPrefix = 61235, // "Key "
    MacroBindingCaption = 61236,
    KeyboardFileFilter = 61239,
    MacroColumn = 61240,
    ModifierColumn = 61241,
    KeyColumn = 61242,
    OldStringsConverted = 61243,
    OldStringsCaption = 61244,
    SearchTooLong = 61246,
    SaveChanges = 61247,
    TooManyBindingItems = 61250,
    OpenTitle = 61440,
    SaveAsTitle = 61441,
    Untitled = 61443,
    SaveCopyAsTitle = 61444,
    CannotCreate = 61696,
    FailedToOpen = 61697,
    FailedToSave = 61698,
    FileNotFound = 61730,
    FileDamaged = 61747,

    // Labels of the binding editor and the keysym dialog.
    ColumnRadio1 = 61300, // to ColumnRadio1 + 3
    ShiftBox = 61304,
    LockBox = 61305,
    ControlBox = 61306,
    Mod1Box = 61307, // to Mod1Box + 4
    RepeatBox = 61312,
    CharacterSetLabel = 61313,
    KeysymListLabel = 61314,
    SearchLabel = 61315,
    FindButton = 61316,
    UseSelectedButton = 61317,
    NoSymbolButton = 61318,
    ApplyButton = 61319,
    ModifiersGroup = 61320,
    ColumnsGroup = 61321,
    SearchHint = 61322,

    OldStringsNotConverted = 61324, // %1 keyboard, %2 file, %3 reason
    GridStepTooSmall = 61326, // %1 layout, %2 x step, %3 y step

    // The compose wizard, the key capture dialogs and the compose dialog.
    NoneRadio = 61327, // to NoneRadio + 7: None, Shift, Control, Mod1 to Mod5
    FirstKeyLabel = 61335,
    SecondKeyLabel = 61336,
    CaptureButton = 61337,
    PressFirstKey = 61338,
    PressSecondKey = 61339,
    ModifierPageTitle = 61340,
    KeysymPageTitle = 61342,
    AddButton = 61343,
    ModifyButton = 61344,
    DeleteButton = 61345,
    ComposeListLabel = 61346,
    ComposeDialogTitle = 61347,
    CaptureFirstKeyTitle = 61348,
    CaptureSecondKeyTitle = 61349,

    // The macro dialogs and the macro chooser.
    DeleteMacro = 61350,
    BadMacroName = 61351,
    ChooseMacroButton = 61352,
    MacroLabel = 61353,
    KeyLabel = 61354,
    FilterLabel = 61355,
    NewButton = 61356,
    EditButton = 61357,
    MacroNameLabel = 61358,
    MacroTextLabel = 61359,
    MacroDialogTitle = 61360,
    MacroChooserTitle = 61361,
    MacroListLabel = 61362,
    MacroEditTitle = 61363,
    MacroBindingListLabel = 61364,

    // Files named by a keyboard file, and saves that fail on one file.
    LayoutNameOutside = 61365, // %1 keyboard, %2 layout name as written
    LayoutNotRegular = 61366,  // %1 layout path
    FileNotWritten = 61368,    // %1 path, %2 reason

    // The main window's read-out, the smaller dialogs and the help window.
    ReadoutColumn1 = 61370, // to ReadoutColumn1 + 3: "Column 1" to "Column 4"
    ReadoutModifiers = 61374,
    ReadoutScanCode = 61375,
    ReadoutKey = 61376,
    ReadoutCaption = 61377,
    AboutTitle = 61378,
    AboutText = 61379, // %1 version
    TemplatesTitle = 61380,
    TemplatesLabel = 61381,
    GridTitle = 61382,
    GridHorizontalLabel = 61383,
    GridVerticalLabel = 61384,
    GridStepRange = 61385,
    SettingsTitle = 61386,
    SettingsNameLabel = 61387,
    SettingsDescriptionLabel = 61388,
    LocalNumLockBox = 61389,
    UnlatchedNumLockBox = 61390,
    UnlatchedScrollLockBox = 61391,
    UnlatchedCapsLockBox = 61392,
    LayoutNameTitle = 61393,
    LayoutNameLabel = 61394,
    LayoutsInUseLabel = 61395,
    HelpTitle = 61396,
    NoHelpTopic = 61397, // %1 context number
    ToolbarTitle = 61398,
    KeyboardAreaName = 61399,
    OutlineWithoutKey = 61400,
    OutlineDescription = 61401, // %1 scan code, %2 column, %3 row of the grid
    MoreToolsName = 61402,
    PaneDividerName = 61403,
    PanesName = 61404,
    StatusBarName = 61405,
    SizeGripName = 61406,
    MenuBarName = 61407,
    XSessionWayland = 61408,
    XSessionNoDisplay = 61409,
    XSessionUnreachable = 61410,
    XSessionApplyFailed = 61411,  // %1 what went wrong
    XSessionRestoreFailed = 61412, // %1 what went wrong
    XSessionReadFailed = 61413,   // %1 what went wrong
    XSessionRestoreAtExit = 61416,
    XSessionKeysLeftOut = 61417, // %1 the keys
    OutlineOutOfReach = 61500, // %1 layout, %2 outline number, %3 its caption, %4 its grid rectangle

    // Why morva.ini or macros.ini is not written: the reason of 61368, 61324.
    SharedFileOutside = 61560,
    SharedFileNotRegular = 61561,
    XSessionLevelsNotCarried = 61532, // %1 the keys and what of them is lost
    DesignKeyWithoutScanCode = 61533, // %1 the key's X keycode
    // The keysym editor.
    KeysymEditorTitle = 61640,
    KeysymEditorSetsLabel = 61641,
    KeysymEditorSetNameLabel = 61642,
    KeysymEditorAddSet = 61643,
    KeysymEditorRenameSet = 61644,
    KeysymEditorRemoveSet = 61645,
    KeysymEditorKeysymsLabel = 61646,
    KeysymEditorNameColumn = 61647,
    KeysymEditorValueColumn = 61648,
    KeysymEditorCharacterColumn = 61649,
    KeysymEditorNewKeysymLabel = 61650,
    KeysymEditorAddKeysym = 61651,
    KeysymEditorRemoveKeysym = 61652,
    KeysymEditorMoveLabel = 61653,
    KeysymEditorMoveKeysym = 61654,
    KeysymEditorNotAKeysym = 61655,     // %1 what was typed
    KeysymEditorNameBlank = 61656,
    KeysymEditorNameTaken = 61657,      // %1 the keysym, %2 its set
    KeysymEditorValueDisagrees = 61658, // %1 the keysym, %2 the value text, %3 its value
    KeysymEditorSetNameInvalid = 61659,
    KeysymEditorSetNameTaken = 61660,   // %1 the name
    KeysymEditorNotSaved = 61661,       // %1 the file, %2 why
    KeysymEditorNotRead = 61662,        // %1 the file, %2 why
    KeysymEditorRemoveSetAsk = 61663,   // %1 the set, %2 how many keysyms
    KeysymEditorDiscardAsk = 61664,
    KeysymEditorSetNameReserved = 61665,
    NotAKeysymEntry = 61450,     // %1 what was typed into a column field
    ChordShift = 61451,          // to ChordShift + 2: Shift+, AltGr+, Shift+AltGr+ %1 the key
    FindCharacterTitle = 61454,
    FindCharacterLabel = 61455,
    FindCharacterFound = 61456,
    FindCharacterKey = 61457,     // %1 the chord ("AltGr+Q"), %2 the column
    FindCharacterCompose = 61458, // %1 the sequence as the compose list shows it
    FindCharacterNothing = 61459, // %1 the character
    FindCharacterOneCharacter = 61460,
    DesktopLayoutFailed = 61700, // %1 the layout, %2 why
    DesktopLayoutTitle = 61701,
    DesktopLayoutSearch = 61702,
    DesktopLayoutList = 61703,
    DesktopLayoutDescription = 61704,
    DesktopLayoutName = 61705,
    DesktopLayoutVariant = 61706,
    DesktopLayoutLanguage = 61707,
    DesktopLayoutNoneFound = 61708,
    ComposeExportTitle = 61709,
    ComposeExportFilter = 61710,
    ComposeExportMerge = 61711, // %1 the file
    ComposeExportLeftOut = 61712, // %1 the sequences
    ComposeExportWritten = 61713, // %1 the file
    ComposeExportNone = 61714,
    XkbInstalled = 61791,         // %1 the layout name, %2 the folder
    XkbLayoutNameInvalid = 61792, // %1 the name
    XkbLayoutNameTaken = 61793,   // %1 the name, %2 where the other layout is
    XkbLayoutListUnreadable = 61794, // %1 the file, %2 why
    XkbInstallNotWritten = 61795, // %1 the file, %2 why
    XkbUninstalled = 61797,       // %1 the layout name, %2 the folder
    XkbNotInstalled = 61798,      // %1 the layout name, %2 the folder
    XkbKeysLeftOut = 61799,       // %1 the keys
    TryKeyboardTitle = 61800,
    TryKeyboardField = 61801,
    TryKeyboardModifiers = 61802, // %1 the active modifiers
    TryKeyboardGroup = 61803,     // %1 the group's number
    TryKeyboardNotCompiled = 61804, // %1 why
    TryKeyboardClear = 61805,
    TryKeyboardComposing = 61806,
    TryKeyboardNoModifiers = 61807,
    TryKeyboardNote = 61808,
    // The keyboard from the keyboard alone: why a command is off, what was done.
    OffInDesignMode = 61580,
    OffInMappingMode = 61581,
    OffNothingToSave = 61582,
    OffKeysymDialogOpen = 61583,
    OffNoKeySelected = 61584,
    OffNoKeys = 61585,
    OffNoOutlineSelected = 61586,
    OffWhileMaximized = 61587,
    StatusSaved = 61589,            // %1 the file
    StatusAppliedToSession = 61590, // %1 the keyboard file
    StatusSessionRestored = 61591,
    StatusKeyApplied = 61592,       // %1 the key's name
    StatusNotApplied = 61593,
    KeyboardViewDescription = 61594,
    CaptureWayOut = 61595,
    // The edit history: the menu items and the names of the steps.
    UndoStep = 61760,
    RedoStep = 61761,
    UndoNothing = 61762,
    RedoNothing = 61763,
    StepKeysyms = 61764,
    StepAddCompose = 61765,
    StepModifyCompose = 61766,
    StepDeleteCompose = 61767,
    StepAddMacroBinding = 61768,
    StepModifyMacroBinding = 61769,
    StepDeleteMacroBinding = 61770,
    StepNewOutline = 61771,
    StepMoveOutline = 61772,
    StepDeleteOutline = 61773,
    StepBindKey = 61774,
    StepCaption = 61775,
    StepSettings = 61776,
    StepGridStep = 61777,
    MacrosNotUndoable = 61778,
    OffNothingToUndo = 61779,
    KeyNameWords = 61815,         // "Backspace=Rücktaste|...": key names in the interface's words
    ComposeSequenceColumn = 61816, // compose list headings
    ComposeProducesColumn = 61817,
    ComposeKeysymsColumn = 61818,
    // The compose wizard's Help button: Qt's translations give some
    // languages a Help mnemonic that Back already has.
    WizardHelpButton = 61840,
    // Design mode as a layout tool: the steps of resizing and duplicating
    // outlines, and why a move or resize was refused.
    StepResizeOutline = 61850,
    StepDuplicateOutline = 61851,
    RefusedOverlap = 61852,
    RefusedOutOfArea = 61853,
    RefusedTooSmall = 61854,
    // Design mode's read-out: the selected outline's place and size in grid
    // steps, to ReadoutOutlineLeft + 3: Left, Top, Width, Height.
    ReadoutOutlineLeft = 61870,
    // A file larger than the program reads of its kind: %1 the file, %2 its
    // size, %3 the limit, both in bytes.
    FileTooLarge = 61900,
    // Old [strings] in a keyboard being opened: %1 the keyboard file, %2
    // how many; the editor asks before converting them, and no conversion
    // takes more than %3.
    OldStringsAsk = 61901,
    OldStringsTooMany = 61902,
    // morva-kbf: a save that failed after its open converted old strings;
    // %1 the keyboard file.
    OldStringsConvertedNotSaved = 61903,
    // A keyboard file, or a file of the user's, is written only where its
    // name still stands for the file that was read.
    KeyboardFileReplaced = 62000, // %1 the keyboard file; another file stands at its name since it was opened
    KeyboardFileNowALink = 62001, // %1 the keyboard file; its name was made a link since it was opened
    FileReplacedSinceRead = 62002, // why a file was not written
    FileNowALinkSinceRead = 62003, // why a file was not written
    XSessionCannotType = 62004, // %1 what could no longer be typed or is missing
    XApplyRefusedCannotType = 62005, // %1 the keyboard file, %2 what could no longer be typed; morva-kbf apply-x without --force
    XSessionNothingToRestore = 62006, // morva-kbf restore-x: no keymap is kept for the session
    XkbNoUserFolder = 62007, // neither XDG_CONFIG_HOME nor HOME is set
    XkbInstalledNotCompiled = 62008, // %1 the layout name, %2 the folder, %3 why the desktop cannot use it
    ComposeEndMarkMissing = 62009, // %1 the compose file
    // The desktop's layouts: a second group installed, the layout template
    // a desktop layout needs, and what its import cannot keep.
    XkbSecondGroupInstalled = 62100,
    DesktopLayoutTemplateChosen = 62101, // %1 the layout, %2 the layout template
    DesktopLayoutKeysNotHeld = 62102,    // %1 the layout, %2 the layout template, %3 the keys
    DesktopLayoutLevelsNotCarried = 62103, // %1 the layout, %2 the keys and what of them is lost
    // Export Compose File: the locale's sequences copied, a user's include
    // that keeps them over the keyboard's, and sequences begun with the
    // compose key.
    ComposeExportCopyLocale = 62104,     // %1 the keyboard's sequences kept out, %2 the locale, %3 the locale's left out
    ComposeExportOwnInclude = 62105,     // %1 the file, %2 its include line, %3 the keyboard's sequences kept out
    ComposeExportComposeKeyAdded = 62106, // %1 the sequences
    BindingTabRead = 62107, // %1 the keyboard file, %2 its lines and what was read of them
    // What assistive technology and a new user met: the texts of the
    // refusals, statuses, descriptions and the install dialogs.
    UnknownKeysymEntry = 62200, // %1 a word typed into a column that no keysym has
    DeadKeyDescription = 62201, // %1 the accent's name: how a dead key is read out
    DeadKeyWords = 62202,       // "dead_acute=Akut|...": dead keys' accents in the interface's words
    ComposeProducesNothing = 62203,
    OffNothingToRedo = 62204,
    StatusKeysymTableSaved = 62205,   // %1 the keysym definition file
    RefusedOverlapTyped = 62206,      // a typed place or size: Ctrl+Enter allows the overlap
    // What the keyboard settings' lock boxes do, their tool tips.
    LocalNumLockTip = 62207,
    UnlatchedNumLockTip = 62208,
    UnlatchedScrollLockTip = 62209,
    UnlatchedCapsLockTip = 62210,
    CharacterSetWords = 62211, // "Cyrillic=Kyrillisch|...": the keysym table's sets in the interface's words
    XkbLayoutTakenByKeyboard = 62212, // %1 the name, %2 the keyboard its layout was installed from
    // The install and uninstall dialogs.
    InstallTitle = 62213,
    InstallNameLabel = 62214,
    InstallNameHint = 62215,
    InstallWhere = 62216,             // %1 the folder
    InstallNameEmpty = 62217,
    InstallDescriptionEmpty = 62218,
    InstallComposeNotInLayout = 62219, // %1 how many sequences
    InstallComposeLeftOut = 62220,    // %1 the sequences and why
    InstallComposeEmpty = 62221,      // %1 the sequences
    UninstallTitle = 62222,
    UninstallListLabel = 62223,
    UninstallNoneInstalled = 62224,   // %1 the folder
    // Exchange with Windows layout sources (.klc) and the keyboard-layout
    // editor's files (JSON).
    StepImportLayout = 62500,
    KlcImportTitle = 62501,
    KlcFilter = 62502,
    KlcUnreadable = 62503, // %1 the file, %2 why
    KlcNotCarried = 62504, // %1 the list, each item on a line of its own
    KlcExportTitle = 62505,
    KlcExportLost = 62506, // %1 the list
    KlcExportWritten = 62507, // %1 the file, %2 its KBD name
    KleImportTitle = 62508,
    KleFilter = 62509,
    KleUnreadable = 62510, // %1 the file, %2 why
    KleNotCarried = 62511, // %1 the list
    KleKeysGone = 62512, // %1 the keys
    KleExportTitle = 62513,
    KleExportWritten = 62514, // %1 the file
    OffNoOutlines = 62515,
    // The keyboard picture: what a cap shows of the keyboard being edited.
    // "Escape=Esc|BackSpace=BkSp|...": a keysym without a character as a
    // legend shows it, by its name without _L, _R or KP_.
    KeysymAbbreviations = 62300,
    // A cap's tool tip and description: %1 the key's label on the desktop.
    CapDesktopLabel = 62301,
    // One column in a cap's tool tip: %1 "Column 2", %2 what the cap
    // shows of it, %3 the keysym's name.
    CapColumnTip = 62302,
    // Why Zoom In, Zoom Out and Fit to Window are off.
    OffLargestZoom = 62303,
    OffSmallestZoom = 62304,
    OffZoomFits = 62305,
    // Dead keys: Find Character's row for one (%1 how it is typed), how a
    // dead key and the next key are typed (%1 the dead key, %2 the key),
    // and Keyboard > Dead Keys.
    FindCharacterDeadKey = 62306,
    DeadKeyThen = 62307,
    DeadKeysTitle = 62308,
    DeadKeysLabel = 62309,
    DeadKeysColumnDeadKey = 62310, // to DeadKeysColumnDeadKey + 4: Dead key, Then, Makes, Keys, From
    DeadKeysFromKeyboard = 62315,
    DeadKeysFromDesktop = 62316,
    DeadKeysNone = 62317,
    DeadKeysNothing = 62318, // %1 the locale
    // Keyboard > Go to Key: a row is %1 the key as its cap names it, %2 what
    // its columns type, %3 the desktop's name with the scan code.
    GoToKeyTitle = 62319,
    GoToKeyFind = 62320,
    GoToKeyList = 62321,
    GoToKeyRow = 62322,
    GoToKeyNone = 62323, // %1 what was looked for
    // Edit > Copy Key, Paste onto Key and Swap Keys: the steps' names, what
    // the status bar says (%1, %2 the keys), why Paste is off, and the Swap
    // Keys dialog (%1 the selected key).
    StepPasteOntoKey = 62324,
    StepSwapKeys = 62325,
    StatusKeyCopied = 62326,
    StatusKeyPasted = 62327,
    StatusKeysSwapped = 62328,
    OffNothingCopied = 62329,
    SwapKeysTitle = 62330,
    SwapKeysLabel = 62331,
    // Pictures of the keyboard (File > Print, File > Export Picture, morva-kbf
    // picture): the key to the caps' four columns, the cheat sheet's titles
    // (%1 a dead key's accent, %2 how it is typed), the line naming the file
    // (%1 its name, %2 its date), and the editor's Export Picture.
    PictureColumn1 = 62400, // to PictureColumn1 + 3: plain, Shift, AltGr, Shift+AltGr
    PictureComposeTitle = 62404,
    PictureMacrosTitle = 62405,
    PictureDeadKeyTitle = 62406,
    PictureDeadKeyTitleOn = 62407,
    PictureFileLine = 62408,
    PictureUnsaved = 62409, // %1 the file's name
    ExportPictureTitle = 62410,
    PictureFilterPdf = 62411, // and the SVG and PNG filters after it
    PictureFilterSvg = 62412,
    PictureFilterPng = 62413,
    PicturePageSize = 62414,
    PictureResolution = 62415,
    PictureResolutionUnit = 62416,
    PictureCheatSheet = 62417,
    PictureWritten = 62418, // %1 the file
    PictureNotMade = 62419, // %1 the file, %2 why (one of the four below)
    PictureNotAType = 62420,
    PicturePngTooLarge = 62421, // %1 by %2 pixels
    PicturePngNoMemory = 62422,
    PictureNotDrawn = 62423, // %1 PDF, SVG or PNG
    // File > Print's preview: its title, Print, the orientation, the zoom
    // (%1 a percentage), the page shown (%1 the number of pages), Close and
    // the name of the pages' view; its page size is PicturePageSize's.
    PrintPreviewTitle = 62430,
    PrintPreviewPrint = 62431,
    PrintPreviewOrientation = 62432,
    PrintPreviewPortrait = 62433,
    PrintPreviewLandscape = 62434,
    PrintPreviewZoom = 62435,
    PrintPreviewFitPage = 62436,
    PrintPreviewFitWidth = 62437,
    PrintPreviewZoomPercent = 62438,
    PrintPreviewPage = 62439,
    PrintPreviewPageCount = 62440,
    PrintPreviewClose = 62441,
    PrintPreviewPages = 62442,
};

} // namespace morva::sid
