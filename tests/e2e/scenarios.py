#!/usr/bin/python3
"""End-to-end scenarios: the real editor, driven through AT-SPI and real keys.

Each scenario starts the editor on a copy of the bundled keyboard directory
(us.kbf on the pc105 layout). Run one with tests/e2e/run.sh NAME.
"""
import os
import signal
import subprocess
import time

from harness import Editor, StepFailed, main


def check(condition, what):
    if not condition:
        raise StepFailed(what)


def layout_outlines(path):
    """The outlines of a layout file as morva-kbf prints them: key index to
    grid rectangle, and key index by caption. A save writes the key labels
    of the desktop's layout as captions, so outlines are compared by key."""
    out = subprocess.run([os.environ["MORVA_KBF"], "layout", path], capture_output=True, text=True, check=True).stdout
    outlines, keys = {}, {}
    for line in out.splitlines():
        parts = line.split("\t")
        if parts[0] == "outline":
            outlines[int(parts[5])] = tuple(int(p) for p in parts[1:5])
            keys[parts[6]] = int(parts[5])
    return outlines, keys


def select_key(editor):
    """Pressing the physical key A selects its cap; the read-out shows its columns."""
    # One named button per key of the bundled keyboard, and no control without a name.
    keyboard = editor.find("panel", "Keyboard")
    caps = editor.children(keyboard, "push button")
    check(len(caps) == 105 and all(c.name for c in caps), "the keyboard lists %d caps: %s"
          % (len(caps), [c.name for c in caps]))
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name: %s" % unnamed)
    # Each toolbar button once, hidden ones counted: a screen reader lists them all.
    bar = editor.find("tool bar", "Toolbar")
    buttons = [c.name for c in (bar.getChildAtIndex(i) for i in range(bar.childCount)) if c is not None and c.name]
    check(len(buttons) == len(set(buttons)), "the toolbar lists buttons twice: %s" % buttons)
    cap = editor.find("push button", "A")
    check(not editor.is_selected(cap), "the A cap is selected before any key was pressed")
    editor.keys("a")
    editor.wait(lambda: editor.is_selected(cap), "the A cap to become selected")
    # The read-out's fields are named by their headings and read their values.
    editor.find("label", "Column 1", description="a")
    editor.find("label", "Column 2", description="A", timeout=1)
    check(cap.description.startswith("Key label on the desktop: A; Column 1: a; Column 2: A"),
          "the cap describes itself as %r" % cap.description)


def design_mode_outlines(editor, count):
    """View > Design Mode; the keyboard panel once it shows one outline
    object per outline of the layout (count)."""
    editor.menu("View", "Design Mode")
    keyboard = editor.find("panel", "Keyboard")
    editor.wait(lambda: len(editor.children(keyboard, "push button")) == count
                and all("grid" in o.description for o in editor.children(keyboard, "push button")),
                "one outline object per outline (%d)" % count)
    return keyboard


def move_outline(editor):
    """Design mode; select the 5 key's outline; move it right; save it under a new layout name."""
    before, keys = layout_outlines(os.path.join(editor.keyboards, "pc105.kbt"))
    keyboard = design_mode_outlines(editor, len(before))
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name in design mode: %s" % unnamed)
    outline = editor.find("push button", "5")
    check("Scan code 0x6" in outline.description, "the 5 outline describes itself as %r" % outline.description)
    editor.act(outline)
    editor.wait(lambda: editor.is_selected(outline), "the 5 outline to become selected")
    editor.menu("Layout", "Arrow Keys Move the Outline")
    # Right of 5 is 6: a move onto it is refused, with Ctrl held it is made.
    editor.keys("Right", "ctrl+Right", "ctrl+Right")
    path = save_under_new_layout(editor, "moved")
    after, _ = layout_outlines(path)
    five = keys["5"]
    left, top, right, bottom = before[five]
    check(after.get(five) == (left + 2, top, right + 2, bottom), "outline 5 is %s, was %s" % (after.get(five), before[five]))
    changed = sorted(k for k in set(before) | set(after) if k != five and before.get(k) != after.get(k))
    check(not changed, "other outlines changed too: %s" % ["%s: %s -> %s" % (k, before.get(k), after.get(k)) for k in changed])
    with open(os.path.join(editor.keyboards, "us.kbf")) as f:
        check("KeyboardLayout=moved" in f.read(), "us.kbf does not name the new layout")


def save_under_new_layout(editor, name):
    """File > Save from mapping mode (saving is its command) for a keyboard
    whose layout changed: Yes to a new layout name, typed into the dialog's
    own field; returns the path of the new layout file once it is written."""
    editor.menu("View", "Mapping Mode")
    editor.menu("File", "Save")
    editor.act(editor.find("push button", "Yes"))
    field = editor.find("text", "New layout name (up to 8 letters and digits)")
    field.queryEditableText().setTextContents(name)
    editor.act(editor.find("push button", "OK"))
    path = os.path.join(editor.keyboards, name + ".kbt")
    editor.wait(lambda: os.path.exists(path), "the layout file %s.kbt" % name)
    return path


def layout_keys(path):
    """The key index to scan code (hexadecimal text) of a layout file."""
    out = subprocess.run([os.environ["MORVA_KBF"], "layout", path], capture_output=True, text=True, check=True).stdout
    return {int(p[1]): p[2] for p in (line.split("\t") for line in out.splitlines()) if p[0] == "key"}


def duplicate_outline(editor):
    """Design mode: select Enter's outline, Duplicate (Ctrl+D), one grid step wider with Shift+Right, bind a free key, save under a new layout name."""
    before, keys = layout_outlines(os.path.join(editor.keyboards, "pc105.kbt"))
    keyboard = design_mode_outlines(editor, len(before))
    enter = editor.find("push button", "Enter", root=keyboard)
    editor.act(enter)
    editor.wait(lambda: editor.is_selected(enter), "the Enter outline to become selected")
    editor.keys("ctrl+d")
    editor.wait(lambda: len(editor.children(keyboard, "push button")) == len(before) + 1, "the copy of the Enter outline")
    copy = editor.wait(lambda: [o for o in editor.children(keyboard, "push button") if editor.is_selected(o)],
                       "the copy to be selected")[0]
    check(copy.name != "Enter", "the selected outline is still Enter's")
    width = copy.queryComponent().getExtents(0).width
    editor.menu("Layout", "Arrow Keys Move the Outline")
    editor.keys("shift+Right")
    editor.wait(lambda: copy.queryComponent().getExtents(0).width > width, "the copy to grow wider")
    # Unchecked, a key pressed binds; the third level's shift (X keycode 92,
    # scan code 0x54) sits on no outline of pc105.
    editor.menu("Layout", "Arrow Keys Move the Outline")
    unbound = copy.name
    editor.keys("ISO_Level3_Shift")
    editor.wait(lambda: copy.name and copy.name != unbound, "the copy to take the key's name")
    path = save_under_new_layout(editor, "dupl")
    after, _ = layout_outlines(path)
    bound = layout_keys(path)
    added = [k for k in after if k not in before]
    check(len(added) == 1, "the new layout adds %d outlines: %s" % (len(added), added))
    new = added[0]
    left, top, right, bottom = after[new]
    e_left, e_top, e_right, e_bottom = before[keys["Enter"]]
    check((right - left, bottom - top) == (e_right - e_left + 1, e_bottom - e_top),
          "the copy is %dx%d grid steps, Enter is %dx%d" % (right - left, bottom - top, e_right - e_left, e_bottom - e_top))
    check(bound.get(new) == "54", "the copy is bound to %r, not the scan code 54" % bound.get(new))
    overlaps = [k for k, (l, t, r, b) in after.items()
                if k != new and l < right and left < r and t < bottom and top < b]
    check(not overlaps, "the copy overlaps the outlines %s" % overlaps)
    changed = sorted(k for k in before if before[k] != after.get(k))
    check(not changed, "other outlines changed too: %s" % changed)


