#!/usr/bin/python3
"""End-to-end scenarios: the real editor, driven through AT-SPI and real keys.

Each scenario starts the editor on a copy of the bundled keyboard directory
(us.kbf on the pc105 layout). Run one with tests/e2e/run.sh NAME.
"""
import os
import subprocess

from harness import StepFailed, main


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
    cap = editor.find("push button", "A")
    check(not editor.is_selected(cap), "the A cap is selected before any key was pressed")
    editor.keys("a")
    editor.wait(lambda: editor.is_selected(cap), "the A cap to become selected")
    # The read-out's fields are named by their headings and read their values.
    editor.find("label", "Column 1", description="a")
    editor.find("label", "Column 2", description="A", timeout=1)
    check(cap.description.startswith("Column 1: a; Column 2: A"), "the cap describes itself as %r" % cap.description)


def move_outline(editor):
    """Design mode; select the 5 key's outline; move it right; save it under a new layout name."""
    before, keys = layout_outlines(os.path.join(editor.keyboards, "pc105.kbt"))
    editor.menu("View", "Design Mode")
    keyboard = editor.find("panel", "Keyboard")
    editor.wait(lambda: len(editor.children(keyboard, "push button")) == len(before)
                and all("grid" in o.description for o in editor.children(keyboard, "push button")),
                "one outline object per outline (%d)" % len(before))
    unnamed = editor.unnamed_controls()
    check(not unnamed, "controls without a name in design mode: %s" % unnamed)
    outline = editor.find("push button", "5")
    check("Scan code 0x6" in outline.description, "the 5 outline describes itself as %r" % outline.description)
    editor.act(outline)
    editor.wait(lambda: editor.is_selected(outline), "the 5 outline to become selected")
    editor.menu("Layout", "Arrow Keys Move the Outline")
    editor.keys("Right", "Right")
    # Saving is a command of mapping mode.
    editor.menu("View", "Mapping Mode")
    editor.menu("File", "Save", opens_modal=True)
    # The layout changed: save it under a new name, through the dialog's own widgets.
    editor.act(editor.find("push button", "Yes"), opens_modal=True)
    name = editor.find("text", "New layout name (up to 8 letters and digits)")
    name.queryEditableText().setTextContents("moved")
    editor.act(editor.find("push button", "OK"))
    path = os.path.join(editor.keyboards, "moved.kbt")
    editor.wait(lambda: os.path.exists(path), "the layout file moved.kbt")
    after, _ = layout_outlines(path)
    five = keys["5"]
    left, top, right, bottom = before[five]
    check(after.get(five) == (left + 2, top, right + 2, bottom), "outline 5 is %s, was %s" % (after.get(five), before[five]))
    changed = sorted(k for k in set(before) | set(after) if k != five and before.get(k) != after.get(k))
    check(not changed, "other outlines changed too: %s" % ["%s: %s -> %s" % (k, before.get(k), after.get(k)) for k in changed])
    with open(os.path.join(editor.keyboards, "us.kbf")) as f:
        check("KeyboardLayout=moved" in f.read(), "us.kbf does not name the new layout")


def close_unsaved(editor):
    """Closing with unsaved changes asks; No leaves every file as it was."""
    before = editor.files()
    editor.menu("View", "Design Mode")
    editor.menu("Layout", "New Outline")
    editor.menu("File", "Exit", opens_modal=True)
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

    editor.menu("Help", "About Morva...", opens_modal=True)
    ok = editor.find("push button", "OK")
    box = ok
    while box is not None and box.getRoleName() != "dialog":
        box = box.parent
    check(box is not None and box.name == "About Morva", "the About box is not an accessible dialog named About Morva")
    editor.act(ok)
    editor.wait(lambda: editor._search(editor.app, "dialog", "About Morva", None) is None, "the About box to close")


def session_keymap(editor):
    """File > Apply to Session sets the X keymap; Restore puts the old one back exactly; Exit offers to restore."""
    def keymap():
        return subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout

    def enabled(name):
        item = editor.find("menu item", name, root=editor.find("menu item", "File"))
        return item.getState().contains(editor.atspi.STATE_ENABLED)

    # The session's A types q: a key the keyboard changes.
    subprocess.run(["xmodmap", "-e", "keycode 38 = q Q"], check=True)
    before = keymap()
    check("XF86Switch_VT_1" in before, "the server's keymap is not the us layout's:\n" + before)
    check(not enabled("Restore Session Keymap"), "Restore Session Keymap is on before anything was applied")
    editor.menu("File", "Apply to Session")
    # The keyboard's four columns replace the session's; F1, the same in
    # both, keeps the layout's Ctrl+Alt level to the first console.
    editor.wait(lambda: "keycode  38 = a A a A\n" in keymap(), "A to show the keyboard's four columns")
    check("XF86Switch_VT_1" in keymap(), "Apply to Session took F1's console switching away")
    editor.wait(lambda: enabled("Restore Session Keymap"), "Restore Session Keymap to be on")
    editor.menu("File", "Restore Session Keymap")
    editor.wait(lambda: keymap() == before, "the keymap to be as it was")

    editor.menu("File", "Apply to Session")
    editor.wait(lambda: keymap() != before, "the keyboard to be applied again")
    editor.menu("File", "Exit", opens_modal=True)
    editor.act(editor.find("push button", "Yes"))
    editor.wait(editor.exited, "the editor to end")
    check(editor.process.returncode == 0, "the editor ended with %s" % editor.process.returncode)
    check(keymap() == before, "the keymap was not restored at exit")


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
    editor.menu("Keyboard", "Keysym Editor...", opens_modal=True)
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
    named(editor, "U017F", root=table)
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
    editor.menu("File", "Save")
    path = os.path.join(editor.keyboards, "us.kbf")

    def key_line():
        with open(path) as f:
            return next((line for line in f.read().splitlines() if line.startswith("12=")), "")
    editor.wait(lambda: key_line() == "12=R 65@e e9@eacute 65@e 45@E", "us.kbf to hold e9@eacute in column 2 of E")


if __name__ == "__main__":
    main({"select_key": select_key, "move_outline": move_outline, "close_unsaved": close_unsaved,
          "legends_and_about": legends_and_about, "session_keymap": session_keymap,
          "keysym_editor": keysym_editor, "type_character": type_character})
