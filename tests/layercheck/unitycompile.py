#!/usr/bin/env python3
"""Keeps the unity build whole by the compiler: the build compiles a folder's files a few at a time
as one unit (CMakeLists.txt, tavolin_unity_groups; the large test folders in two), and the units
shift as files come and go. So each folder the build compiles as more than one unit is compiled
here as one unit, its files in the build's order, with -fsyntax-only and the build's own flags
(compile_commands.json): a name one file keeps for itself that clashes with a name of another file
of the folder, file-local or not, fails the change that makes it, and the compiler names both
files and lines. A folder the build already compiles as one unit is left to the build.
    python3 unitycompile.py BUILD_DIR [--only PART] [--skip PART] [--folder END]
checks the folders of every unity build in BUILD_DIR; --only keeps the units whose path holds PART
(one target's), --skip leaves them out, --folder keeps the source folders whose path ends with END;
TAVOLIN_UNITYCOMPILE_JOBS compiles so many folders at once (4)."""
import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def syntax_only(command):
    """The build's compile command without its output, its dependency file and its source."""
    args = shlex.split(command)
    out, skip = [], 0
    for a in args[:-1]:
        if skip:
            skip -= 1
        elif a in ("-o", "-MT", "-MF", "-MQ"):
            skip = 1
        elif a in ("-c", "-MD", "-MMD"):
            continue
        else:
            out.append(a)
    return out + ["-fsyntax-only"]


def folders(build, only, skip, ending):
    """(unit folder, source folder) -> its unity files, in the build's order, and a command."""
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
    found = collections.defaultdict(list)
    for e in entries:
        unit = e["file"]
        if "/Unity/" not in unit or only not in unit or (skip and skip in unit):
            continue
        text = open(unit, encoding="utf-8").read()
        sources = INCLUDE.findall(text)
        if not sources:
            continue
        where = os.path.dirname(sources[0])
        if ending and not where.endswith(ending):
            continue
        number = int(re.search(r"_(\d+)_cxx\.cxx$", unit).group(1))
        found[(os.path.dirname(unit), where)].append((number, text, e))
    return {k: sorted(v, key=lambda x: x[0]) for k, v in found.items() if len(v) > 1}


def check(build, key, units):
    unit_dir, where = key
    name = re.sub(r"\W", "_", os.path.relpath(where, "/")) + ".cxx"
    os.makedirs(os.path.join(build, "unitycompile"), exist_ok=True)
    path = os.path.join(build, "unitycompile", name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(text for _, text, _ in units))
    entry = units[0][2]
    run = subprocess.run(syntax_only(entry["command"]) + [path], cwd=entry["directory"], env=dict(os.environ, LC_ALL="C"),
                         capture_output=True, text=True)
    return where, len(units), run.returncode, run.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--only", default="")
    parser.add_argument("--skip", default="")
    parser.add_argument("--folder", default="")
    a = parser.parse_args()
    build = os.path.abspath(a.build)
    todo = folders(build, a.only, a.skip, a.folder.rstrip("/"))
    if not todo:
        sys.exit("unitycompile: no folder compiled as more than one unit (is the unity build on?)")
    jobs = int(os.environ.get("TAVOLIN_UNITYCOMPILE_JOBS", "4"))
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for where, count, code, errors in pool.map(lambda k: check(build, k, todo[k]), sorted(todo)):
            if code:
                failed += 1
                print(f"unitycompile: the files of {where}/ (now {count} units) do not compile as one unit; "
                      "give the file-local name of the file you added or changed another name:")
                print(errors)
    if failed:
        print(f"unitycompile: {failed} folder(s) of {len(todo)} do not compile as one unit")
        sys.exit(1)
    print(f"unitycompile: each of {len(todo)} folders compiles as one unit")


if __name__ == "__main__":
    main()
