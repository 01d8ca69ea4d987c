#!/usr/bin/env python3
"""Fails a file written outside the safe writer, read from the compiled objects.

Every call that an object makes of a function that writes a file (a descriptor or C stream opened,
bytes written to a descriptor, a file renamed, linked, cut or copied, a saving, temporary or lock
file, a picture or document saved to a name, a settings file changed, a C++ file stream) is named
by the file and line of the call, from the object's debug information, and the function that holds
it, from its symbols: however the call is spelt, whatever the types that lead to it, through a
helper or a deduced type. Only the functions of ALLOWED may make the calls listed beside them.

A file opened through QFile::open with a write mode is a call the objects cannot tell from a read;
the full-disk sweep (tests/mainwindow/fulldisk_sweep_test.cpp) finds such a write by what it does.

    writecheck.py SOURCE_ROOT 'OBJECT|OBJECT|...' [REPORT_FILE]

REPORT_FILE, if given, keeps what is printed, for tests that each look for one planted drift.
"""
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The functions that write a file, each a name (as ALLOWED uses it) and the symbols it covers.
WRITING = {
    'open': r'(__)?open(64)?(_2)?',
    'openat': r'(__)?openat(64)?(_2)?',
    'creat': r'creat(64)?',
    'fopen': r'(fopen|freopen)(64)?',
    'write': r'write|writev|pwrite(64)?|pwritev2?(64)?',
    'rename': r'rename|renameat2?',
    'link': r'(sym)?link(at)?',
    'truncate': r'f?truncate(64)?|fallocate(64)?',
    'temporary file': r'mkstemps?(64)?|mkostemps?(64)?|tmpfile(64)?',
    'QFile::rename': r'_ZN5QFile6renameE.*',
    'QDir::rename': r'_ZN4QDir6renameE.*',
    'QFile::copy': r'_ZN5QFile4copyE.*',
    'QFile::link': r'_ZN5QFile4linkE.*',
    'QFile::resize': r'_ZN5QFile6resizeE.*',
    'QSaveFile': r'_ZN9QSaveFile.*',
    'QTemporaryFile': r'_ZN14QTemporaryFile.*',
    'QLockFile': r'_ZN9QLockFile.*',
    'QImageWriter': r'_ZN12QImageWriter.*',
    'QTextDocumentWriter': r'_ZN19QTextDocumentWriter.*',
    'QPdfWriter': r'_ZN10QPdfWriter.*',
    'picture saved to a name': r'_ZNK?(6QImage|7QPixmap|8QPicture)4saveERK7QString.*',
    'QSettings changed': r'_ZN9QSettings(8setValue|4sync|6remove)E.*',
    # A stream's constructor, or where it is inlined the tables it sets up.
    'C++ file stream': r'_Z(NSt|T[TV]St)(14basic_ofstream|13basic_fstream)I.*',
    'std::filesystem': r'_ZNSt10filesystem.*(4copy|9copy_file|6rename|11resize_file|12create_(hard_link|symlink)).*',
}
WRITING_SYMBOL = re.compile('^(?:' + '|'.join(f'(?P<w{i}>{p})' for i, p in enumerate(WRITING.values())) + ')$')
NAMES = list(WRITING)

# The functions that may write, each by its symbol as the objects hold it (demangled), with the
# writing calls it may make and why. None else writes: every file under the data folder goes through
# the safe writer (or the cache writer on it, which makes no call of its own), so its full-disk seam
# reaches every write. A helper the compiler inlines holds no symbol: its calls are its caller's, so
# a helper is listed beside the caller that holds it in an optimised build.
ALLOWED = {
    # The safe writer: a temporary of a unique name, each step checked, synced, renamed over the
    # target, its folder opened to sync the rename; an append and a fresh private file.
    'paths::SafeFileWriter::open(QString const&)': {'open'},
    'paths::SafeFileWriter::write(char const*, long long)': {'write'},
    'paths::SafeFileWriter::commit()': {'rename', 'open'},
    'paths::(anonymous namespace)::syncFolderOf(QString const&)': {'open'},
    'paths::(anonymous namespace)::writeAll(int, QByteArray const&)': {'write'},
    'paths::AppendToFile(QString const&, QByteArray const&, paths::SafeWriteStep*)': {'open', 'truncate'},
    'paths::WriteFreshPrivateFile(QString const&, QByteArray const&, paths::SafeWriteStep*)': {'open'},
    # The single-instance lock holds the running program's number for people to read, outside the
    # data folder, and is never read to decide.
    'SingleInstanceLock::tryLock()': {'open', 'truncate', 'write'},
    # The emulator's store moves a file the safe writer wrote whole onto its name, a step its log
    # names, so a kill before the move is finished by the next start.
    'emu::(anonymous namespace)::PutInPlace(QString const&, QString const&)': {'QFile::rename'},
    'emu::MemberStore::commitSitePage(emu::Member const&)': {'QFile::rename'},
    'emu::(anonymous namespace)::Start::carryOut()': {'QFile::rename'},
    'emu::StartMember(emu::Member&, QString const&, QJsonObject const&, emu::KeptCounts const&)': {'QFile::rename'},
    # The emulator's signal handler wakes its loop through a pipe.
    '(anonymous namespace)::OnSignal(int)': {'write'},
}


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f'writecheck: {command[0]} could not read the objects: {done.stderr.strip()}')
    return done.stdout


