#!/usr/bin/python3
"""The keyboard on a real X server (a virtual one of our own): the
bundled keyboards are what import-x makes of xkeyboard-config's layouts;
export-xmodmap applied with xmodmap gives, for every key, the keysyms
xmodmap -pke then shows; export-xkb loads with xkbcomp; apply-x then
import-x gives back each bundled keyboard's [keys] section.

  MORVA_KBF=build/bin/morva-kbf MORVA_DATA=data tests/x/test_exports.py
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import start_x  # noqa: E402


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
                        wrong = ["%d: %s, not %s" % (k, shown.get(k), v) for k, v in sorted(wanted.items())
                                 if shown.get(k) != v]
                        if wrong:
                            failures.append("%s applied: %s" % (layout, wrong[:5]))
                if os.path.exists(session):
                    applied = keys_section(path)
                    imported = keys_section(session)
                    if applied != imported:
                        failures.append("%s: import-x after apply-x differs in [keys]: %s"
                                        % (layout, sorted(applied.symmetric_difference(imported))[:10]))
    finally:
        xvfb.terminate()
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
