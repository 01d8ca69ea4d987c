#!/usr/bin/env python3
"""Fails a file written outside the safe writer, read from the compiled objects.

Every call that an object makes of a function that writes a file (a descriptor or C stream opened,
a stream made on a descriptor, bytes written to a descriptor, a file mapped, renamed, linked, cut
or copied, a saving, temporary or lock file, a picture or document saved to a name, a settings file
changed, a C++ file stream or file buffer) is named by the file and line of the call, from the object's debug
information, and the function that holds it, from its symbols: however the call is spelt, whatever
the types that lead to it, through a helper or a deduced type. Only the functions of ALLOWED, each
in its own file, may make the calls listed beside them.

A QFile opened (QFile::open, by name, by descriptor or by C stream) is a read or a write by its mode:
the objects name the call and its line, and the line's mode is read there. A mode that names a
write (WriteOnly, ReadWrite, Append, Truncate, NewOnly), or one the line does not spell (a mode
kept in a variable, or chosen by a condition), counts as a write; only a mode spelt of ReadOnly and
the flags that go with a read is a read. A C++ file buffer opened (std::basic_filebuf::open, which
every file stream calls, a stream the compiler inlined included) is read the same way: a read when
its line makes an input stream (ifstream) or spells the mode of in and binary alone, with no out,
app or trunc; else a write.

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
    'fdopen': r'fdopen',
    'map': r'mmap(64)?|_ZN11QFileDevice3mapE.*',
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

# A QFile opened: a write by the mode its line spells (QFILE_READ: a read).
QFILE_OPEN = re.compile(r'_ZN5QFile4openE.*')
QFILE_OPENED = 'QFile opened to write'
QFILE_READ = re.compile(r'\bReadOnly\b')
QFILE_READ_FLAG = re.compile(r'((QIODevice|QIODeviceBase|QFile|QFileDevice)::)?(ReadOnly|Text|Unbuffered|ExistingOnly)')
QFILE_WRITE = re.compile(r'\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b')

# A C++ file buffer opened (by a stream or by itself, by name or on a descriptor): a write unless its
# line spells a read.
FILEBUF_OPEN = re.compile(r'_ZNSt(13basic_filebuf|12__basic_file)I.*E(4open|8sys_open)E.*')
FILEBUF_OPENED = 'std::basic_filebuf opened to write'
FILEBUF_WRITE = re.compile(r'\b(out|app|trunc|ofstream|fstream)\b')
FILEBUF_READ = re.compile(r'\b(ifstream\b|ios(_base)?::in\b)')

# The functions that may write, each by its file and its symbol as the objects hold it (demangled),
# with the writing calls it may make and why: a function of that name in another file may not. None else writes: every file under the data folder goes through
# the safe writer (or the cache writer on it, which makes no call of its own), so its full-disk seam
# reaches every write. A helper the compiler inlines holds no symbol: its calls are its caller's, so
# a helper is listed beside the caller that holds it in an optimised build.
SAFEFILE = 'src/platform/safefile.cpp'
STORE, START = 'emulator/memberstore.cpp', 'emulator/memberstart.cpp'
ALLOWED = {
    # The safe writer: a temporary of a unique name, each step checked, synced, renamed over the
    # target, its folder opened to sync the rename; an append and a fresh private file.
    (SAFEFILE, 'paths::SafeFileWriter::open(QString const&)'): {'open'},
    (SAFEFILE, 'paths::SafeFileWriter::write(char const*, long long)'): {'write'},
    (SAFEFILE, 'paths::SafeFileWriter::commit()'): {'rename', 'open'},
    (SAFEFILE, 'paths::(anonymous namespace)::syncFolderOf(QString const&)'): {'open'},
    (SAFEFILE, 'paths::(anonymous namespace)::writeAll(int, QByteArray const&)'): {'write'},
    (SAFEFILE, 'paths::AppendToFile(QString const&, QByteArray const&, paths::SafeWriteStep*)'): {'open', 'truncate'},
    (SAFEFILE, 'paths::WriteFreshPrivateFile(QString const&, QByteArray const&, paths::SafeWriteStep*)'): {'open'},
    # The single-instance lock holds the running program's number for people to read, outside the
    # data folder, and is never read to decide.
    ('src/platform/singleinstance.cpp', 'SingleInstanceLock::tryLock()'): {'open', 'truncate', 'write'},
    # The emulator's store moves a file the safe writer wrote whole onto its name, a step its log
    # names, so a kill before the move is finished by the next start.
    (STORE, 'emu::(anonymous namespace)::PutInPlace(QString const&, QString const&)'): {'QFile::rename'},
    (STORE, 'emu::MemberStore::commitSitePage(emu::Member const&)'): {'QFile::rename'},
    (START, 'emu::(anonymous namespace)::Start::carryOut()'): {'QFile::rename'},
    (START, 'emu::StartMember(emu::Member&, QString const&, QJsonObject const&, emu::KeptCounts const&)'): {'QFile::rename'},
    # A progressive JPEG's coefficients are kept in anonymous memory of their own, mapped from no file.
    ('src/imaging/jpegcoefficients.cpp', '(anonymous namespace)::RealizeArrays(jpeg_common_struct*)'): {'map'},
    # The emulator's signal handler wakes its loop through a pipe.
    ('emulator/main.cpp', '(anonymous namespace)::OnSignal(int)'): {'write'},
}


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f'writecheck: {command[0]} could not read the objects: {done.stderr.strip()}')
    return done.stdout


def writing_name(symbol):
    if QFILE_OPEN.match(symbol):
        return QFILE_OPENED
    if FILEBUF_OPEN.match(symbol):
        return FILEBUF_OPENED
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


def call_lines(root, place):
    """The call's line and the few after it, where its arguments may run on; none when unknown."""
    path, _, line = place.rpartition(':')
    if not line.isdigit() or not (root / path).is_file():
        return None
    return ' '.join((root / path).read_text(errors='replace').splitlines()[int(line) - 1:int(line) + 3])


def buffer_opened_to_read(root, place):
    """Whether a file buffer's open on the call's line reads: an input stream made there, or a mode
    of in spelt there, and nothing that writes."""
    text = call_lines(root, place)
    return text is not None and not FILEBUF_WRITE.search(text) and bool(FILEBUF_READ.search(text))


def opened_to_read(root, place):
    """Whether every QFile::open on the call's line (and the lines its arguments run on) reads."""
    text = call_lines(root, place)
    if text is None:
        return False
    modes = []
    for call in re.finditer(r'\bopen\s*\(', text):
        depth, end = 1, call.end()
        while depth and end < len(text):
            depth += {'(': 1, ')': -1}.get(text[end], 0)
            end += 1
        modes.append(text[call.end():end])
    return bool(modes) and all(spelt_read(m) for m in modes)


def spelt_read(arguments):
    """Whether an open's arguments spell a read: one of them made of read flags alone (ReadOnly,
    with Text, Unbuffered or ExistingOnly), none naming a write. A mode chosen at the call (a
    condition, a function) is not spelt: it counts as a write."""
    if QFILE_WRITE.search(arguments):
        return False
    return any(all(QFILE_READ_FLAG.fullmatch(flag.strip(' ()')) for flag in argument.split('|'))
               and QFILE_READ.search(argument) for argument in arguments.split(','))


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
        if name in ALLOWED.get((place.rpartition(':')[0], function), ()):
            continue
        if name == QFILE_OPENED and opened_to_read(root, place):
            continue
        if name == FILEBUF_OPENED and buffer_opened_to_read(root, place):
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
