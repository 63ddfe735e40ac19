#!/usr/bin/python3
"""The keyboard on a real X server (a virtual one of our own): the
bundled keyboards are what import-x makes of xkeyboard-config's layouts;
export-xmodmap applied with xmodmap gives, for every key, the keysyms
xmodmap -pke then shows; export-xkb loads with xkbcomp; apply-x then
import-x gives back each bundled keyboard's [keys] section; applied over
us, the keyboards keep the layout's columns past the fourth (console
switching); each export loaded on a fresh server types at every level
what the original layout types; apply-x refuses keyboards that would lock
the user out and leaves the keymap as it was, as it does when the server
refuses a keyboard; restore-x puts back the keymap from before apply-x.

  MORVA_KBF=build/bin/morva-kbf MORVA_DATA=data tests/x/test_exports.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import start_x  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from typed_levels import server_keymap, typed_levels, typed_with  # noqa: E402


def rows(text):
    """keycode -> its keysyms, trailing NoSymbols dropped, from 'keycode N = ...' lines."""
    out = {}
    for line in text.splitlines():
        if not line.startswith("keycode"):
            continue
        left, _, right = line.partition("=")
        syms = right.split()
        while syms and syms[-1] == "NoSymbol":
            syms.pop()
        out[int(left.split()[1])] = syms
    return out


def keys_section(path):
    """The lines of a keyboard file's [keys] section, as a set."""
    lines, inside = set(), False
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                inside = line == "[keys]"
            elif inside and line:
                lines.add(line)
    return lines


def four(syms):
    """The first four columns of a row, NoSymbol where it is shorter."""
    return (syms + ["NoSymbol"] * 4)[:4]


def applied_row(syms):
    """An export-xmodmap row as apply-x sets it: the export alone gives a
    Mode_switch key Mode_switch on Shift too."""
    if syms[:2] == ["Mode_switch", "Mode_switch"]:
        return ["Mode_switch", "NoSymbol"] + syms[2:]
    return syms


def run(args, env, **kwargs):
    return subprocess.run(args, env=env, capture_output=True, text=True, **kwargs)


def pke(env):
    return run(["xmodmap", "-pke"], env, check=True).stdout


def on_fresh_server(load):
    """The keymap of a fresh virtual X server (us) after load(env)."""
    xvfb = start_x()
    try:
        env = dict(os.environ)
        load(env)
        return server_keymap(env)
    finally:
        xvfb.terminate()
        xvfb.wait()


# The levels an export cannot give as the layout does, by keycode: the AltGr
# key is Mode_switch in a keyboard file, not ISO_Level3_Shift.
EXPORT_EXCEPTIONS = {"xmodmap": {108}, "xkb": {108}}

CTRL, ALT, F1, KP_DIVIDE = 37, 64, 67, 106


def ctrl_alt_keys(keymap):
    """What Ctrl+Alt with F1 and with the keypad's / types in the keymap."""
    return typed_with(keymap, F1, (CTRL, ALT)), typed_with(keymap, KP_DIVIDE, (CTRL, ALT))


# Layouts whose keys no interpretation takes (an empty key, Multi_key on a
# key of no modifier), whose repeat a fresh server keeps from its own.
REPEAT_LAYOUTS = ("ie", "et", "tz", "my")


def offline_import_is_the_servers(kbf, data, tmp, failures):
    """import-xkb gives the keyboard import-x reads from a fresh server set
    to the layout, repeat flags included."""
    made = os.path.join(tmp, "repeat")
    os.mkdir(made)
    shutil.copy(os.path.join(data, "pc105.kbt"), made)
    for layout in REPEAT_LAYOUTS:
        online, offline = os.path.join(made, layout + "-x.kbf"), os.path.join(made, layout + "-xkb.kbf")

        def load(env):
            run(["setxkbmap", "-model", "pc105", "-layout", layout], env, check=True)
            run([kbf, "--keyboard-dir", made, "import-x", online, "--layout", "pc105.kbt", "--name", layout,
                 "--description", layout], env, check=True)
        on_fresh_server(load)
        run([kbf, "--keyboard-dir", made, "import-xkb", offline, "--layout", "pc105.kbt", "--xkb-layout", layout,
             "--name", layout, "--description", layout], dict(os.environ, DISPLAY=""), check=True)
        if read(online) != read(offline):
            failures.append("import-xkb and import-x differ on a fresh server set to %s" % layout)