def close_unsaved(editor):
    """Closing with unsaved changes asks; No leaves every file as it was."""
    before = editor.files()
    editor.menu("View", "Design Mode")
    editor.menu("Layout", "New Outline")
    editor.menu("File", "Exit")
    no = editor.find("push button", "No")
    dialog = no
    while dialog is not None and dialog.getRoleName() not in ("alert", "dialog"):
        dialog = dialog.parent
    check(dialog is not None, "the question is not in an accessible dialog")
    check(any((label.name or "").startswith("Save changes to") and (label.name or "").endswith("/us.kbf?")
              for label in [dialog.getChildAtIndex(i) for i in range(dialog.childCount)]),
          "the dialog does not ask to save us.kbf\n" + editor.tree(dialog))
    editor.act(no)
    editor.wait(editor.exited, "the editor to end")
    check(editor.process.returncode == 0, "the editor ended with %s" % editor.process.returncode)
    check(editor.files() == before, "files changed although the user answered No")


def legends_and_about(editor):
    """View > Keysym Legends switches off and on; Help > About opens a box that OK closes."""
    def legends_checked():
        view = editor.find("menu item", "View")
        item = editor.find("menu item", "Keysym Legends", root=view)
        return item.getState().contains(editor.atspi.STATE_CHECKED)
    check(legends_checked(), "the legends are not on at start")
    editor.menu("View", "Keysym Legends")
    editor.wait(lambda: not legends_checked(), "Keysym Legends to be unchecked")
    editor.menu("View", "Keysym Legends")
    editor.wait(legends_checked, "Keysym Legends to be checked again")

    editor.menu("Help", "About Morva...")
    ok = editor.find("push button", "OK")
    box = ok
    while box is not None and box.getRoleName() != "dialog":
        box = box.parent
    check(box is not None and box.name == "About Morva", "the About box is not an accessible dialog named About Morva")
    editor.act(ok)
    editor.wait(lambda: editor._search(editor.app, "dialog", "About Morva", None) is None, "the About box to close")


def session_keys():
    return subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout


def file_item_enabled(editor, name):
    item = editor.find("menu item", name, root=editor.find("menu item", "File"))
    return item.getState().contains(editor.atspi.STATE_ENABLED)


class SessionKeyA:
    """The session's A types q while the scenario runs, a key the keyboard
    changes; the X server gets its own row back however the scenario ends."""

    def __enter__(self):
        self.row = next(line for line in session_keys().splitlines() if line.startswith("keycode  38 ="))
        subprocess.run(["xmodmap", "-e", "keycode 38 = q Q"], check=True)
        return self

    def __exit__(self, *failure):
        subprocess.run(["xmodmap", "-e", self.row], check=True)
        check(self.row in session_keys().splitlines() or failure[0], "the X server's A was not put back")


def session_keymap(editor):
    """File > Apply to Session sets the X keymap; Restore puts the old one back exactly; Exit offers to restore."""
    with SessionKeyA():
        before = session_keys()
        check("XF86Switch_VT_1" in before, "the server's keymap is not the us layout's:\n" + before)
        check(not file_item_enabled(editor, "Restore Session Keymap"),
              "Restore Session Keymap is on before anything was applied")
        editor.menu("File", "Apply to Session")
        # The keyboard's four columns replace the session's; F1, the same in
        # both, keeps the layout's Ctrl+Alt level to the first console.
        editor.wait(lambda: "keycode  38 = a A a A\n" in session_keys(), "A to show the keyboard's four columns")
        check("XF86Switch_VT_1" in session_keys(), "Apply to Session took F1's console switching away")
        editor.wait(lambda: file_item_enabled(editor, "Restore Session Keymap"), "Restore Session Keymap to be on")
        editor.menu("File", "Restore Session Keymap")
        editor.wait(lambda: session_keys() == before, "the keymap to be as it was")

        editor.menu("File", "Apply to Session")
        editor.wait(lambda: session_keys() != before, "the keyboard to be applied again")
        editor.menu("File", "Exit")
        editor.act(editor.find("push button", "Yes"))
        editor.wait(editor.exited, "the editor to end")
        check(editor.process.returncode == 0, "the editor ended with %s" % editor.process.returncode)
        check(session_keys() == before, "the keymap was not restored at exit")


def session_keymap_after_crash(editor):
    """An editor that applied a keyboard is killed; a new editor's File > Restore Session Keymap gives back the keymap from before."""
    with SessionKeyA():
        before = session_keys()
        editor.menu("File", "Apply to Session")
        editor.wait(lambda: session_keys() != before, "the keyboard to be applied")
        editor.process.send_signal(signal.SIGKILL)
        editor.process.wait()
        check(session_keys() != before, "the keymap changed back when the editor was killed")
        kept = os.path.join(editor.runtime, "morva-session-keymap-" + os.environ["DISPLAY"].replace(":", "_"))
        check(os.path.exists(kept), "no keymap was kept at %s" % kept)
        second = Editor(os.environ["MORVA_BIN"], os.environ["MORVA_DATA"], runtime=editor.runtime)
        try:
            second.wait(lambda: file_item_enabled(second, "Restore Session Keymap"),
                        "Restore Session Keymap to be on in a new editor")
            second.menu("File", "Restore Session Keymap")
            second.wait(lambda: session_keys() == before, "the keymap from before the Apply to be back")
            check(not os.path.exists(kept), "the kept keymap is still there after Restore")
        finally:
            second.close()


def named(editor, name, root=None, description=None):
    """The first object of that name, whatever its role (the cells of lists
    and trees have roles that differ between Qt versions)."""
    def probe():
        stack = [root or editor.app]
        while stack:
            acc = stack.pop(0)
            if acc is None:
                continue
            if acc.name == name and (description is None or acc.description == description):
                return acc
            stack.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
        return None
    return editor.wait(probe, "an object named %r" % name + (" describing %r" % description if description else ""))


def keysym_editor(editor):
    """Keyboard > Keysym Editor: add U+017F to Latin-1 and save; the keysym dialog then lists U017F with its character."""
    path = os.path.join(editor.keyboards, "keysyms.ini")
    with open(path, "rb") as f:
        before = f.read()
    editor.menu("Keyboard", "Keysym Editor...")
    dialog = editor.find("dialog", "Keysym Editor")
    unnamed = [c for c in editor.children(dialog, "push button") if not c.name]
    check(not unnamed, "buttons without a name in the keysym editor")
    sets = named(editor, "Character sets", root=dialog)
    latin1 = named(editor, "Latin-1", root=sets)
    editor.act(latin1)
    editor.wait(lambda: editor.is_selected(latin1), "Latin-1 to be selected")
    table = named(editor, "Keysyms of the set")
    named(editor, "space", root=table)
    field = editor.find("text", "Keysym, character or U+code", root=dialog)
    field.queryEditableText().setTextContents("U+017F")
    editor.act(editor.find("push button", "Add", root=dialog))

    def added_row():
        # The new keysym is the set's last row: look there, not through
        # every cell of the table, which takes AT-SPI minutes.
        for i in range(table.childCount - 1, max(-1, table.childCount - 60), -1):
            cell = table.getChildAtIndex(i)
            if cell is not None and cell.name == "U017F":
                return cell
        return None
    editor.wait(added_row, "U017F to be listed in Latin-1")
    editor.act(editor.find("push button", "Save", root=dialog))
    editor.wait(lambda: editor._search(editor.app, "dialog", "Keysym Editor", None) is None, "the keysym editor to close")
    with open(path, "rb") as f:
        after = f.read()
    check(after == before.replace(b"ydiaeresis=ff\n", b"ydiaeresis=ff\nU017F=100017f\n", 1),
          "keysyms.ini changed otherwise than by the one line")

    # The same editor's keysym dialog lists it under Latin-1 with its character.
    editor.keys("a")
    editor.menu("Keyboard", "Keysyms of the Selected Key...")
    # Key A's column 1 is a, so the dialog shows Latin-1.
    keysyms = editor.find("list", "Keysyms")
    named(editor, "U017F", root=keysyms, description="\u017f")


