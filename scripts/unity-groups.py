#!/usr/bin/env python3
"""Writes cmake/unity-groups.txt: which sources of each target compile together in a unity build.

A unity build compiles several sources as one translation unit, so two sources whose file-local names
meet (the same helper in two anonymous namespaces, a macro of one used as a name by another) cannot
share one. This script reads each target's sources from a non-unity configure of the project, finds
each source's file-local names, and fills groups of up to eight sources whose names do not meet.
Pairs that met in a build without the names showing here are kept in cmake/unity-conflicts.txt
(`--learn LOG` adds those of a failed `ninja -k 0` log). A source that is in no group compiles alone,
so a new file builds before the groups are written again.

  scripts/unity-groups.py [--learn NINJA-LOG --build UNITY-BUILD-DIR]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, 'src')
GROUPS = os.path.join(ROOT, 'cmake', 'unity-groups.txt')
CONFLICTS = os.path.join(ROOT, 'cmake', 'unity-conflicts.txt')
BATCH = 8

KEYWORDS = set('''alignas alignof and asm auto bool break case catch char class const constexpr consteval
constinit continue decltype default delete do double else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not nullptr operator or private protected
public register requires return short signed sizeof static static_assert struct switch template this
throw true try typedef typename union unsigned using virtual void volatile while'''.split())


def strip(text):
    """The text without comments and with empty string and character literals."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            out.append(' ')
            i = n if j < 0 else j + 2
        elif c in '"\'':
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def declared_name(head):
    head = ' '.join(head.split())
    if not head or head.startswith('#'):
        return []
    m = re.search(r'\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)', head)
    if m and '(' not in head[:m.start()]:
        return [m.group(1)]
    m = re.match(r'(?:template\s*<.*>\s*)?using\s+(\w+)\s*=', head)
    if m:
        return [m.group(1)]
    if re.match(r'using\b|namespace\b|template\b\s*$|typedef\b', head):
        m = re.match(r'typedef\b.*?(\w+)\s*$', head)
        return [m.group(1)] if m else []
    names, depth, prev = [], 0, None
    for tok in re.finditer(r'\w+|::|[()\[\]<>=,{;]', head):
        t = tok.group(0)
        if t in '([':
            if depth == 0 and t == '(' and prev and prev not in KEYWORDS and not names:
                names.append(prev)
            depth += 1
        elif t in ')]':
            depth -= 1
        elif depth == 0 and t in ('=', ',', '[', '{', ';') and prev and prev not in KEYWORDS:
            if prev not in names and not prev[0].isdigit():
                names.append(prev)
            if t == '=':
                break
        if re.match(r'\w', t):
            prev = t
        elif t == '::':
            prev = None
    if not names and prev and prev not in KEYWORDS and not prev[0].isdigit():
        names.append(prev)
    # (An upper-case name before a parenthesis is a macro's use, TEST(...) say, not a declaration.)
    return [x for x in names if x != 'operator' and not re.fullmatch(r'[A-Z][A-Z0-9_]*', x)]


def local_names(path):
    """File-local names (anonymous namespaces, static at namespace scope), macros, and all tokens."""
    text = strip(open(path, encoding='utf-8', errors='replace').read())
    macros = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, re.M))
    tokens = set(re.findall(r'[A-Za-z_]\w*', text))
    body = re.sub(r'^\s*#.*?(?<!\\)$', '', text, flags=re.M | re.S)
    names = set()
    stack = []  # 'anon', 'ns' or 'other'
    head = ''
    i = 0
    for m in re.finditer(r'[{};]|[^{};]+', body):
        t = m.group(0)
        local = bool(stack) and stack[-1] == 'anon'
        top = all(s == 'ns' for s in stack)
        if t == '{':
            h = ' '.join(head.split())
            if re.search(r'\bnamespace\s*$', h):
                stack.append('anon')
            elif re.search(r'\bnamespace\s+[\w:]+\s*$', h) or re.search(r'extern\s*""\s*$', h):
                stack.append('ns')
            else:
                if local or (top and re.match(r'(?:\[\[.*?\]\]\s*)?static\b', h)):
                    names.update(declared_name(h))
                stack.append('other')
            head = ''
        elif t == ';':
            h = ' '.join(head.split())
            if local or (top and re.match(r'(?:\[\[.*?\]\]\s*)?static\b', h)):
                names.update(declared_name(h))
            head = ''
        elif t == '}':
            if stack:
                stack.pop()
            head = ''
        else:
            # A brace-initialised or function-body statement continues after its closing brace.
            if stack and stack[-1] == 'other':
                continue
            head += t
    return names, macros, tokens