def console_switching_survives(kbf, data, tmp, failures):
    """The XKB export and the installed layout, loaded on fresh servers, keep
    Ctrl+Alt+F1 (a text console) and the keypad's grab keys; the installed
    layout is loaded with the command the user guide gives X users, and types
    what setxkbmap of its original layout types."""
    keyboard = os.path.join(data, "de.kbf")
    wanted = ("XF86Switch_VT_1", "XF86Ungrab")
    path = os.path.join(tmp, "de.xkb")
    with open(path, "w") as f:
        f.write(run([kbf, "export-xkb", keyboard], None, check=True).stdout)
    got = ctrl_alt_keys(on_fresh_server(lambda env: run(["xkbcomp", "-w", "0", path, env["DISPLAY"]], env, check=True)))
    if got != wanted:
        failures.append("the XKB export loaded on X gives Ctrl+Alt %s, not %s" % (got, wanted))

    config = os.path.join(tmp, "config")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    run([kbf, "install-xkb", keyboard], env, check=True)
    command = ('setxkbmap -I"${XDG_CONFIG_HOME:-$HOME/.config}/xkb" -layout morva_de -print'
               ' | xkbcomp -w 0 -I"${XDG_CONFIG_HOME:-$HOME/.config}/xkb" - "$DISPLAY"')
    loaded = []

    def load(server_env):
        ran = subprocess.run(["sh", "-c", command], env=dict(server_env, XDG_CONFIG_HOME=config),
                             capture_output=True, text=True)
        loaded.append(ran)
    keymap = on_fresh_server(load)
    if loaded[0].returncode != 0 or "Error" in loaded[0].stderr:
        failures.append("the installed layout's command for X failed: %s" % loaded[0].stderr[-400:])
        return
    got = ctrl_alt_keys(keymap)
    if got != wanted:
        failures.append("the installed layout loaded on X gives Ctrl+Alt %s, not %s" % (got, wanted))
    original = on_fresh_server(lambda env: run(["setxkbmap", "-model", "pc105", "-layout", "de"], env, check=True))
    keycodes = sorted(set(rows(run([kbf, "export-xmodmap", keyboard], None, check=True).stdout)) - {108})
    want, have = typed_levels(original, keycodes), typed_levels(keymap, keycodes)
    wrong = ["keycode %d %s: %s, not %s" % (k, level, have[(k, level)], want[(k, level)])
             for (k, level) in sorted(want) if have[(k, level)] != want[(k, level)]]
    if wrong:
        failures.append("the installed layout on X types differently from setxkbmap de: %s" % wrong[:8])


def exports_type_as_layouts(kbf, data, tmp, failures):
    """Each export loaded on a fresh server types at every level what
    setxkbmap of the layout it was made from types."""
    for layout, _, _ in BUNDLED:
        keyboard = os.path.join(data, layout + ".kbf")
        wanted_keymap = on_fresh_server(lambda env: run(["setxkbmap", "-model", "pc105", "-layout", layout], env,
                                                        check=True))
        for kind in ("xmodmap", "xkb"):
            path = os.path.join(tmp, "%s.%s" % (layout, kind))
            with open(path, "w") as f:
                f.write(run([kbf, "export-" + kind, keyboard], None, check=True).stdout)
            load = ((lambda env: run(["xmodmap", path], env, check=True)) if kind == "xmodmap"
                    else (lambda env: run(["xkbcomp", "-w", "0", path, env["DISPLAY"]], env, check=True)))
            keycodes = sorted(set(rows(run([kbf, "export-xmodmap", keyboard], None, check=True).stdout))
                              - EXPORT_EXCEPTIONS[kind])
            wanted = typed_levels(wanted_keymap, keycodes)
            got = typed_levels(on_fresh_server(load), keycodes)
            wrong = ["keycode %d %s: %s, not %s" % (k, level, got[(k, level)], wanted[(k, level)])
                     for (k, level) in sorted(wanted) if got[(k, level)] != wanted[(k, level)]]
            if wrong:
                failures.append("%s: the %s export types differently from setxkbmap %s: %s"
                                % (layout, kind, layout, wrong[:8]))


