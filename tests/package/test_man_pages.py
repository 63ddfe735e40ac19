#!/usr/bin/env python3
"""The manual page of morva-kbf names every command and option of the
tool's usage text, and no option the tool does not take.
usage: test_man_pages.py MORVA_KBF MAN_PAGE"""
import re
import subprocess
import sys


def usage_words(usage):
    commands, options = set(), set()
    for line in usage.splitlines():
        words = [w.strip('[]|') for w in line.split()]
        if 'morva-kbf' in words:
            rest = [w for w in words[words.index('morva-kbf') + 1:] if w]
            # Skip the options before the command and their values.
            while rest and rest[0].startswith('-'):
                options.add(rest.pop(0))
                if rest and rest[0].isupper():
                    rest.pop(0)
            if rest:
                commands.add(rest[0])
        options.update(w for w in words if w.startswith('--'))
    return commands, options


def bold_words(page):
    text = page.replace('\\-', '-')
    words = set()
    for span in re.findall(r'\\fB(.*?)\\f[RPI]', text):
        words.update(span.split())
    for line in text.splitlines():  # .B and .BR lines set their words in bold
        if line.startswith(('.B ', '.BR ', '.RB ')):
            words.update(w.strip('"[]|,') for w in line.split()[1:])
    return words


def main():
    tool, man = sys.argv[1], sys.argv[2]
    help_run = subprocess.run([tool, '--help'], capture_output=True, text=True)
    if help_run.returncode != 0 or 'usage:' not in help_run.stdout:
        sys.exit(f'{tool} --help: exit {help_run.returncode}, output {help_run.stdout!r}')
    commands, options = usage_words(help_run.stdout)
    if not commands or not options:
        sys.exit(f'no commands or options found in the usage text:\n{help_run.stdout}')
    with open(man, encoding='utf-8') as f:
        page = f.read()
    bold = bold_words(page)
    missing = sorted((commands | options) - bold)
    unknown = sorted(w for w in bold if w.startswith('--') and w not in options)
    if missing or unknown:
        sys.exit(f'{man}: missing {missing}, not in the usage text {unknown}')
    print(f'{man}: commands {sorted(commands)}, options {sorted(options)}')


if __name__ == '__main__':
    main()