def conflicts(a, b, facts, learned):
    if (a, b) in learned or (b, a) in learned:
        return True
    na, ma, ta = facts[a]
    nb, mb, tb = facts[b]
    return bool(na & nb) or bool(ma & tb) or bool(mb & ta)


def target_sources():
    """{target: [absolute source paths]} of a non-unity configure."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(['cmake', '-S', ROOT, '-B', tmp, '-G', 'Ninja', '-DQUILLORA_UNITY=OFF',
                        '-DQUILLORA_BENCHMARKS=ON', '-DQUILLORA_FUZZ=OFF'], check=True,
                       stdout=subprocess.DEVNULL)
        entries = json.load(open(os.path.join(tmp, 'compile_commands.json')))
    targets = {}
    for e in entries:
        m = re.search(r'-o\s+(\S*?)/CMakeFiles/([^/]+)\.dir/', e['command'])
        path = os.path.realpath(e['file'])
        if m and path.startswith(SRC + os.sep) and path.endswith('.cpp'):
            targets.setdefault(m.group(1) + '/' + m.group(2), []).append(path)
    return targets


def read_learned():
    pairs = set()
    if os.path.exists(CONFLICTS):
        for line in open(CONFLICTS):
            parts = line.split()
            if len(parts) == 2 and not line.startswith('#'):
                pairs.add((parts[0], parts[1]))
    return pairs


def in_src(path):
    """PATH relative to the src folder of whichever checkout the log was made in."""
    return path.split('/src/', 1)[1]


def learn(log, build):
    """Pairs of sources that met in the failed unity sources of a ninja -k 0 log."""
    lines = open(log, errors='replace').read().splitlines()
    pairs = set()
    for i, line in enumerate(lines):
        m = re.match(r'^FAILED: (\S+/Unity/unity_\w+_cxx\.cxx)\.o', line)
        if not m:
            continue
        unity = os.path.join(build, m.group(1))
        members = re.findall(r'#include "(.+)"', open(unity).read())
        block = []
        for l in lines[i + 1:]:
            if l.startswith('FAILED:') or re.match(r'^\[\d+/\d+\]', l):
                break
            block.append(l)
        text = '\n'.join(block)
        first = None
        current = None
        for l in block:
            mm = re.search(r'unity_\w+_cxx\.cxx:(\d+)', l)
            if mm:
                n = int(mm.group(1))
                src_lines = open(unity).read().splitlines()
                inc = re.match(r'#include "(.+)"', src_lines[n - 1]) if n - 1 < len(src_lines) else None
                current = inc.group(1) if inc else current
            me = re.match(r'^(/\S+?):\d+:\d+: error:', l)
            if me:
                first = me.group(1) if me.group(1) in members else current
                break
        if not first:
            continue
        named = [p for p in members if p != first and p in text]
        earlier = members[:members.index(first)]
        for other in (named or earlier):
            pairs.add(tuple(sorted((in_src(first), in_src(other)))))
    return pairs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--learn')
    ap.add_argument('--build')
    args = ap.parse_args()
    learned = read_learned()
    if args.learn:
        new = learn(args.learn, args.build) - learned
        learned |= new
        with open(CONFLICTS, 'w') as f:
            f.write('# Pairs of sources whose file-local names met in a unity build (scripts/unity-groups.py).\n')
            for a, b in sorted(learned):
                f.write(f'{a} {b}\n')
        print(f'{len(new)} new conflicting pairs', file=sys.stderr)
    lines = []
    for target, sources in sorted(target_sources().items()):
        rel = sorted(os.path.relpath(p, SRC) for p in sources)
        facts = {r: local_names(os.path.join(SRC, r)) for r in rel}
        groups = []
        for r in rel:
            for g in groups:
                if len(g) < BATCH and not any(conflicts(r, o, facts, learned) for o in g):
                    g.append(r)
                    break
            else:
                groups.append([r])
        name = os.path.basename(target)
        for k, g in enumerate(groups):
            if len(g) > 1:
                lines += [f'{r} {name}_{k}' for r in g]
    with open(GROUPS, 'w') as f:
        f.write('# Unity groups: SOURCE (relative to src/) GROUP. Written by scripts/unity-groups.py;\n')
        f.write('# a source in no group compiles alone.\n')
        f.write('\n'.join(lines) + '\n')
    print(f'{len(lines)} sources in groups', file=sys.stderr)


if __name__ == '__main__':
    main()