def keeps_console_switching(kbf, keyboards, env, failures):
    """Applied over us, every bundled keyboard leaves Ctrl+Alt+F1 and the
    keypad's grab and video-mode keys as the layout had them."""
    kept = {67: "XF86Switch_VT_1", 63: "XF86ClearGrab", 82: "XF86Prev_VMode", 106: "XF86Ungrab"}
    for layout, _, _ in BUNDLED:
        run(["setxkbmap", "-model", "pc105", "-layout", "us"], env, check=True)
        ran = run([kbf, "--keyboard-dir", keyboards, "apply-x", os.path.join(keyboards, layout + ".kbf")], env)
        if ran.returncode != 0:
            failures.append("morva-kbf apply-x %s over us failed: %s" % (layout, ran.stderr))
            continue
        shown = rows(pke(env))
        for keycode, keysym in kept.items():
            if keysym not in shown.get(keycode, []):
                failures.append("%s applied over us: keycode %d is %s, without %s"
                                % (layout, keycode, shown.get(keycode), keysym))


def reshaped(path, shape):
    """The keyboard file with its [keys] made into a keymap of the shape."""
    out, inside = [], False
    with open(path) as f:
        for line in f.read().splitlines():
            if line.startswith("["):
                inside = line == "[keys]"
            elif inside and "=" in line:
                scan, _, binding = line.partition("=")
                mods, *columns = binding.split()
                if shape == "every key NoSymbol":
                    columns = ["0@NoSymbol"] * 4
                elif shape == "letters only in column 4" and scan != "1C":
                    columns = ["0@NoSymbol"] * 3 + [columns[0]]
                elif shape == "no Return" and scan in ("1C", "11C"):
                    columns = ["0@NoSymbol"] * 4
                elif shape in ("every key in Control", "every key in Lock"):
                    letters = set(mods) - {"N"} | {"C" if shape == "every key in Control" else "L"}
                    mods = "".join(m for m in "RSLC12345" if m in letters)
                elif shape == "every letter but a removed" and len(columns[0].split("@")[1]) == 1 \
                        and "b" <= columns[0].split("@")[1] <= "z":
                    columns = ["0@NoSymbol"] * 4
                elif shape == "no Space" and scan == "39":
                    columns = ["0@NoSymbol"] * 4
                elif shape == "no Shift":
                    mods = mods.replace("S", "") or "N"
                elif shape == "Shift on Shift and Lock" and scan in ("2A", "36"):
                    mods += "L"
                line = "%s=%s %s" % (scan, mods, " ".join(columns))
            out.append(line)
    return "\n".join(out) + "\n"


# Keymaps and whether apply-x refuses them without --force.
LOCK_OUT = [("us", "bundled", False), ("de", "bundled", False), ("fr", "bundled", False),
            ("us", "every key NoSymbol", True), ("de", "letters only in column 4", True),
            ("fr", "no Return", True), ("us", "every key in Control", True), ("de", "every key in Lock", True),
            ("us", "every letter but a removed", True), ("de", "no Space", True), ("fr", "no Shift", True)]


def refuses_lock_outs(kbf, keyboards, env, failures):
    """apply-x judges what could be typed with the keymap: the refused ones
    say why and leave the server's keymap as it was; --force applies them."""
    for layout, shape, refused in LOCK_OUT:
        run(["setxkbmap", "-model", "pc105", "-layout", "us"], env, check=True)
        path = os.path.join(keyboards, "lockout.kbf")
        with open(path, "w") as f:
            f.write(reshaped(os.path.join(keyboards, layout + ".kbf"), shape))
        before = pke(env)
        ran = run([kbf, "--keyboard-dir", keyboards, "apply-x", path], env)
        after = pke(env)
        case = "%s, %s" % (layout, shape)
        if refused:
            if ran.returncode != 1 or "is not applied" not in ran.stderr or "--force" not in ran.stderr:
                failures.append("apply-x did not refuse %s: exit %d, %s" % (case, ran.returncode, ran.stderr))
            if after != before:
                failures.append("apply-x refused %s but changed the keymap" % case)
            # Forced, it is not refused (the server may still refuse a
            # modifier map of every key).
            forced = run([kbf, "--keyboard-dir", keyboards, "apply-x", path, "--force"], env)
            if "is not applied" in forced.stderr or (forced.returncode == 0 and pke(env) == before):
                failures.append("apply-x --force did not apply %s: %s" % (case, forced.stderr))
        elif ran.returncode != 0 or after == before:
            failures.append("apply-x refused or did not apply %s: %s" % (case, ran.stderr))


