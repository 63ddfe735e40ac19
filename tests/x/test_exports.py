#!/usr/bin/python3
"""The keyboard on a real X server (a virtual one of our own):
export-xmodmap applied with xmodmap gives, for every key, the keysyms
xmodmap -pke then shows; export-xkb loads with xkbcomp; apply-x then
import-x gives back the keyboard's [keys] section.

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


def main():
    kbf = os.environ["MORVA_KBF"]
    keyboard = os.path.join(os.environ["MORVA_DATA"], "us.kbf")
    xvfb = start_x()
    display = os.environ["DISPLAY"]
    env = dict(os.environ)
    failures = []
    try:
        with tempfile.TemporaryDirectory() as tmp:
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

            # apply-x, then import-x on the same layout: the same [keys].
            keyboards = os.path.join(tmp, "keyboards")
            shutil.copytree(os.environ["MORVA_DATA"], keyboards)
            for args in (["apply-x", os.path.join(keyboards, "us.kbf")],
                         ["import-x", os.path.join(keyboards, "session.kbf"), "--layout", "pc105.kbt"]):
                ran = subprocess.run([kbf, "--keyboard-dir", keyboards] + args, env=env, capture_output=True, text=True)
                if ran.returncode != 0:
                    failures.append("morva-kbf %s failed: %s" % (args[0], ran.stderr))
            if not failures:
                applied = keys_section(os.path.join(keyboards, "us.kbf"))
                imported = keys_section(os.path.join(keyboards, "session.kbf"))
                if applied != imported:
                    failures.append("import-x after apply-x differs in [keys]: %s"
                                    % sorted(applied.symmetric_difference(imported))[:10])
    finally:
        xvfb.terminate()
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