def keysym_dialog_on(editor, letter):
    """Selects the letter's cap by pressing its key and opens its keysym
    dialog with Ctrl+K; returns the cap and the dialog."""
    cap = editor.find("push button", letter)
    editor.keys(letter.lower())
    editor.wait(lambda: editor.is_selected(cap), "the %s cap to become selected" % letter)
    editor.keys("ctrl+k")
    dialog = editor.wait(lambda: editor.window_named("Key " + letter), "the keysym dialog on " + letter)
    return cap, dialog


def keysym_table_notice(editor):
    """The keysym dialog is open on A when another program adds U017F to keysyms.ini and sends KEYSYMEDITOR: the open dialog lists it."""
    _, dialog = keysym_dialog_on(editor, "A")
    # Key A's column 1 is a, so the dialog shows Latin-1.
    keysyms = editor.find("list", "Keysyms", root=dialog)
    named(editor, "ydiaeresis", root=keysyms)
    check(all(keysyms.getChildAtIndex(i) is None or keysyms.getChildAtIndex(i).name != "U017F"
              for i in range(keysyms.childCount)), "U017F listed before the table has it")
    path = os.path.join(editor.keyboards, "keysyms.ini")
    with open(path, "rb") as f:
        table = f.read()
    with open(path, "wb") as f:
        f.write(table.replace(b"ydiaeresis=ff\n", b"ydiaeresis=ff\nU017F=100017f\n", 1))
    answer = editor.notify("KEYSYMEDITOR")
    check(answer == "1", "the editor answered KEYSYMEDITOR with %r" % answer)
    named(editor, "U017F", root=keysyms, description="\u017f")
    check(editor.window_named("Key A") is not None, "the keysym dialog closed")


def type_character(editor):
    """Select E, open the keysym dialog, type é into column 2, Apply, Save: the file holds e9@eacute there."""
    cap = editor.find("push button", "E")
    editor.keys("e")
    editor.wait(lambda: editor.is_selected(cap), "the E cap to become selected")
    editor.menu("Keyboard", "Keysyms of the Selected Key...")
    field = editor.find("text", "Column 2")
    field.queryComponent().grabFocus()
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the column 2 field to have the focus")
    # A real key that types the character: xdotool lends it a keycode.
    subprocess.run(["xdotool", "key", "--delay", "50", "ctrl+a", "eacute", "Return"], check=True)
    editor.wait(lambda: field.queryText().getText(0, -1) == "eacute", "column 2 to show eacute")
    editor.act(editor.find("push button", "Apply"))
    editor.wait(lambda: "key E" in editor.status(), "the status bar to say the keysyms of key E changed")
    editor.menu("File", "Save")
    path = os.path.join(editor.keyboards, "us.kbf")

    def key_line():
        with open(path) as f:
            return next((line for line in f.read().splitlines() if line.startswith("12=")), "")
    editor.wait(lambda: key_line() == "12=R 65@e e9@eacute 65@e 45@E", "us.kbf to hold e9@eacute in column 2 of E (it holds %r)" % key_line())


def key_line(editor, section, name):
    """The value of a line of us.kbf's section, or None."""
    current = None
    with open(os.path.join(editor.keyboards, "us.kbf"), encoding="latin-1") as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                current = line.strip("[]").lower()
            elif current == section and line.split("=", 1)[0] == name:
                return line.split("=", 1)[1]
    return None


def pick_keysym(editor, character):
    """Finds the keysym of a character ("U+00E9") in the open binding editor
    and puts it into the current column, through the editor's own buttons."""
    search = editor.find("text", "Search")
    # A pressed button clicks a moment after its action answers: the
    # wizard's keysym page loads its binding only as it shows.
    editor.wait(lambda: search.getState().contains(editor.atspi.STATE_SHOWING), "the Search field to show")
    search.queryEditableText().setTextContents(character)
    editor.act(editor.find("push button", "Find"))
    # Find empties the field once it has selected the character's keysym;
    # Use Selected takes what is selected when it clicks.
    editor.wait(lambda: search.queryText().getText(0, -1) == "", "Find to select the keysym of %s" % character)
    editor.act(editor.find("push button", "Use Selected"))


def eacute_into_e_column_2(editor):
    """Selects the E cap by pressing E, opens its keysym dialog with Ctrl+K,
    checks Column 2 through its action and puts eacute there; returns the
    cap and the dialog, with Apply not yet pressed."""
    cap, dialog = keysym_dialog_on(editor, "E")
    radio = editor.find("radio button", "Column 2", root=dialog)
    editor.act(radio)
    editor.wait(lambda: radio.getState().contains(editor.atspi.STATE_CHECKED), "Column 2 to be checked")
    pick_keysym(editor, "U+00E9")
    column2 = editor.find("text", "Column 2", root=dialog)
    editor.wait(lambda: column2.queryText().getText(0, -1) == "eacute", "column 2 to read eacute")
    return cap, dialog


def choose_charset(editor, dialog, name):
    """Opens the Character set drop-down through its action and chooses the
    set by its entry in the open list, as a screen reader does."""
    box = editor.find("combo box", "Character set", root=dialog)
    editor.act(box, "ShowMenu")
    sets = editor.find("list", "Character set", root=box)
    editor.wait(lambda: sets.getState().contains(editor.atspi.STATE_SHOWING), "the list of character sets to open")
    editor.act(editor.find("list item", name, root=sets))
    editor.wait(lambda: not sets.getState().contains(editor.atspi.STATE_SHOWING), "the list to close with %s chosen" % name)


def keysym_dialog(editor):
    """E gets eacute in column 2: the Column 2 radio checked through its action, Latin-2 then Latin-1 chosen from the open list of sets, eacute from the keysym list, Apply, Ctrl+S."""
    cap, dialog = keysym_dialog_on(editor, "E")
    radio = editor.find("radio button", "Column 2", root=dialog)
    editor.act(radio)
    editor.wait(lambda: radio.getState().contains(editor.atspi.STATE_CHECKED), "Column 2 to be checked")
    keysyms = editor.find("list", "Keysyms", root=dialog)
    choose_charset(editor, dialog, "Latin-2")
    named(editor, "Aogonek", root=keysyms)
    choose_charset(editor, dialog, "Latin-1")
    eacute = named(editor, "eacute", root=keysyms)
    editor.act(eacute)
    editor.wait(lambda: editor.is_selected(eacute), "eacute to be selected")
    editor.act(editor.find("push button", "Use Selected", root=dialog))
    column2 = editor.find("text", "Column 2", root=dialog)
    editor.wait(lambda: column2.queryText().getText(0, -1) == "eacute", "column 2 to read eacute")
    column1 = editor.find("text", "Column 1", root=dialog)
    check(column1.queryText().getText(0, -1) == "e", "column 1 reads %r" % column1.queryText().getText(0, -1))
    editor.act(editor.find("push button", "Apply", root=dialog))
    editor.wait(lambda: "key E" in editor.status(), "the status bar to say the keysyms of key E changed")
    editor.keys("ctrl+s")
    editor.wait(lambda: (key_line(editor, "keys", "12") or "").split(" ")[2:3] == ["e9@eacute"],
                "us.kbf's key 12 to hold eacute in column 2 (it holds %r)" % key_line(editor, "keys", "12"))
    editor.wait(lambda: "us.kbf" in editor.status(), "the status bar to say us.kbf was saved")


def column_through_text(editor):
    """Column 2 of E set to é through the text interface, with no focus and no Enter, enables Apply and reads eacute; Apply and Ctrl+S save it."""
    cap, dialog = keysym_dialog_on(editor, "E")
    apply = editor.find("push button", "Apply", root=dialog)
    check(not apply.getState().contains(editor.atspi.STATE_ENABLED), "Apply is on before anything was changed")
    column2 = editor.find("text", "Column 2", root=dialog)
    column2.queryEditableText().setTextContents("\u00e9")
    editor.wait(lambda: apply.getState().contains(editor.atspi.STATE_ENABLED), "Apply to be on")
    editor.wait(lambda: column2.queryText().getText(0, -1) == "eacute" and column2.description == "\u00e9",
                "column 2 to read eacute and describe \u00e9 (it reads %r, %r)"
                % (column2.queryText().getText(0, -1), column2.description))
    editor.act(apply)
    editor.wait(lambda: "key E" in editor.status(), "the status bar to say the keysyms of key E changed")
    editor.keys("ctrl+s")
    editor.wait(lambda: (key_line(editor, "keys", "12") or "").split(" ")[2:3] == ["e9@eacute"],
                "us.kbf's key 12 to hold eacute in column 2 (it holds %r)" % key_line(editor, "keys", "12"))