def pm(env):
    return run(["xmodmap", "-pm"], env, check=True).stdout


def applies_all_or_nothing(kbf, keyboards, env, failures):
    """A keyboard the server refuses (a key on two modifiers, as de(neo)
    has Shift on Shift and Lock) leaves the session exactly as it was."""
    run(["setxkbmap", "-model", "pc105", "-layout", "us"], env, check=True)
    path = os.path.join(keyboards, "refused.kbf")
    with open(path, "w") as f:
        f.write(reshaped(os.path.join(keyboards, "de.kbf"), "Shift on Shift and Lock"))
    keys, modifiers = pke(env), pm(env)
    ran = run([kbf, "--keyboard-dir", keyboards, "apply-x", path], env)
    if ran.returncode != 1 or "modifier map" not in ran.stderr:
        failures.append("apply-x of a keyboard the server refuses: exit %d, %s" % (ran.returncode, ran.stderr))
    if pke(env) != keys or pm(env) != modifiers:
        failures.append("apply-x refused by the server left the session changed")


def restores_the_keymap_from_before(kbf, keyboards, env, failures):
    """restore-x puts back the keymap from before the first apply-x, once."""
    with tempfile.TemporaryDirectory() as runtime:
        env = dict(env, XDG_RUNTIME_DIR=runtime)
        run(["setxkbmap", "-model", "pc105", "-layout", "us"], env, check=True)
        keys, modifiers = pke(env), pm(env)
        for layout in ("de", "fr"):
            run([kbf, "--keyboard-dir", keyboards, "apply-x", os.path.join(keyboards, layout + ".kbf")], env,
                check=True)
        if pke(env) == keys:
            failures.append("apply-x changed nothing before restore-x")
        ran = run([kbf, "restore-x"], env)
        if ran.returncode != 0 or pke(env) != keys or pm(env) != modifiers:
            failures.append("restore-x did not put back the keymap from before apply-x: %s" % ran.stderr)
        again = run([kbf, "restore-x"], env)
        if again.returncode != 1 or "nothing to restore" not in again.stderr:
            failures.append("a second restore-x: exit %d, %s" % (again.returncode, again.stderr))


# The bundled keyboards and how tools/make_bundled_keyboards.sh names them.
BUNDLED = [("us", "US English", "US keyboard, 105 keys"),
           ("de", "German", "German keyboard, 105 keys"),
           ("fr", "French", "French keyboard (AZERTY), 105 keys")]


def read(path):
    with open(path) as f:
        return f.read()


