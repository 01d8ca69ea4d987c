#!/usr/bin/env python3
"""Keeps the unity build whole where the compiler cannot: the libraries and the emulator compile a
folder's files a few at a time as one unit (CMakeLists.txt, tavolin_unity_groups), and the
unitycompile test compiles each folder as one unit, so a name one file keeps for itself that
clashes with another file's fails there. Two things compile and still go wrong; this fails them,
naming the files:
- two .cpp files of one folder that define a file-local function (static, or of an anonymous
  namespace) of one name in one namespace: in one unit they are overloads, and a call of one file
  may quietly take the other file's;
- a .cpp file with a using-directive or a using-declaration outside every function and class: it
  reaches the files after it in the unit, and the build compiles such a file alone (slower); the
  using belongs in the functions that need it.
A file that defines a macro at file scope compiles alone by the build's own rule and is left out.
    python3 unitycheck.py SOURCE_ROOT
reads SOURCE_ROOT/src (each folder, src/app/ aside: the program is no library) and
SOURCE_ROOT/emulator (its main.cpp aside)."""
import collections
import os
import re
import sys

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\[\[|\]\]|\"\"|''|[{}()\[\];=<>,:*&~]|\S")
KEYWORDS = {"const", "constexpr", "constinit", "static", "inline", "extern", "thread_local", "volatile",
            "unsigned", "signed", "long", "short", "int", "char", "bool", "double", "float", "void", "auto",
            "struct", "class", "union", "enum", "typename", "template", "mutable", "noexcept", "override",
            "final", "operator", "return", "new", "delete", "sizeof", "decltype", "alignas", "nullptr"}


def strip(text):
    """The text with comments, string and character literals and preprocessor lines emptied; lines kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # a preprocessor line with its continuations
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end == -1 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                          or text[i - 1] in "uL8"):
            m = re.match(r'R"([^(\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end == -1 else end + len(m.group(1)) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1  # a digit separator
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokens(text):
    result = []
    for number, line in enumerate(strip(text).split("\n"), 1):
        for t in TOKEN.findall(line):
            result.append((t, number))
    return result


def matching(toks, i):
    """Index of the brace closing the one at i."""
    depth = 0
    for j in range(i, len(toks)):
        if toks[j][0] == "{":
            depth += 1
        elif toks[j][0] == "}":
            depth -= 1
            if depth == 0:
                return j
    return len(toks) - 1


def top_level(head):
    """The head's tokens outside parentheses, brackets and angle brackets of templates."""
    out, depth = [], 0
    for t in head:
        if t in ("(", "[", "[["):
            depth += 1
        elif t in (")", "]", "]]") and depth:
            depth -= 1
        elif depth == 0:
            out.append(t)
    return out


def without_macros(head):
    """A statement's head without the function-like macros (ALL_CAPS(...)) that may stand before it."""
    while len(head) >= 2 and re.fullmatch(r"[A-Z][A-Z0-9_]+", head[0]) and head[1] == "(":
        depth, k = 0, 1
        for k in range(1, len(head)):
            depth += head[k] == "("
            depth -= head[k] == ")"
            if depth == 0:
                break
        head = head[k + 1:]
    return head


def identifier(t):
    return re.fullmatch(r"[A-Za-z_]\w*", t) is not None and t not in KEYWORDS


def name_before(head, stop):
    """The identifier standing just before the first top-level token in stop, unless qualified."""
    depth = 0
    for k, t in enumerate(head):
        if depth == 0 and t in stop:
            if k and identifier(head[k - 1]) and not (k > 1 and head[k - 2] == "::"):
                return head[k - 1]
            return None
        if t in ("(", "[", "[["):
            depth += 1
        elif t in (")", "]", "]]"):
            depth -= 1
    return None


