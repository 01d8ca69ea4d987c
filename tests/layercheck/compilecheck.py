#!/usr/bin/env python3
"""Compiles planted files that must not compile, each alone, with -fsyntax-only and the build's own
flags for it (compile_commands.json), and keeps what the compiler says: each planted case is then a
test of its own that looks for its file and line among the errors. Fails when a file compiles.
    python3 compilecheck.py BUILD_DIR REPORT_FILE SOURCE...
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from unitycompile import syntax_only  # noqa: E402


def main():
    build, report, sources = os.path.abspath(sys.argv[1]), sys.argv[2], [os.path.abspath(s) for s in sys.argv[3:]]
    commands = {os.path.abspath(os.path.join(e["directory"], e["file"])): e
                for e in json.load(open(os.path.join(build, "compile_commands.json")))}
    said, compiled = [], []
    for source in sources:
        entry = commands.get(source)
        if entry is None:
            sys.exit(f"compilecheck: {source} has no compile command in {build}")
        run = subprocess.run(syntax_only(entry["command"]) + [source], cwd=entry["directory"],
                             env=dict(os.environ, LC_ALL="C"), capture_output=True, text=True)
        if run.returncode == 0:
            compiled.append(source)
        said.append(run.stderr)
    text = "".join(said)
    with open(report, "w", encoding="utf-8") as f:
        f.write(text)
    print(text)
    for source in compiled:
        print(f"compilecheck: {source} compiles, and must not")
    if compiled:
        sys.exit(1)
    print(f"compilecheck: none of {len(sources)} file(s) compiles")


if __name__ == "__main__":
    main()