def main():
    kbf = os.environ["MORVA_KBF"]
    data = os.environ["MORVA_DATA"]
    keyboard = os.path.join(data, "us.kbf")
    xvfb = start_x()
    display = os.environ["DISPLAY"]
    env = dict(os.environ)
    failures = []
    try:
        with tempfile.TemporaryDirectory() as tmp:
            # On the fresh server, as the script that makes them does.
            made = os.path.join(tmp, "made")
            os.mkdir(made)
            shutil.copy(os.path.join(data, "pc105.kbt"), made)
            for layout, name, description in BUNDLED:
                subprocess.run(["setxkbmap", "-model", "pc105", "-layout", layout], env=env, check=True)
                path = os.path.join(made, layout + ".kbf")
                subprocess.run([kbf, "--keyboard-dir", made, "import-x", path, "--layout", "pc105.kbt",
                                "--name", name, "--description", description], env=env, check=True)
                if read(path) != read(os.path.join(data, layout + ".kbf")):
                    failures.append("data/%s.kbf is not what import-x makes of the layout %s" % (layout, layout))
                # The same layout compiled offline by libxkbcommon, no server asked.
                offline = os.path.join(made, layout + "-xkb.kbf")
                subprocess.run([kbf, "--keyboard-dir", made, "import-xkb", offline, "--layout", "pc105.kbt",
                                "--xkb-layout", layout, "--name", name, "--description", description],
                               env=dict(env, DISPLAY=""), check=True)
                if read(offline) != read(path):
                    failures.append("import-xkb and import-x differ on the layout %s" % layout)
            # --layout as an absolute path to the layout inside the keyboard
            # directory names that layout, as its relative name does.
            absolute = os.path.join(made, "absolute.kbf")
            subprocess.run([kbf, "--keyboard-dir", made, "import-x", absolute, "--layout",
                            os.path.join(made, "pc105.kbt"), "--name", "French", "--description",
                            "French keyboard (AZERTY), 105 keys"], env=env, check=True)
            if read(absolute) != read(os.path.join(made, "fr.kbf")):
                failures.append("import-x with an absolute --layout path gives another keyboard")
            # The rest starts from the layout the keyboard under test was made from.
            subprocess.run(["setxkbmap", "-model", "pc105", "-layout", "us"], env=env, check=True)

            expressions = subprocess.run([kbf, "export-xmodmap", keyboard], capture_output=True, text=True,
                                         check=True).stdout
            path = os.path.join(tmp, "us.xmodmap")
            with open(path, "w") as f:
                f.write(expressions)
            subprocess.run(["xmodmap", path], env=env, check=True)
            shown = rows(subprocess.run(["xmodmap", "-pke"], env=env, capture_output=True, text=True,
                                        check=True).stdout)
            wanted = rows(expressions)
            if len(wanted) != 105:
                failures.append("the export has %d keys, not 105" % len(wanted))
            for keycode, syms in sorted(wanted.items()):
                got = shown.get(keycode, [])
                if got != syms:
                    failures.append("keycode %d: xmodmap -pke shows %s, the keyboard has %s" % (keycode, got, syms))

            xkb = os.path.join(tmp, "us.xkb")
            with open(xkb, "w") as f:
                f.write(subprocess.run([kbf, "export-xkb", keyboard], capture_output=True, text=True,
                                       check=True).stdout)
            compiled = subprocess.run(["xkbcomp", "-w", "0", xkb, display], env=env, capture_output=True, text=True)
            if compiled.returncode != 0:
                failures.append("xkbcomp refused the XKB keymap:\n" + compiled.stderr)

            # apply-x over another layout: every key shows the keyboard's
            # columns (the layout's own types and actions do not hold on);
            # then import-x on the same layout: the same [keys].
            keyboards = os.path.join(tmp, "keyboards")
            shutil.copytree(data, keyboards)
            subprocess.run(["setxkbmap", "-model", "pc105", "-layout", "fr"], env=env, check=True)
            for layout, _, _ in BUNDLED:
                path = os.path.join(keyboards, layout + ".kbf")
                session = os.path.join(keyboards, "session-%s.kbf" % layout)
                for args in (["apply-x", path], ["import-x", session, "--layout", "pc105.kbt"]):
                    ran = subprocess.run([kbf, "--keyboard-dir", keyboards] + args, env=env, capture_output=True,
                                         text=True)
                    if ran.returncode != 0:
                        failures.append("morva-kbf %s failed: %s" % (args[0], ran.stderr))
                    if args[0] == "apply-x":
                        shown = rows(subprocess.run(["xmodmap", "-pke"], env=env, capture_output=True, text=True,
                                                    check=True).stdout)
                        wanted = rows(subprocess.run([kbf, "export-xmodmap", path], capture_output=True, text=True,
                                                     check=True).stdout)
                        # The keyboard's four columns; the server keeps its own past them.
                        wrong = ["%d: %s, not %s" % (k, shown.get(k), v) for k, v in sorted(wanted.items())
                                 if four(shown.get(k, [])) != four(applied_row(v))]
                        if wrong:
                            failures.append("%s applied: %s" % (layout, wrong[:5]))
                if os.path.exists(session):
                    applied = keys_section(path)
                    imported = keys_section(session)
                    if applied != imported:
                        failures.append("%s: import-x after apply-x differs in [keys]: %s"
                                        % (layout, sorted(applied.symmetric_difference(imported))[:10]))
            keeps_console_switching(kbf, keyboards, env, failures)
            refuses_lock_outs(kbf, keyboards, env, failures)
            applies_all_or_nothing(kbf, keyboards, env, failures)
            restores_the_keymap_from_before(kbf, keyboards, env, failures)
    finally:
        xvfb.terminate()
        xvfb.wait()
    # Each on fresh servers of its own.
    with tempfile.TemporaryDirectory() as tmp:
        exports_type_as_layouts(kbf, data, tmp, failures)
        console_switching_survives(kbf, data, tmp, failures)
        offline_import_is_the_servers(kbf, data, tmp, failures)
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
