#!/usr/bin/env python3
"""The manual page of morva-kbf names every command and option of the
tool's usage text, and no option the tool does not take; its synopsis is
the usage, command for command (the tool makes the usage from its table of
commands).
usage: test_man_pages.py MORVA_KBF MAN_PAGE"""
import re
import shlex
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


def usage_synopsis(usage):
    """The usage's lines, one a command, with their continuations joined."""
    entries = []
    for line in usage.split('\n\n')[0].splitlines():
        words = line.split()
        if words[:1] == ['usage:']:
            words = words[1:]
        if words[:1] == ['morva-kbf']:
            entries.append(words)
        elif entries:
            entries[-1] += words
    return [' '.join(words) for words in entries]


def man_synopsis(page):
    """The page's SYNOPSIS as text, one entry between .br lines. .B and .I
    set their words apart; the macros of two fonts (.BR, .RB, .IR, .RI)
    join theirs."""
    section = page.split('.SH SYNOPSIS\n', 1)[1].split('\n.SH ', 1)[0]
    entries = [[]]
    for line in section.splitlines():
        if line == '.br':
            entries.append([])
            continue
        if line.startswith('.'):
            macro, _, rest = line.partition(' ')
            words = shlex.split(rest)  # takes the quotes, and "\-" as "-"
            line = ' '.join(words) if macro in ('.B', '.I') else ''.join(words)
        entries[-1].append(line)
    return [' '.join(' '.join(entry).split()) for entry in entries if entry]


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
    usage, synopsis = usage_synopsis(help_run.stdout), man_synopsis(page)
    if synopsis != usage:
        differ = [f'  usage:    {u}\n  synopsis: {m}' for u, m in zip(usage + [''] * len(synopsis), synopsis + [''] * len(usage))
                  if u != m]
        sys.exit(f'{man}: the SYNOPSIS is not the usage of {tool} --help:\n' + '\n'.join(differ))
    print(f'{man}: commands {sorted(commands)}, options {sorted(options)}')


if __name__ == '__main__':
    main()
