#!/usr/bin/env python3
"""Every relative link and picture of README.md, CONTRIBUTING.md and
docs/*.md leads to a file of the repository, and every #anchor to a heading
of the page it names.
usage: test_doc_links.py SOURCE_DIR"""
import glob
import os
import re
import sys

# [text](target) and ![alt](target); a target ends at a blank or ')'.
LINK = re.compile(r'!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)')
FENCE = re.compile(r'^(```|~~~)')


def prose(text):
    """The text outside fenced code blocks, with inline code blanked."""
    lines, fenced = [], False
    for line in text.splitlines():
        if FENCE.match(line.lstrip()):
            fenced = not fenced
            continue
        if not fenced:
            lines.append(re.sub(r'`[^`]*`', '``', line))
    return '\n'.join(lines)


def anchor(heading):
    """The anchor a heading gets on GitHub: lower case, punctuation dropped,
    blanks as hyphens."""
    words = re.sub(r'[^\w\- ]', '', heading.strip().lower())
    return words.replace(' ', '-')


def anchors(path):
    with open(path, encoding='utf-8') as f:
        headings = re.findall(r'^#{1,6}\s+(.*?)\s*#*\s*$', prose(f.read()), re.M)
    return {anchor(h.replace('``', '')) for h in headings}


def broken_links(source_dir, page):
    with open(page, encoding='utf-8') as f:
        text = prose(f.read())
    broken = []
    for target in LINK.findall(text):
        if re.match(r'^[a-z][a-z0-9+.-]*:', target, re.I):  # http:, mailto: ...
            continue
        path, _, fragment = target.partition('#')
        resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if not resolved.startswith(os.path.normpath(source_dir) + os.sep) or not os.path.exists(resolved):
            broken.append(f'{target}: no file {os.path.relpath(resolved, source_dir)}')
        elif fragment and resolved.endswith('.md') and fragment not in anchors(resolved):
            broken.append(f'{target}: no heading #{fragment} in {os.path.relpath(resolved, source_dir)}')
    return broken


def main():
    source_dir = os.path.abspath(sys.argv[1])
    pages = [os.path.join(source_dir, name) for name in ('README.md', 'CONTRIBUTING.md')]
    pages += sorted(glob.glob(os.path.join(source_dir, 'docs', '*.md')))
    failures = []
    for page in pages:
        if not os.path.exists(page):
            failures.append(f'{os.path.relpath(page, source_dir)} is missing')
            continue
        failures += [f'{os.path.relpath(page, source_dir)}: {b}' for b in broken_links(source_dir, page)]
    if failures:
        sys.exit('\n'.join(failures))
    print(f'{len(pages)} pages: every link and picture found')


if __name__ == '__main__':
    main()
