#!/usr/bin/env python3
"""Lists the C++ functions whose definition runs longer than N lines.

    tools/function-lengths.py            # every function in src/ over 80 lines
    tools/function-lengths.py -n 60 src/scene src/app/Program.cpp

A function's length counts from the first line of its head (return type, name, parameters,
constructor initialisers) to its closing brace, both included. Lambdas and local classes count
as part of the function they sit in; a lambda given a name at namespace scope counts on its own.

It reads the source with a small scanner rather than a compiler: comments, string and character
literals and preprocessor lines are blanked first, so braces inside them never count, then every
brace at namespace or class scope is classified by the text in front of it. Code that hides its
braces in macros would mislead it; the game's code does not do that.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".h", ".hpp", ".hh", ".inl", ".ipp")
IDENT = re.compile(r"[A-Za-z_]\w*")


def blank(text):
    """Returns text with comments, literals and preprocessor lines turned into spaces.

    Newlines survive, so line numbers stay as they were; the quotes of a string stay, so
    `extern "C"` still reads as a string."""
    out = []
    i, n = 0, len(text)
    line_start = True  # only spaces since the last newline

    def spaces(chunk):
        return "".join(c if c == "\n" else " " for c in chunk)

    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A directive runs to the end of its line and any backslash continuations.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if k > 0 and text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            out.append(spaces(text[i:k]))
            i = k
            continue
        if c == "/" and text.startswith("//", i):
            k = text.find("\n", i)
            k = n if k < 0 else k
            out.append(spaces(text[i:k]))
            i = k
            continue
        if c == "/" and text.startswith("/*", i):
            k = text.find("*/", i + 2)
            k = n if k < 0 else k + 2
            out.append(spaces(text[i:k]))
            i = k
            line_start = False
            continue
        if c == '"':
            raw = re.search(r"(?:\bu8|\bu|\bU|\bL)?R$", text[max(0, i - 3):i])
            if raw:
                m = re.match(r'"([^()\\\s]{0,16})\(', text[i:])
                if m:
                    end = text.find(")" + m.group(1) + '"', i)
                    end = n if end < 0 else end + len(m.group(1)) + 2
                    out.append('"' + spaces(text[i + 1:end - 1]) + '"')
                    i = end
                    line_start = False
                    continue
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('"' + spaces(text[i + 1:j]) + '"')
            i = j + 1
            line_start = False
            continue
        if c == "'":
            # 1'000'000: a digit separator, not a character literal.
            m = re.search(r"[\w.]+$", text[max(0, i - 64):i])
            if m and m.group(0)[0].isdigit():
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append("'" + spaces(text[i + 1:j]) + "'")
            i = j + 1
            line_start = False
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def collapse_parens(head):
    """Empties every balanced (...) group, so `f(int a, g(b)) const` reads `f() const`."""
    out, depth = [], 0
    for c in head:
        if c == "(":
            if depth == 0:
                out.append("(")
            depth += 1
        elif c == ")":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(")")
        elif depth == 0:
            out.append(c)
    return "".join(out)


# What may stand between a function's parameter list and its body.
TRAILER = re.compile(
    r"\)(\s*(const|volatile|noexcept(\s*\(\))?|override|final|mutable|&&|&|"
    r"throw\s*\(\)|->[^;{}]*|requires[^;{}]*))*\s*$"
)
# `) [specifiers] :` starts a constructor's initialisers.
INITIALISERS = re.compile(
    r"\)(\s*(noexcept(\s*\(\))?|&&|&))*\s*:(?!:)"
)
# `struct Name final : Base<T>`, ending the head: a class body follows (`= struct` cannot).
CLASS_HEAD = re.compile(
    r"\b(class|struct|union)\b(\s*alignas\(\))?\s*[\w:]*(\s*<[^{}()]*>)?(\s+final)?"
    r"(\s*:[^:][^;{}()]*)?\s*$"
)
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:(?!:)\s*")


def classify(head):
    """What a `{` at namespace or class scope opens, from the text in front of it."""
    head = ACCESS.sub("", head)
    flat = collapse_parens(head).strip()
    words = IDENT.findall(flat.split("(")[0])
    if not flat:
        return "block"
    if words[:1] == ["namespace"] or re.match(r"^(inline\s+)?namespace\b", flat):
        return "scope"
    if re.match(r'^extern\s*""\s*$', flat):
        return "scope"
    if "enum" in words:
        return "block"
    if CLASS_HEAD.search(flat):
        return "scope"
    if TRAILER.search(flat):
        return "function"
    if INITIALISERS.search(flat):
        # Either the body after the initialisers, or one initialiser's braces: `a{1}`.
        if re.search(r"[\w>]\s*$", flat) and not re.search(r"\)\s*$", flat):
            return "initialiser"
        return "function"
    return "block"


def function_name(head):
    head = ACCESS.sub("", head)
    flat = collapse_parens(head)
    before = flat.split("(")[0] if "(" in flat else flat
    m = re.search(r"(operator\s*(\(\s*\)|[^\s\w(]+|\w+)|[~\w:<>,\s]*[~\w>])\s*$", before)
    if m is None:
        return "?"
    name = m.group(1).strip()
    if before.rstrip().endswith("]"):
        # A lambda given a name: `const auto kPick = [](...)`.
        m = re.search(r"(\w+)\s*=\s*\[[^\]]*\]\s*$", before)
        return m.group(1) if m else "lambda"
    # Keep the qualified name, drop the return type in front of it.
    name = re.split(r"\s+", name)[-1]
    return name


def functions_in(path):
    """Yields (first line, last line, name) of every function defined in one file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = blank(f.read())
    lines = [0]  # offset of each line's first character
    for idx, c in enumerate(text):
        if c == "\n":
            lines.append(idx + 1)

    def line_at(offset):
        lo, hi = 0, len(lines) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if lines[mid] <= offset:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    stack = []  # (kind, head_start, open offset)
    head_start = 0  # where the declaration in front of the next brace begins
    paren = 0
    for i, c in enumerate(text):
        in_body = any(kind in ("function", "block") for kind, _, _ in stack)
        if c == "(":
            paren += 1
        elif c == ")":
            paren = max(0, paren - 1)
        elif c == ";" and not in_body and paren == 0:
            head_start = i + 1
        elif c == "{":
            if in_body:
                stack.append(("nested", head_start, i))
                continue
            kind = classify(text[head_start:i])
            stack.append((kind, head_start, i))
            if kind == "scope":
                head_start = i + 1
        elif c == "}":
            if not stack:
                continue
            kind, start, _ = stack.pop()
            if kind == "function":
                head = text[start:i]
                skip = len(head) - len(head.lstrip())
                acc = ACCESS.match(head)
                if acc:
                    skip = acc.end()
                first = line_at(start + skip)
                yield first, line_at(i), function_name(text[start:i].split("{")[0])
            if kind in ("function", "scope"):
                head_start = i + 1
            # After an initialiser's braces the constructor's head goes on; after any other
            # block (an enum, a braced variable) the `;` that follows starts the next head.


def source_files(paths):
    for p in paths:
        if os.path.isfile(p):
            yield p
            continue
        for root, dirs, files in os.walk(p):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(root, name)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-n", "--lines", type=int, default=80,
                        help="list functions longer than this many lines (default 80)")
    parser.add_argument("paths", nargs="*", help="files or folders (default: src/)")
    args = parser.parse_args(argv)
    paths = args.paths or [os.path.join(repo, "src")]

    long_ones = []
    for path in source_files(paths):
        for first, last, name in functions_in(path):
            length = last - first + 1
            if length > args.lines:
                shown = os.path.relpath(path, repo) if not args.paths else path
                long_ones.append((shown, first, length, name))
    for path, first, length, name in long_ones:
        print(f"{path}:{first}: {length} lines  {name}")
    print(f"{len(long_ones)} functions longer than {args.lines} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