def start_compose_wizard(editor):
    editor.keys("ctrl+shift+c")
    editor.find("dialog", "Compose Sequences")
    editor.act(editor.find("push button", "Add..."))
    return editor.find("text", "First key")


def capture_window(editor, active=False):
    """The capture window that is showing (and, when active, has the
    keyboard), or None. Once opened, the other key's capture window stays in
    the tree, hidden, so a way-out label alone says nothing."""
    wanted = [editor.atspi.STATE_SHOWING] + ([editor.atspi.STATE_ACTIVE] if active else [])
    for i in range(editor.app.childCount):
        window = editor.app.getChildAtIndex(i)
        try:
            state = window.getState()
        except Exception:
            continue
        if all(state.contains(s) for s in wanted) \
                and editor._search(window, "label", CAPTURE_WAY_OUT, None) is not None:
            return window
    return None


def capture_showing(editor):
    return capture_window(editor) is not None


def capture_key(editor, button_name, *keys):
    editor.act(editor.find("push button", button_name))
    editor.wait(lambda: capture_window(editor, active=True), "the capture window to show and take the keyboard")
    editor.keys_to_focus(*keys)


CAPTURE_WAY_OUT = ("Every key, Escape included, is captured. To close without capturing, "
                   "click Cancel or press Escape while holding Ctrl.")


def compose(editor):
    """Shift + A, E gives eacute: us.kbf holds S1E.12=... e9@eacute."""
    first = start_compose_wizard(editor)
    capture_key(editor, "Press the key... First key", "a")
    editor.wait(lambda: first.queryText().getText(0, -1).startswith("A"), "the first key to read A")
    shift = editor.find("radio button", "Shift")
    editor.act(shift)
    editor.wait(lambda: shift.getState().contains(editor.atspi.STATE_CHECKED), "Shift to be checked")
    second = editor.find("text", "Second key")
    capture_key(editor, "Press the key... Second key", "e")
    editor.wait(lambda: second.queryText().getText(0, -1).startswith("E"), "the second key to read E")
    editor.act(editor.find("push button", "Next >"))
    pick_keysym(editor, "U+00E9")
    editor.act(editor.find("push button", "Finish"))
    editor.wait(lambda: editor.dialog_gone("dialog", "Compose Sequence"), "the wizard to close")
    editor.act(editor.find("push button", "Close"))
    editor.wait(lambda: editor.dialog_gone("dialog", "Compose Sequences"), "the compose dialog to close")
    editor.keys("ctrl+s")
    editor.wait(lambda: "e9@eacute" in (key_line(editor, "compose", "S1E.12") or ""),
                "us.kbf to hold S1E.12 with eacute (it holds %r)" % key_line(editor, "compose", "S1E.12"))


def key_capture_escape(editor):
    """Escape is a key to capture; Ctrl+Escape closes the capture window without one."""
    first = start_compose_wizard(editor)
    capture_key(editor, "Press the key... First key", "Escape")
    editor.wait(lambda: first.queryText().getText(0, -1).startswith("Esc"), "the first key to read Escape")
    second = editor.find("text", "Second key")
    capture_key(editor, "Press the key... Second key", "ctrl+Escape")
    editor.wait(lambda: not capture_showing(editor), "the capture window to close")
    check(second.queryText().getText(0, -1) == "", "the second key reads %r" % second.queryText().getText(0, -1))
    # The Cancel button closes it too, through its action.
    editor.act(editor.find("push button", "Press the key... Second key"))
    window = editor.wait(lambda: capture_window(editor), "the capture window to show again")
    editor.act(editor.find("push button", "Cancel", root=window))
    editor.wait(lambda: not capture_showing(editor), "the capture window to close by Cancel")
    check(second.queryText().getText(0, -1) == "", "the second key reads %r" % second.queryText().getText(0, -1))


def macro_binding(editor):
    """A new macro (Farewell; Greeting is one of the bundled macros) made in the chooser, bound to Shift + B; us.kbf and macros.ini hold them."""
    editor.keys("ctrl+m")
    bindings = editor.wait(lambda: editor.window_named("Macro Bindings"), "the Macro Bindings dialog")
    editor.act(editor.find("push button", "Add...", root=bindings))
    binding = editor.wait(lambda: editor.window_named("Macro Binding", exact=True), "the Macro Binding dialog")
    macro_field = editor.find("text", "Macro", root=binding)
    editor.act(editor.find("push button", "Choose...", root=binding))
    chooser = editor.wait(lambda: editor.window_named("Choose a Macro"), "the macro chooser")
    editor.act(editor.find("push button", "New...", root=chooser))
    made = editor.wait(lambda: editor.window_named("Macro", exact=True), "the macro editor")
    editor.find("text", "Macro name", root=made).queryEditableText().setTextContents("Farewell")
    editor.find("text", "Macro text", root=made).queryEditableText().setTextContents("Hello there")
    editor.act(editor.find("push button", "OK", root=made))
    editor.wait(lambda: editor.window_named("Macro", exact=True) is None, "the macro editor to close")

    # The chooser's objects are found again once the macro editor has gone:
    # the ones found before its closing may no longer be on the bus.
    editor.wait(lambda: editor._search(editor.window_named("Choose a Macro"), "list item", "Farewell", None),
                "the chooser to list Farewell")
    editor.act_in_window("Choose a Macro", "push button", "OK")
    editor.wait(lambda: macro_field.queryText().getText(0, -1) == "Farewell", "the Macro field to read Farewell")
    shift = editor.find("radio button", "Shift", root=binding)
    editor.act(shift)
    editor.wait(lambda: shift.getState().contains(editor.atspi.STATE_CHECKED), "Shift to be checked")
    key = editor.find("list item", "B", root=binding)
    editor.act(key)
    editor.wait(lambda: editor.is_selected(key), "the key B to be selected")
    editor.act(editor.find("push button", "OK", root=binding))
    editor.wait(lambda: editor.window_named("Macro Binding", exact=True) is None, "the binding dialog to close")
    editor.act(editor.find("push button", "Close", root=bindings))
    editor.wait(lambda: editor.window_named("Macro Bindings") is None, "the Macro Bindings dialog to close")
    editor.keys("ctrl+s")
    editor.wait(lambda: "Farewell" in (key_line(editor, "macro_bindings", "S30") or ""),
                "us.kbf to bind Farewell to S30 (it holds %r)" % key_line(editor, "macro_bindings", "S30"))
    with open(os.path.join(editor.keyboards, "macros.ini"), encoding="latin-1") as f:
        check("Hello there" in f.read(), "macros.ini does not hold the new macro's text")


def menu_open(editor, name):
    """Whether the menu bar's menu of that name is open: its item holds its
    popup (a "popup menu" to AT-SPI, not a top-level window), which is
    showing while the menu is open."""
    bar = editor.find("menu bar", "Menu bar")
    item = editor._search(bar, "menu item", name, None)
    popup = item.getChildAtIndex(0) if item is not None and item.childCount else None
    return popup is not None and popup.getState().contains(editor.atspi.STATE_SHOWING)


