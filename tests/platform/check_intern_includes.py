"""The layer's internal headers (platform/intern/) are private to the layer:
only platform/ and its own tests may include them. Exits non-zero, naming
each offending line, when any other source does."""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]*)[">]')
SOURCES = ('.c', '.cc', '.cpp', '.cxx', '.h', '.hh', '.hpp', '.hxx', '.inl')
ALLOWED = (os.path.join('platform', ''), os.path.join('tests', 'platform', ''))


def offenders(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        # Build trees and version control hold no sources of ours.
        dirs[:] = [d for d in dirs
                   if not d.startswith('.') and not (rel == '.' and d.startswith('build'))]
        for name in files:
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            relpath = os.path.relpath(path, root)
            if relpath.startswith(ALLOWED):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and re.search(r'(^|/)intern/', m.group(1)):
                        yield relpath, number, line.strip()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    found = list(offenders(root))
    for relpath, number, line in found:
        print(f'{relpath}:{number}: includes the layer\'s internals: {line}')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