def writing_name(symbol):
    match = WRITING_SYMBOL.match(symbol)
    if not match:
        return None
    return next(NAMES[int(group[1:])] for group, value in match.groupdict().items() if value is not None)


def calls(root, obj):
    """Each call of a writing function in obj: (its symbol, the function holding it, file:line)."""
    headers = run('readelf', '-SW', obj)
    numbers = {m[2]: m[1] for m in re.finditer(r'^\s*\[\s*(\d+)\]\s+(\S+)', headers, re.M)}
    # The relocations of the code and data, not of the debug information (most of an object's).
    wanted = defaultdict(list)  # section -> [(offset, symbol)]
    section = None
    relocated = [name.removeprefix('.rela') for name in numbers if name.startswith('.rela.')
                 and not name.startswith('.rela.debug')]
    for line in run('objdump', '-r', *(f'-j{s}' for s in relocated), obj).splitlines():
        if line.startswith('RELOCATION RECORDS FOR ['):
            section = line[len('RELOCATION RECORDS FOR ['):-2]
            continue
        entry = line.split()
        if len(entry) == 3 and section:
            symbol = re.split(r'[-+]0x', entry[2])[0]
            if writing_name(symbol):
                wanted[section].append((int(entry[0], 16), symbol))
    if not wanted:
        return []
    # The function that holds each call: the object's function symbol over its place.
    functions = defaultdict(list)  # section number -> [(start, end, name)]
    for line in run('readelf', '-sW', obj).splitlines():
        entry = line.split()
        if len(entry) == 8 and entry[3] == 'FUNC' and entry[6].isdigit():
            start = int(entry[1], 16)
            functions[entry[6]].append((start, start + int(entry[2], 0), entry[7]))
    found = []
    for section, offsets in wanted.items():
        # Per address: the address, then each frame's place from the innermost out.
        out = run('addr2line', '-i', '-a', '-e', obj, '-j', section, *(hex(o) for o, _ in offsets))
        for (offset, symbol), frames in zip(offsets, re.split(r'^0x[0-9a-f]+\n', out, flags=re.M)[1:]):
            holder = next((name for start, end, name in functions[numbers[section]] if start <= offset < end), '?')
            place = f'{Path(obj).name} (no line information)'
            for where in re.finditer(r'^(/[^:\n]+):(\d+)', frames, re.M):
                path = Path(where[1]).resolve()
                if path.is_relative_to(root) and path.relative_to(root).parts[0] in ('src', 'emulator'):
                    place = f'{path.relative_to(root)}:{where[2]}'
                    break
            found.append((symbol, holder, place))
    return found


def main():
    root = Path(sys.argv[1]).resolve()
    objects = [o for o in sys.argv[2].split('|') if o.endswith('.o')]  # not a precompiled header's
    # The objects are large and read a few at a time side by side: their reading waits on the disk.
    with ThreadPoolExecutor(max_workers=4) as pool:
        undefined = ''.join(pool.map(lambda some: run('nm', '-A', '-u', *some),
                                     [objects[i:i + 8] for i in range(0, len(objects), 8)]))
        writing = sorted({line.split(':')[0] for line in undefined.splitlines()
                          if writing_name(line.split()[-1])})
        found = [call for calls_of_one in pool.map(lambda obj: calls(root, obj), writing) for call in calls_of_one]
    # Symbols and functions as the sources spell them, a function's clone (".cold") as the function.
    mangled = sorted({symbol for symbol, _, _ in found} | {holder for _, holder, _ in found})
    shown = dict(zip(mangled, run('c++filt', *mangled).splitlines())) if mangled else {}
    reports = set()
    for symbol, holder, place in found:
        name = writing_name(symbol)
        function = re.sub(r'( \[clone [^]]*\])+$', '', shown[holder])
        if name in ALLOWED.get(function, ()):
            continue
        reports.add((place, f'{place}: a file written outside the safe writer of platform/safefile: '
                            f'{shown[symbol]} ({name}) in {function}'))
    lines = [report for _, report in sorted(reports, key=lambda r: [int(p) if p.isdigit() else p
                                                                     for p in re.split(r'(\d+)', r[0])])]
    if reports:
        lines.append(f'writecheck: {len(reports)} call(s) write a file outside the safe writer')
    else:
        lines.append(f'writecheck: {len(objects)} objects read; every file is written through the safe writer')
    print('\n'.join(lines))
    if len(sys.argv) > 3:
        Path(sys.argv[3]).write_text('\n'.join(lines) + '\n')
    return 1 if reports else 0


if __name__ == '__main__':
    sys.exit(main())