def keyboard_only(editor):
    """F10 and Alt+letter open every menu; each dialog by its shortcut; Ctrl+S; out of the view and back."""
    keyboard = editor.find("panel", "Keyboard")
    cap = editor.find("push button", "A")

    def menu_showing(name):
        return menu_open(editor, name)

    editor.keys("F10")
    editor.wait(lambda: menu_showing("File"), "F10 to open the File menu")
    editor.keys_to_focus("Escape", "Escape")
    editor.wait(lambda: not menu_showing("File"), "Escape to close the File menu")
    for letter, name in (("f", "File"), ("k", "Keyboard"), ("v", "View"), ("h", "Help")):
        editor.keys("alt+" + letter)
        editor.wait(lambda: menu_showing(name), "Alt+%s to open the %s menu" % (letter.upper(), name))
        editor.keys_to_focus("Escape", "Escape")
        editor.wait(lambda: not menu_showing(name), "Escape to close the %s menu" % name)
    # The keys still select their caps.
    editor.keys("a")
    editor.wait(lambda: editor.is_selected(cap), "the A cap to become selected")
    # Each dialog by its shortcut; Escape closes it.
    for keys, name in (("ctrl+k", "Key A"), ("ctrl+shift+c", "Compose Sequences"), ("ctrl+m", "Macro"),
                       ("ctrl+shift+k", "Keyboard")):
        editor.keys(keys)
        editor.wait(lambda: editor.window_named(name), "%s to open the window %s..." % (keys, name))
        editor.keys_to_focus("Escape")
        editor.wait(lambda: editor.window_named(name) is None, "Escape to close the window %s..." % name)
    # Nothing changed: Ctrl+S says why Save is off.
    editor.keys("ctrl+s")
    editor.wait(lambda: editor.status().startswith("Nothing to save"), "the status bar to say there is nothing to save")
    # Leave the keyboard view and come back.
    editor.keys("ctrl+Tab")
    editor.wait(lambda: not keyboard.getState().contains(editor.atspi.STATE_FOCUSED), "Ctrl+Tab to leave the keyboard view")
    editor.keys_to_focus("F6")
    editor.wait(lambda: keyboard.getState().contains(editor.atspi.STATE_FOCUSED), "F6 to come back to the keyboard view")
    # In design mode Save says to switch to mapping mode.
    editor.keys("alt+v")
    editor.wait(lambda: menu_showing("View"), "Alt+V to open the View menu")
    editor.act(editor.find("menu item", "Design Mode"))
    editor.keys("ctrl+s")
    editor.wait(lambda: "mapping mode" in editor.status(), "the status bar to say Save is for mapping mode")


def undo_keysyms(editor):
    """Apply eacute to E, save; Edit > Undo brings the old binding back to the cap and, saved, to us.kbf."""
    before = editor.find("push button", "E").description
    cap, dialog = eacute_into_e_column_2(editor)
    editor.act(editor.find("push button", "Apply", root=dialog))
    editor.wait(lambda: "key E" in editor.status(), "the status bar to say the keysyms of key E changed")
    editor.wait(lambda: cap.description != before, "the E cap to describe its new binding")
    editor.keys("ctrl+s")
    editor.wait(lambda: (key_line(editor, "keys", "12") or "").split(" ")[2:3] == ["e9@eacute"],
                "us.kbf's key 12 to hold eacute in column 2")
    editor.menu("Edit", "Undo Keysyms")
    editor.wait(lambda: cap.description == before, "the E cap to describe its old binding (%r)" % cap.description)
    # Undone past the save: the keyboard is modified again.
    editor.keys("ctrl+s")
    editor.wait(lambda: (key_line(editor, "keys", "12") or "").split(" ")[2:3] == ["45@E"],
                "us.kbf's key 12 to hold E in column 2 again (it holds %r)" % key_line(editor, "keys", "12"))


def undo_delete_outline(editor):
    """Design mode: delete the 5 key's outline; Edit > Undo brings it back with its caption and binding."""
    cap = editor.find("push button", "5")
    binding = cap.description
    editor.menu("View", "Design Mode")
    keyboard = editor.find("panel", "Keyboard")
    editor.wait(lambda: any("grid" in o.description for o in editor.children(keyboard, "push button")),
                "the outlines of design mode")
    count = len(editor.children(keyboard, "push button"))
    outline = editor.find("push button", "5")
    place = outline.description
    editor.act(outline)
    editor.wait(lambda: editor.is_selected(outline), "the 5 outline to become selected")
    editor.menu("Layout", "Delete Outline")
    editor.act(editor.find("push button", "Yes"))
    editor.wait(lambda: len(editor.children(keyboard, "push button")) == count - 1, "the 5 outline to be deleted")
    check(not any(o.name == "5" for o in editor.children(keyboard, "push button")), "an outline is still named 5")
    editor.menu("Edit", "Undo Delete Outline")
    editor.wait(lambda: len(editor.children(keyboard, "push button")) == count, "the outline to come back")
    back = editor.find("push button", "5", root=keyboard)
    check(back.description == place, "the outline came back as %r, was %r" % (back.description, place))
    editor.menu("View", "Mapping Mode")
    editor.wait(lambda: any(c.name == "5" and c.description == binding for c in editor.children(keyboard, "push button")),
                "the 5 cap to come back with its binding %r" % binding)


def try_desktop_layout(editor):
    """New from Desktop Layout: search German, choose German (no dead keys) on pc105, whose ß level the four columns cannot carry (said); in Try the Keyboard the physical keys Right Alt and Q type @."""
    editor.menu("File", "New from Desktop Layout...")
    dialog = editor.find("dialog", "New from Desktop Layout")
    search = editor.find("text", "Search", root=dialog)
    search.queryEditableText().setTextContents("German")
    row = named(editor, "German (no dead keys)", root=dialog)
    # The list's own type-ahead moves to the row, as a user picks it.
    layouts = named(editor, "Desktop layouts", root=dialog)
    search.queryComponent().grabFocus()
    editor.wait(lambda: search.getState().contains(editor.atspi.STATE_FOCUSED), "the search field to have the focus")
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    editor.wait(lambda: layouts.getState().contains(editor.atspi.STATE_FOCUSED), "the list to have the focus")
    subprocess.run(["xdotool", "type", "--delay", "60", "German (no"], check=True)
    editor.wait(lambda: editor.is_selected(row), "German (no dead keys) to be selected")
    ok = editor.find("push button", "OK", root=dialog)
    editor.wait(lambda: ok.getState().contains(editor.atspi.STATE_ENABLED), "OK to be on")
    editor.act(ok)
    templates = editor.find("dialog", "Layout Templates")
    pc105 = named(editor, "pc105", root=templates)
    # A double click on pc105, the way a user picks it, makes the keyboard.
    box = pc105.queryComponent().getExtents(editor.atspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + 10), str(box.y + box.height // 2),
                    "click", "--repeat", "2", "--delay", "80", "1"], check=True)
    editor.wait(lambda: editor.dialog_gone("dialog", "Layout Templates"), "the new keyboard to be made")
    # What the four columns cannot carry is said of the layout, the key
    # named as its cap shows it.
    said = editor.find("label", "The four keysym columns cannot carry everything these keys do in the layout "
                       "de(nodeadkeys); the rest is left out: \u00df: U1E9E")
    box = said
    while box is not None and box.getRoleName() not in ("alert", "dialog"):
        box = box.parent
    editor.act(editor.find("push button", "OK", root=box))
    editor.wait(lambda: editor.dialog_gone("label", said.name), "the warning to close")

    editor.menu("Keyboard", "Try the Keyboard...")
    field = editor.find("text", "Type with the keyboard being edited")
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the field to have the focus")
    # The server's own layout is us: Right Alt is keycode 108 and types
    # Alt_R there; the window reads the physical key, not its keysym.
    subprocess.run(["xdotool", "keydown", "--delay", "50", "Alt_R", "key", "--delay", "50", "q",
                    "keyup", "Alt_R"], check=True)
    editor.wait(lambda: field.queryText().getText(0, -1) == "@",
                "the field to show @ (it shows %r)" % field.queryText().getText(0, -1))


