#!/usr/bin/python3
"""The exports on a real X server (a virtual one of our own):
export-xmodmap applied with xmodmap gives, for every key, the keysyms
xmodmap -pke then shows; export-xkb loads with xkbcomp.

  MORVA_KBF=build/bin/morva-kbf MORVA_DATA=data tests/x/test_exports.py
"""
import os
import subprocess
import sys
import tempfile


def start_x():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = ":" + f.readline().strip()
    return xvfb, display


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


def main():
    kbf = os.environ["MORVA_KBF"]
    keyboard = os.path.join(os.environ["MORVA_DATA"], "us.kbf")
    xvfb, display = start_x()
    env = dict(os.environ, DISPLAY=display)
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
    finally:
        xvfb.terminate()
    for f in failures:
        print("FAIL", f)
    print("PASS" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