class FileNames:
    def __init__(self, path):
        self.names = {}      # (namespace, name) -> (line, what)
        self.usings = []     # (line, text) of using-directives and -declarations at file scope
        self.parse(tokens(open(path, encoding="utf-8", errors="replace").read()))

    def add(self, spaces, name, line, what):
        key = ("::".join(s for s in spaces if s), name)
        self.names.setdefault(key, (line, what))

    def parse(self, toks):
        spaces = []          # the namespaces open at this point; "" for an anonymous one
        head = []            # the statement read so far, at namespace scope
        i = 0
        while i < len(toks):
            t, line = toks[i]
            anonymous = "" in spaces
            if t == "{":
                h = without_macros([x for x, _ in head])
                first_line = head[0][1] if head else line
                if h in (["namespace"], ["inline", "namespace"]):
                    spaces.append("")
                    head = []
                    i += 1
                    continue
                if "namespace" in h[:2] and "=" not in h:
                    spaces.append("::".join(x for x in h if identifier(x) and x not in ("namespace", "inline")))
                    head = []
                    i += 1
                    continue
                if h[:1] == ["extern"]:
                    spaces.append(None)
                    head = []
                    i += 1
                    continue
                end = matching(toks, i)
                top = top_level(h)
                keys = [k for k, x in enumerate(top) if x in ("struct", "class", "union", "enum")]
                if "=" in top or not h:
                    head.append(("{}", line))  # an initializer: the statement goes on
                elif keys and "(" not in top[:keys[0]]:
                    head = [("type", line)]  # "struct X { } x;" goes on to its ";"
                elif "(" in h:
                    name = name_before(h, ("(",))
                    if name and not name.isupper() and (anonymous or "static" in h[:h.index(name)]):
                        self.add(spaces, name, first_line, "function")
                    head = []
                else:
                    head.append(("{}", line))
                i = end + 1
                continue
            if t == "}":
                if spaces:
                    spaces.pop()
                head = []
                i += 1
                continue
            if t == ";":
                self.statement(without_macros([x for x, _ in head]), head[0][1] if head else line, spaces)
                head = []
                i += 1
                continue
            head.append((t, line))
            i += 1

    def statement(self, h, line, spaces):
        if not h or h[0] in ("type", "static_assert", "friend"):
            return
        if h[0] == "template":
            # "template <...> declaration": the declaration after the parameters
            depth = 0
            for k, t in enumerate(h):
                depth += t == "<"
                depth -= t == ">"
                if depth == 0 and k:
                    h = h[k + 1:]
                    break
            if not h:
                return
        anonymous = "" in spaces
        if None in spaces or h[0] in ("extern", "static_assert", "friend", "namespace"):
            return
        if h[0] == "using":
            if "=" not in h:
                self.usings.append((line, " ".join(h).replace(" :: ", "::") + ";"))
            return
        if h[0] in ("typedef", "struct", "class", "union", "enum"):
            return
        if "(" in h and ("=" not in h or h.index("(") < h.index("=")) and name_before(h, ("(",)):
            name = name_before(h, ("(",))
            if not name.isupper() and (anonymous or "static" in h[:h.index(name)]):
                self.add(spaces, name, line, "function")


def folders(root):
    found = collections.defaultdict(list)
    for base in ("src", "emulator"):
        for here, dirs, files in os.walk(os.path.join(root, base)):
            dirs.sort()
            rel = os.path.relpath(here, root)
            if rel == os.path.join("src", "app") or rel.startswith(os.path.join("src", "app") + os.sep):
                continue
            for f in sorted(files):
                if f.endswith(".cpp") and not (base == "emulator" and rel == "emulator" and f == "main.cpp"):
                    found[rel].append(os.path.join(rel, f))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: unitycheck.py SOURCE_ROOT")
    root = sys.argv[1]
    problems = 0
    for folder, files in sorted(folders(root).items()):
        seen = collections.defaultdict(list)
        for f in files:
            text = open(os.path.join(root, f), encoding="utf-8", errors="replace").read()
            if re.search(r"^#[ \t]*define ", text, re.M):
                continue  # compiled alone by the build's own rule
            names = FileNames(os.path.join(root, f))
            for line, text in names.usings:
                print(f"{f}:{line}: `{text}` at file scope reaches the files after it in its unity unit: "
                      "move it into the functions that need it")
                problems += 1
            for key, (line, what) in names.names.items():
                seen[key].append((f, line, what))
        for (space, name), where in sorted(seen.items()):
            if len(where) < 2:
                continue
            shown = f"{space}::{name}" if space else name
            places = " and ".join(f"{f}:{line} ({what})" for f, line, what in where)
            print(f"{places} each define the file-local function `{shown}`: in one unity unit of {folder}/ "
                  "they are overloads, and one may answer for the other; give one another name")
            problems += 1
    if problems:
        print(f"unitycheck: {problems} problem(s) keep files of a folder from compiling as one unit")
        sys.exit(1)
    print("unitycheck: no two files of a folder define one file-local function, and no file-scope using")


if __name__ == "__main__":
    main()