def find_character(editor):
    """Keyboard > Find Character: @ is Shift+2 on us.kbf, and é is typed by nothing there."""
    editor.keys("ctrl+f")
    dialog = editor.wait(lambda: editor.window_named("Find Character", exact=True), "the Find Character dialog")
    field = editor.find("text", "Character", root=dialog)
    found = editor.find("list", "Typed by", root=dialog)
    field.queryEditableText().setTextContents("@")
    editor.act(editor.find("push button", "Find", root=dialog))
    named(editor, "Shift+2 (column 2)", root=found)
    field.queryEditableText().setTextContents("\u00e9")
    editor.act(editor.find("push button", "Find", root=dialog))
    editor.find("label", "Nothing on this keyboard types \u00e9.", root=dialog)
    check(found.childCount == 0, "the list still holds %d lines after a character nothing types" % found.childCount)
    editor.act(editor.find("push button", "Close", root=dialog))
    editor.wait(lambda: editor.window_named("Find Character", exact=True) is None, "the Find Character dialog to close")


def desktop_layout(editor):
    """File > New from Desktop Layout: German (dead acute) on pc105, which the Layout Templates dialog offers first with a note; its caps type y, ß and dead_acute."""
    editor.menu("File", "New from Desktop Layout...")
    dialog = editor.wait(lambda: editor.window_named("New from Desktop Layout", exact=True),
                         "the New from Desktop Layout dialog")
    editor.find("text", "Search", root=dialog).queryEditableText().setTextContents("German (dead acute)")
    ok = editor.find("push button", "OK", root=dialog)
    editor.wait(lambda: ok.getState().contains(editor.atspi.STATE_ENABLED), "OK to be on once German (dead acute) is listed")
    editor.act(ok)
    templates = editor.wait(lambda: editor.window_named("Layout Templates", exact=True), "the layout templates")
    pc105 = named(editor, "pc105", root=templates)
    # The template the layout needs is offered first, and a note says why.
    editor.find("label", "The layout de(deadacute) needs the layout template pc105: its outlines hold the keys of "
                "the layout.", root=templates)
    editor.wait(lambda: editor.is_selected(pc105), "pc105 to be offered first")
    editor.act(pc105)
    editor.wait(lambda: editor.is_selected(pc105), "pc105 to be selected")
    editor.act_in_window("Layout Templates", "push button", "OK")
    editor.wait(lambda: editor.window_named("Layout Templates", exact=True) is None, "the layout templates to close")
    keyboard = editor.find("panel", "Keyboard")

    def cap_typing(first):
        for i in range(keyboard.childCount):
            cap = keyboard.getChildAtIndex(i)
            if cap is not None and "; Column 1: %s;" % first in (cap.description or ""):
                return cap
        return None
    # German (dead acute): ß beside 0, ´ a dead key, ^ a plain one, Z and Y
    # swapped; the caps read the characters and the dead key's accent.
    editor.wait(lambda: cap_typing("y") and cap_typing("\u00df") and cap_typing("acute accent (dead key)")
                and cap_typing("^"), "caps that type y, \u00df, a dead acute accent and ^ in column 1")
    # The cap is named by what it types; the desktop's label of its key is in its description.
    z = cap_typing("z")
    check(z.name == "Z" and z.description.startswith("Key label on the desktop: Y;"),
          "z is typed by the cap %r (%r)" % (z.name, z.description))


def dialog_answers_at_once(editor):
    """Keyboard > Keyboard Settings answers within a second while its dialog is open, and the open dialog's controls answer too."""
    item = editor.find("menu item", "Keyboard Settings...", root=editor.find("menu item", "Keyboard"))
    start = time.time()
    editor.act(item)
    took = time.time() - start
    dialog = editor.wait(lambda: editor.window_named("Keyboard Settings", exact=True), "the Keyboard Settings dialog")
    check(took < 1.0, "the menu entry answered after %.1f s" % took)
    start = time.time()
    editor.act(editor.find("push button", "Cancel", root=dialog))
    check(time.time() - start < 1.0, "Cancel answered after %.1f s" % (time.time() - start))
    editor.wait(lambda: editor.window_named("Keyboard Settings", exact=True) is None, "the dialog to close")


def answer_alert(editor, text, what):
    """Waits for the message box saying text and closes it with its OK."""
    label = editor.find("label", text)
    alert = label
    while alert is not None and alert.getRoleName() != "alert":
        alert = alert.parent
    check(alert is not None, "%s is not in a message box" % what)
    editor.act(editor.find("push button", "OK", root=alert))
    editor.wait(lambda: editor.dialog_gone("label", text), "the message box to close")


def install_for_desktop(editor):
    """File › Install for the Desktop asks the layout's name and description, refuses an empty description, installs into the user's XKB folder; Uninstall lists it and removes it."""
    xkb = os.path.join(editor.dir, "config", "xkb")
    editor.menu("File", "Install for the Desktop...")
    dialog = editor.wait(lambda: editor.window_named("Install for the Desktop", exact=True), "the install dialog")
    name = editor.find("text", "Layout name", root=dialog)
    check(name.queryText().getText(0, -1) == "morva_us", "the layout name reads %r" % name.queryText().getText(0, -1))
    description = editor.find("text", "Description", root=dialog)
    description.queryEditableText().setTextContents("")
    editor.act(editor.find("push button", "OK", root=dialog))
    answer_alert(editor, "Type a description: the desktop's list of layouts shows the layout by it.",
                 "the refusal of an empty description")
    check(not os.path.exists(xkb), "something was written into %s" % xkb)
    description.queryEditableText().setTextContents("My US keyboard")
    editor.act_in_window("Install for the Desktop", "push button", "OK")
    installed = editor.wait(lambda: next((a for a in (editor.app.getChildAtIndex(i) for i in range(editor.app.childCount))
                                          if a is not None and a.getRoleName() == "alert"), None),
                            "the message that the layout is installed")
    editor.act(editor.find("push button", "OK", root=installed))
    with open(os.path.join(xkb, "rules", "evdev.xml"), encoding="utf-8") as f:
        check("<description>My US keyboard</description>" in f.read(), "evdev.xml does not describe morva_us")

    editor.wait(lambda: editor.window_named("Install for the Desktop", exact=True) is None, "the install dialog to close")
    editor.menu("File", "Uninstall from the Desktop...")
    dialog = editor.wait(lambda: editor.window_named("Uninstall from the Desktop", exact=True), "the uninstall dialog")
    named(editor, "morva_us", root=dialog)
    named(editor, "My US keyboard", root=dialog)
    editor.act_in_window("Uninstall from the Desktop", "push button", "OK")
    editor.wait(lambda: not os.path.exists(os.path.join(xkb, "symbols", "morva_us")), "the layout to be removed")


def size_in_readout(editor):
    """Design mode: select the 5 key's outline, type a narrower width in the read-out, save under a new layout name; Edit > Undo puts the field back."""
    before, keys = layout_outlines(os.path.join(editor.keyboards, "pc105.kbt"))
    five = keys["5"]
    left, top, right, bottom = before[five]
    editor.menu("View", "Design Mode")
    keyboard = editor.find("panel", "Keyboard")
    editor.wait(lambda: any("grid" in o.description for o in editor.children(keyboard, "push button")),
                "the outlines of design mode")
    outline = editor.find("push button", "5")
    editor.act(outline)
    editor.wait(lambda: editor.is_selected(outline), "the 5 outline to become selected")
    width = editor.find("spin button", "Width")
    editor.wait(lambda: width.queryValue().currentValue == right - left,
                "the Width field to read %d grid steps (it reads %r)" % (right - left, width.queryValue().currentValue))
    # Typed as a user types: the text of the field, then Enter.
    width.queryComponent().grabFocus()
    try:
        width.queryEditableText().setTextContents(str(right - left - 1))
    except NotImplementedError:
        width.queryValue().currentValue = float(right - left - 1)
    editor.keys("Return")
    editor.wait(lambda: width.queryValue().currentValue == right - left - 1, "the Width field to read %d" % (right - left - 1))
    path = save_under_new_layout(editor, "narrow")
    after, _ = layout_outlines(path)
    check(after.get(five) == (left, top, right - 1, bottom), "outline 5 is %s, was %s" % (after.get(five), before[five]))
    changed = sorted(k for k in set(before) | set(after) if k != five and before.get(k) != after.get(k))
    check(not changed, "other outlines changed too: %s" % changed)
    # Back in design mode, Undo takes the width back and the field follows.
    editor.menu("View", "Design Mode")
    outline = editor.find("push button", "5", root=keyboard)
    editor.act(outline)
    width = editor.find("spin button", "Width")
    editor.wait(lambda: width.queryValue().currentValue == right - left - 1, "the Width field to read the saved width")
    editor.menu("Edit", "Undo Resize Outline")
    editor.wait(lambda: width.queryValue().currentValue == right - left,
                "the Width field to read %d again (it reads %r)" % (right - left, width.queryValue().currentValue))


FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange")


def choose_file(editor, title, path):
    """The file prompt titled title: the path typed into its name field and
    Enter, as a user takes a file; waits for the prompt to close."""
    prompt = editor.wait(lambda: editor.window_named(title, exact=True), "the file prompt %r" % title)
    field = editor.find("text", "File name:", root=prompt)
    field.queryEditableText().setTextContents(path)
    field.queryComponent().grabFocus()
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the file name field to have the focus")
    editor.keys_to_focus("Return")
    editor.wait(lambda: editor.window_named(title, exact=True) is None, "the file prompt %r to close" % title)


def message_read(editor):
    """The text of the message box shown now, once it is closed with OK."""
    alert = editor.find("alert", "Morva")
    text = " ".join(label.name for label in editor.children(alert, "label"))
    editor.act(editor.find("push button", "OK", root=alert))
    editor.wait(lambda: editor.dialog_gone("alert", "Morva"), "the message to close")
    return text


def windows_layout(editor):
    """File > New from Windows Layout: a German-like .klc on pc105; the keysym dialog of Q shows its AltGr keysym, at, in column 3."""
    editor.menu("File", "New from Windows Layout...")
    choose_file(editor, "New from Windows Layout", os.path.join(os.path.abspath(FIXTURES), "german.klc"))
    templates = editor.wait(lambda: editor.window_named("Layout Templates", exact=True), "the layout templates")
    pc105 = named(editor, "pc105", root=templates)
    editor.act(pc105)
    editor.wait(lambda: editor.is_selected(pc105), "pc105 to be selected")
    editor.act_in_window("Layout Templates", "push button", "OK")
    # What the keyboard file cannot carry is said; OK goes on.
    text = message_read(editor)
    check("Ctrl (shift state 2)" in text and "chained dead key" in text, "the message says %r" % text)
    _, dialog = keysym_dialog_on(editor, "Q")
    column3 = editor.find("text", "Column 3", root=dialog)
    editor.wait(lambda: column3.queryText().getText(0, -1) == "at",
                "column 3 of Q to read at (it reads %r)" % column3.queryText().getText(0, -1))
    column1 = editor.find("text", "Column 1", root=dialog)
    check(column1.queryText().getText(0, -1) == "q", "column 1 of Q reads %r" % column1.queryText().getText(0, -1))


def export_physical_layout(editor):
    """Design mode: File > Export Physical Layout writes the outlines as keyboard-layout editor JSON, which import-kle reads back to pc105's outlines."""
    before, _ = layout_outlines(os.path.join(editor.keyboards, "pc105.kbt"))
    design_mode_outlines(editor, len(before))
    editor.menu("File", "Export Physical Layout...")
    path = os.path.join(editor.dir, "us-physical.json")
    choose_file(editor, "Export Physical Layout", path)
    text = message_read(editor)
    check(path in text, "the message says %r" % text)
    check(os.path.exists(path), "%s was not written" % path)
    back = os.path.join(editor.dir, "back.kbt")
    subprocess.run([os.environ["MORVA_KBF"], "import-kle", path, back], capture_output=True, check=True)
    after, _ = layout_outlines(back)
    check(sorted(after.values()) == sorted(before.values()), "the exported outlines read back otherwise")


def menu_key_keeps_selection(editor):
    """A selected; F10, then Keyboard > Keysyms of the Selected Key from the keyboard edits A, not F10."""
    a = editor.find("push button", "A")
    f10 = editor.find("push button", "F10")
    editor.keys("a")
    editor.wait(lambda: editor.is_selected(a), "the A cap to become selected")
    def menu_showing(name):
        return menu_open(editor, name)
    editor.keys("F10")
    editor.wait(lambda: menu_showing("File"), "F10 to open the File menu")
    check(editor.is_selected(a) and not editor.is_selected(f10), "F10 selected its cap")
    # File, Edit, Keyboard: its first entry is Keysyms of the Selected Key.
    editor.keys_to_focus("Right", "Right")
    editor.wait(lambda: menu_showing("Keyboard"), "Right to reach the Keyboard menu")
    editor.keys_to_focus("Return")
    editor.wait(lambda: editor.window_named("Key A"), "the keysym dialog on A (not on F10)")
    check(editor.window_named("Key F10") is None, "a keysym dialog on F10 opened")


def go_to_key(editor):
    """Keyboard > Go to Key (Ctrl+J): typing less in Find and Return selects the ISO key without pressing it."""
    iso = editor.find("push button", "<")
    check(not editor.is_selected(iso), "the ISO key is selected before anything was done")
    editor.keys("ctrl+j")
    dialog = editor.wait(lambda: editor.window_named("Go to Key", exact=True), "the Go to Key dialog")
    field = editor.find("text", "Find", root=dialog)
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the Find field to have the focus")
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name in Go to Key: %s" % unnamed)
    subprocess.run(["xdotool", "type", "--delay", "60", "less"], check=True)
    editor.wait(lambda: field.queryText().getText(0, -1) == "less", "Find to read less")
    editor.keys_to_focus("Return")
    editor.wait(lambda: editor.window_named("Go to Key", exact=True) is None, "the Go to Key dialog to close")
    editor.wait(lambda: editor.is_selected(iso), "the ISO key's cap to become selected")
    editor.find("label", "Column 1", description="<")
    keyboard = editor.find("panel", "Keyboard")
    editor.wait(lambda: keyboard.getState().contains(editor.atspi.STATE_FOCUSED), "the keyboard view to have the focus")


def swap_keys(editor):
    """Y selected, Edit > Swap Keys with Z: the two exchange their bindings; saved, then Undo and saved again, us.kbf shows both."""
    y_line, z_line = key_line(editor, "keys", "15"), key_line(editor, "keys", "2C")
    cap = editor.find("push button", "Y")
    editor.keys("y")
    editor.wait(lambda: editor.is_selected(cap), "the Y cap to become selected")
    editor.menu("Edit", "Swap Keys...")
    dialog = editor.wait(lambda: editor.window_named("Swap Keys", exact=True), "the Swap Keys dialog")
    keys = editor.find("list", "Swap the binding of Y with", root=dialog)
    editor.find("text", "Find", root=dialog).queryEditableText().setTextContents("0x2c")
    z = editor.wait(lambda: next((keys.getChildAtIndex(i) for i in range(keys.childCount)
                                  if keys.getChildAtIndex(i) is not None
                                  and (keys.getChildAtIndex(i).name or "").startswith("Z ")
                                  and keys.getChildAtIndex(i).getState().contains(editor.atspi.STATE_SHOWING)), None),
                    "the Z key listed")
    editor.act(z)
    editor.act(editor.find("push button", "OK", root=dialog))
    editor.wait(lambda: editor.window_named("Swap Keys", exact=True) is None, "the Swap Keys dialog to close")
    editor.wait(lambda: editor.status() == "Y and Z have swapped their bindings.", "the status bar to say Y and Z swapped")
    editor.keys("ctrl+s")
    editor.wait(lambda: key_line(editor, "keys", "15") == z_line and key_line(editor, "keys", "2C") == y_line,
                "us.kbf to hold Z's binding on Y and Y's on Z (it holds %r, %r)"
                % (key_line(editor, "keys", "15"), key_line(editor, "keys", "2C")))
    editor.menu("Edit", "Undo Swap Keys")
    editor.keys("ctrl+s")
    editor.wait(lambda: key_line(editor, "keys", "15") == y_line and key_line(editor, "keys", "2C") == z_line,
                "us.kbf to hold the two bindings as they were (it holds %r, %r)"
                % (key_line(editor, "keys", "15"), key_line(editor, "keys", "2C")))


def dead_keys(editor):
    """The French keyboard: Keyboard > Dead Keys lists ^ then e making \u00ea."""
    editor.menu("Keyboard", "Dead Keys...")
    dialog = editor.wait(lambda: editor.window_named("Dead Keys", exact=True), "the Dead Keys dialog")
    table = named(editor, "What the dead keys make", root=dialog)

    def row_of(*cells):
        names = [(table.getChildAtIndex(i).name if table.getChildAtIndex(i) is not None else None)
                 for i in range(min(table.childCount, 2000))]
        return any(names[i:i + len(cells)] == list(cells) for i in range(len(names)))
    editor.wait(lambda: row_of("^", "e", "\u00ea", "^ then E"), "the row ^ then e making \u00ea")
    editor.act(editor.find("push button", "Close", root=dialog))
    editor.wait(lambda: editor.window_named("Dead Keys", exact=True) is None, "the Dead Keys dialog to close")


dead_keys.keyboard = "fr.kbf"


def png_size(path):
    """The width and height a PNG file's header gives."""
    import struct
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % path)
    return struct.unpack(">II", head[16:24])


def tab_to(editor, control, what, most):
    """Tab, at most that many times, until the control has the focus."""
    for _ in range(most):
        if control.getState().contains(editor.atspi.STATE_FOCUSED):
            break
        editor.keys_to_focus("Tab")
        time.sleep(0.2)
    editor.wait(lambda: control.getState().contains(editor.atspi.STATE_FOCUSED), "Tab to reach %s" % what)


def export_picture(editor):
    """The German keyboard: File > Export Picture, PNG chosen as the file type and a name typed without its extension; 192 typed into the dialog's Resolution and Return: the PNG is twice the size of morva-kbf's picture at 96 dpi."""
    editor.menu("File", "Export Picture...")
    prompt = editor.wait(lambda: editor.window_named("Export Picture", exact=True), "the file prompt Export Picture")
    field = editor.find("text", "File name:", root=prompt)
    field.queryEditableText().setTextContents(os.path.join(editor.dir, "german"))
    field.queryComponent().grabFocus()
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the file name field to have the focus")
    # Tab on to the file types, which Qt names by the type chosen: PDF
    # first; Down twice chooses PNG.
    types = editor.find("combo box", "PDF documents (*.pdf)", root=prompt)
    tab_to(editor, types, "the file types", 6)
    editor.keys_to_focus("Down", "Down")
    editor.find("combo box", "PNG images (*.png)", root=prompt)
    field.queryComponent().grabFocus()
    editor.wait(lambda: field.getState().contains(editor.atspi.STATE_FOCUSED), "the file name field to have the focus")
    editor.keys_to_focus("Return")
    dialog = editor.wait(lambda: (lambda w: w if w is not None and editor._search(w, "spin button", "Resolution", None)
                                  else None)(editor.window_named("Export Picture", exact=True)),
                         "the Export Picture dialog with its Resolution")
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name in Export Picture: %s" % unnamed)
    resolution = editor.find("spin button", "Resolution", root=dialog)
    resolution.queryComponent().grabFocus()
    editor.wait(lambda: resolution.getState().contains(editor.atspi.STATE_FOCUSED), "Resolution to have the focus")
    editor.keys_to_focus("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "60", "192"], check=True)
    editor.wait(lambda: resolution.queryValue().currentValue == 192, "Resolution to read 192")
    editor.keys_to_focus("Return")
    path = os.path.join(editor.dir, "german.png")
    text = message_read(editor)
    check(path in text, "the message says %r" % text)
    reference = os.path.join(editor.dir, "reference.png")
    subprocess.run([os.environ["MORVA_KBF"], "--keyboard-dir", editor.keyboards, "picture",
                    os.path.join(editor.keyboards, "de.kbf"), reference], capture_output=True, check=True)
    (width, height), (w96, h96) = png_size(path), png_size(reference)
    check((width, height) == (2 * w96, 2 * h96), "the PNG is %dx%d, morva-kbf's at 96 dpi %dx%d" % (width, height, w96, h96))


export_picture.keyboard = "de.kbf"


def print_preview(editor):
    """The German keyboard: File > Print by Alt+F, P opens the preview on most of the screen, up to 1280x720, every control named; Portrait checked through its action; Tab reaches Print, whose action answers at once and opens the print dialog; Cancel keeps the preview, Ctrl+P opens the print dialog again; Close."""
    editor.keys("alt+f")
    editor.wait(lambda: menu_open(editor, "File"), "Alt+F to open the File menu")
    editor.keys_to_focus("p")
    dialog = editor.wait(lambda: editor.window_named("Print Preview", exact=True), "the Print Preview dialog")
    size = dialog.queryComponent().getExtents(editor.atspi.DESKTOP_COORDS)
    check(size.width >= 1100 and 600 <= size.height <= 720,
          "the preview opened at %dx%d on a screen of 1280x1024" % (size.width, size.height))
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name in Print Preview: %s" % unnamed)
    page = editor.find("spin button", "Page", root=dialog)
    check(page.description.startswith("of "), "the page control says %r of the number of pages" % page.description)
    landscape = editor.find("radio button", "Landscape", root=dialog)
    portrait = editor.find("radio button", "Portrait", root=dialog)
    check(landscape.getState().contains(editor.atspi.STATE_CHECKED), "the preview does not start in landscape")
    editor.act(portrait)
    editor.wait(lambda: portrait.getState().contains(editor.atspi.STATE_CHECKED)
                and not landscape.getState().contains(editor.atspi.STATE_CHECKED), "Portrait to be checked")
    # Tab on from the first control to Print.
    button = editor.find("push button", "Print...", root=dialog)
    tab_to(editor, button, "Print", 12)
    start = time.time()
    editor.act(button)
    took = time.time() - start
    check(took < 1.0, "Print answered after %.1f s" % took)
    editor.wait(lambda: editor.window_named("Print", exact=True), "the print dialog")
    editor.act_in_window("Print", "push button", "Cancel")
    editor.wait(lambda: editor.window_named("Print", exact=True) is None, "the print dialog to close")
    check(editor.window_named("Print Preview", exact=True) is not None, "Cancel closed the preview too")
    # Back in the preview, Ctrl+P asks again.
    editor.keys("ctrl+p", window="^Print Preview$")
    editor.wait(lambda: editor.window_named("Print", exact=True), "Ctrl+P to open the print dialog")
    editor.keys_to_focus("Escape")
    editor.wait(lambda: editor.window_named("Print", exact=True) is None, "Escape to close the print dialog")
    editor.act_in_window("Print Preview", "push button", "Close")
    editor.wait(lambda: editor.window_named("Print Preview", exact=True) is None, "the preview to close")


print_preview.keyboard = "de.kbf"


if __name__ == "__main__":
    main({"select_key": select_key, "move_outline": move_outline, "close_unsaved": close_unsaved,
          "legends_and_about": legends_and_about, "session_keymap": session_keymap,
          "session_keymap_after_crash": session_keymap_after_crash,
          "keysym_editor": keysym_editor, "keysym_table_notice": keysym_table_notice, "type_character": type_character,
          "keysym_dialog": keysym_dialog, "compose": compose, "macro_binding": macro_binding, "key_capture_escape": key_capture_escape,
          "keyboard_only": keyboard_only, "menu_key_keeps_selection": menu_key_keeps_selection, "go_to_key": go_to_key,
          "swap_keys": swap_keys, "dead_keys": dead_keys, "undo_keysyms": undo_keysyms, "undo_delete_outline": undo_delete_outline,
          "try_desktop_layout": try_desktop_layout, "find_character": find_character, "desktop_layout": desktop_layout,
          "duplicate_outline": duplicate_outline, "dialog_answers_at_once": dialog_answers_at_once,
          "column_through_text": column_through_text, "install_for_desktop": install_for_desktop,
          "windows_layout": windows_layout, "export_physical_layout": export_physical_layout,
          "size_in_readout": size_in_readout, "export_picture": export_picture,
          "print_preview": print_preview})
