# Fails when code drifts from the one-way house rules:
# - a service reply code ("OK_0001", "Error_0003", "{OK_0001}"…) spelt as a literal outside
#   foundation/servicecall.*, which names each one once;
# - a path joined onto UserFolder outside foundation/folders.cpp, where the member paths are made;
# - a file written outside platform/safefile.cpp, the one writer, however it is opened: a write
#   mode given to any device but an in-memory buffer or a stream over bytes (a named QFile, a
#   temporary one, a mode kept in a variable), open(2) write flags, fopen and its kin, C++ file
#   streams, QSaveFile, QImageWriter, QTemporaryFile, QLockFile, a picture saved to a name, a file
#   copied, a QSettings file's setValue; but for the writes listed in direct_writes below. A
#   statement split over lines is read as one;
# - a QtTest check (QVERIFY, QCOMPARE, QTRY_…, QFAIL, QSKIP…) in a test: outside QTest::qExec it
#   only prints and returns, so it fails no GoogleTest test; tests/support/eventually.h waits;
# - a method that changes the member's account or things (the list kChangingMethods of
#   src/foundation/changecall.h, so a method added there is checked too) named in a function that
#   does not send it through the change look-up: ChangeCall's send, or a function that takes a
#   ChangeCall& (SendChange and the windows' own), but for the calls listed in unlooked_changes.
# Comment and include lines are not read. The program's sources are SOURCE_ROOT/src; the emulator's,
# SOURCE_ROOT/emulator, speak the service's codes themselves and are held to the writer rule only;
# the tests, SOURCE_ROOT/tests (but for the checks' own bad trees), to the last rule only.
#   cmake -DSOURCE_ROOT=<checkout> -P housecheck.cmake
cmake_policy(SET CMP0054 NEW)
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "housecheck: SOURCE_ROOT is required")
endif()

# The writes that may go straight to their files, "<file>|<a piece of its line>", each with why.
# None under the data folder: every write there goes through the safe writer (or the cache writer
# on it), so the writer's full-disk seam reaches it and the full-disk sweep sees it fail.
set(direct_writes)

# The calls of a changing method that may go without the look-up, "<file>|<the method>", each with
# why: a resend puts the same file under the same name, so it is never refused for the first.
set(unlooked_changes
    # The publish step's pictures (and the tests' uploads) under their fixed names.
    "src/foundation/servicecall.cpp|UploadFile01"
    # One replacement, for the tests; the replacement window sends through the look-up.
    "src/hostedfiles/singlefileupload.cpp|UploadFile02")

# The changing methods, from the one list the program keeps (none in a tree without it).
set(changing_methods)
if(EXISTS ${SOURCE_ROOT}/src/foundation/changecall.h)
    file(READ ${SOURCE_ROOT}/src/foundation/changecall.h changecall)
    string(REGEX MATCH "kChangingMethods[ \t]*=[ \t]*{[^}]*}" listed "${changecall}")
    string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" quoted "${listed}")
    foreach(q ${quoted})
        string(REPLACE "\"" "" method "${q}")
        list(APPEND changing_methods ${method})
    endforeach()
endif()
set(lookup_functions)   # the functions that take a ChangeCall&
set(changing_sources)   # the program's files that name a changing method

set(problems 0)
macro(report file line what)
    string(STRIP "${line}" shown)
    message(SEND_ERROR "${file}: ${what}: ${shown}")
    math(EXPR problems "${problems} + 1")
endmacro()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT}
    ${SOURCE_ROOT}/src/*.h ${SOURCE_ROOT}/src/*.cpp ${SOURCE_ROOT}/emulator/*.h ${SOURCE_ROOT}/emulator/*.cpp
    ${SOURCE_ROOT}/tests/*.h ${SOURCE_ROOT}/tests/*.cpp)
list(FILTER sources EXCLUDE REGEX "^tests/layercheck/")
foreach(f ${sources})
    # One list item per line: the characters CMake's lists treat specially are taken out first.
    file(READ ${SOURCE_ROOT}/${f} whole)
    string(REGEX REPLACE "[][;\\]" "_" whole "${whole}")
    string(REPLACE "\n" ";" lines "${whole}")
    # The names the file (and its header, for members) gives its in-memory buffers, whose write
    # mode writes no file; its files, whose copy() writes one; its settings files, whose setValue()
    # writes one; and its pictures, whose save() to a name writes one.
    set(declaring "${whole}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${f}")
    if(NOT header STREQUAL f AND EXISTS ${SOURCE_ROOT}/${header})
        file(READ ${SOURCE_ROOT}/${header} header_text)
        string(REGEX REPLACE "[][;\\]" "_" header_text "${header_text}")
        string(APPEND declaring "\n${header_text}")
    endif()
    foreach(kind buffers files settings_files pictures)
        set(${kind})
    endforeach()
    foreach(pair "buffers|QBuffer" "files|QFile" "settings_files|QSettings" "pictures|QImage|QPixmap|QBitmap|QPicture")
        string(REGEX MATCH "^([^|]*)\\|(.*)$" pair "${pair}")
        set(kind "${CMAKE_MATCH_1}")
        set(types "${CMAKE_MATCH_2}")
        # "QFile out", "const QImage& shot", "QSettings* ini", "auto ini = new QSettings",
        # "auto shot = QImage(": the type, then the name.
        string(REGEX MATCHALL "(${types})[ \t]*[*&]*[ \t]+[A-Za-z_][A-Za-z0-9_]*" declared "${declaring}")
        string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*(new[ \t]+)?(${types})[ \t]*[({]" assigned "${declaring}")
        foreach(d ${declared} ${assigned})
            string(REGEX REPLACE "^(${types})[ \t]*[*&]*[ \t]+" "" name "${d}")
            string(REGEX REPLACE "[ \t]*=.*$" "" name "${name}")
            list(APPEND ${kind} ${name})
        endforeach()
    endforeach()
    if(f MATCHES "^src/")
        string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\n]*\\([^()]*ChangeCall[ \t]*&" takers "${whole}")
        foreach(t ${takers})
            string(REGEX REPLACE "^([A-Za-z_][A-Za-z0-9_]*).*$" "\\1" name "${t}")
            list(APPEND lookup_functions ${name})
        endforeach()
        if(NOT f MATCHES "^src/foundation/changecall\\.(h|cpp)$")
            foreach(method ${changing_methods})
                string(FIND "${whole}" "\"${method}\"" at)
                if(NOT at EQUAL -1)
                    list(APPEND changing_sources ${f})
                    break()
                endif()
            endforeach()
        endif()
    endif()
    # A statement split over lines is read as one: a line that leaves a parenthesis open is joined
    # with those after it (a few at most), so an open( with its mode on the next line is seen.
    set(pending "")
    set(joined 0)
    foreach(line ${lines})
        if(line MATCHES "^[ \t]*(//|\\*|/\\*|#[ \t]*include)")
            continue()
        endif()
        if(NOT pending STREQUAL "")
            set(line "${pending} ${line}")
        endif()
        string(REGEX MATCHALL "\\(" opened "${line}")
        string(REGEX MATCHALL "\\)" closed "${line}")
        list(LENGTH opened opened)
        list(LENGTH closed closed)
        if(opened GREATER closed AND joined LESS 6)
            set(pending "${line}")
            math(EXPR joined "${joined} + 1")
            continue()
        endif()
        set(pending "")
        set(joined 0)
        if(f MATCHES "^src/" AND NOT f MATCHES "^src/foundation/servicecall\\.(h|cpp)$"
           AND line MATCHES "\"{?(OK|Error)_[0-9][0-9][0-9][0-9]")
            report(${f} "${line}" "a reply code spelt outside servicecall")
        endif()
        if(f MATCHES "^src/" AND NOT f STREQUAL "src/foundation/folders.cpp" AND line MATCHES "UserFolder[ \t]*\\+")
            report(${f} "${line}" "a path joined onto UserFolder outside the member paths of foundation/folders")
        endif()
        if(f MATCHES "^tests/")
            if(line MATCHES "(^|[^A-Za-z0-9_])Q(VERIFY|VERIFY2|COMPARE|TRY_[A-Z_]+|FAIL|SKIP|EXPECT_FAIL|VERIFY_THROWS_[A-Z_]+|VERIFY_EXCEPTION_THROWN|COMPARE_[A-Z]+)[ \t]*(\\(|$)")
                report(${f} "${line}" "a QtTest check, which fails no GoogleTest test")
            endif()
            continue()
        endif()
        # The single-instance lock is created to be locked, never written.
        if(NOT f STREQUAL "src/platform/safefile.cpp" AND NOT f STREQUAL "src/platform/singleinstance.cpp")
            set(writes FALSE)
            # A descriptor, a C stream or a C++ stream opened for writing, a temporary or lock file,
            # a writer of a whole file or picture, a file copied.
            if(line MATCHES "O_(WRONLY|RDWR|APPEND|TRUNC|CREAT)|(^|[^A-Za-z0-9_])(fopen|freopen|creat|mkstemp|mkostemp)[ \t]*\\(|ofstream|(^|[^A-Za-z0-9_])fstream|filebuf|QSaveFile|QImageWriter|QTemporaryFile|QLockFile|copy_file|filesystem::copy|QFile::copy[ \t]*\\(")
                set(writes TRUE)
            # A file opened with a write mode, whatever the file's name or whether it has one
            # (a temporary QFile): any device but a buffer, or a stream, over bytes in memory.
            elseif(line MATCHES "(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly|ExistingOnly)")
                set(writes TRUE)
                if(line MATCHES "QBuffer|(QDataStream|QTextStream)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[({][ \t]*&")
                    set(writes FALSE)
                elseif(line MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*(\\.|->)[ \t]*open[ \t]*\\(")
                    list(FIND buffers "${CMAKE_MATCH_1}" at)
                    if(NOT at EQUAL -1)
                        set(writes FALSE)
                    endif()
                endif()
            # A picture saved to a name: a save() whose first argument is no device's address (or
            # buffer), of a picture the file declares or makes in place (a temporary, a call's
            # result), or with a format after it, or a first argument that names a path or a file.
            elseif(line MATCHES "([A-Za-z_][A-Za-z0-9_]*|\\))[ \t]*(\\.|->)[ \t]*save[ \t]*\\([ \t]*([^&*), \t][^,)]*)(,?)")
                set(receiver "${CMAKE_MATCH_1}")
                set(first "${CMAKE_MATCH_3}")
                set(more "${CMAKE_MATCH_4}")
                string(STRIP "${first}" first)
                list(FIND buffers "${first}" buffer_at)
                list(FIND pictures "${receiver}" picture_at)
                if(NOT buffer_at EQUAL -1)
                elseif(receiver STREQUAL ")" OR NOT picture_at EQUAL -1 OR more STREQUAL ","
                       OR first MATCHES "([Pp]ath|[Ff]ile|[Nn]ame|QString|\")")
                    set(writes TRUE)
                endif()
            elseif(line MATCHES "([A-Za-z_][A-Za-z0-9_]*|\\))[ \t]*(\\.|->)[ \t]*(setValue|sync)[ \t]*\\(")
                list(FIND settings_files "${CMAKE_MATCH_1}" at)
                if(NOT at EQUAL -1 OR (CMAKE_MATCH_1 STREQUAL ")" AND line MATCHES "QSettings[ \t]*[({]"))
                    set(writes TRUE)
                endif()
            elseif(line MATCHES "([A-Za-z_][A-Za-z0-9_]*|\\))[ \t]*(\\.|->)[ \t]*copy[ \t]*\\(")
                list(FIND files "${CMAKE_MATCH_1}" at)
                if(NOT at EQUAL -1 OR (CMAKE_MATCH_1 STREQUAL ")" AND line MATCHES "QFile[ \t]*[({]"))
                    set(writes TRUE)
                endif()
            endif()
            if(writes)
                foreach(allowed ${direct_writes})
                    string(REGEX MATCH "^([^|]*)\\|(.*)$" allowed "${allowed}")
                    set(allowed_file "${CMAKE_MATCH_1}")
                    set(allowed_piece "${CMAKE_MATCH_2}")
                    string(FIND "${line}" "${allowed_piece}" at)
                    if(f STREQUAL allowed_file AND NOT at EQUAL -1)
                        set(writes FALSE)
                    endif()
                endforeach()
            endif()
            if(writes)
                report(${f} "${line}" "a file written outside the safe writer of platform/safefile")
            endif()
        endif()
    endforeach()
endforeach()

# The changes: each function (the outermost block that is no namespace, class or list, told by the
# parentheses of its head) that names a changing method must send it through the look-up. Lines are
# read with their strings emptied, a changing method's name kept as a mark.
list(REMOVE_DUPLICATES lookup_functions)
list(REMOVE_ITEM lookup_functions for if while switch catch return)  # a loop over ChangeCalls takes none
list(JOIN lookup_functions "|" lookup_names)
foreach(f ${changing_sources})
    file(READ ${SOURCE_ROOT}/${f} whole)
    string(REPLACE ";" "`" whole "${whole}")
    string(REGEX REPLACE "[][\\]" "_" whole "${whole}")
    string(REPLACE "\n" ";" lines "${whole}")
    set(allowed_methods)
    foreach(allowed ${unlooked_changes})
        if(allowed MATCHES "^([^|]*)\\|(.*)$" AND f STREQUAL CMAKE_MATCH_1)
            list(APPEND allowed_methods ${CMAKE_MATCH_2})
        endif()
    endforeach()
    set(blocks)        # one "n" (namespace, class, list) or "c" (code) for each open brace
    set(head "")
    set(body -1)       # the count of open blocks outside the function body, while in one
    set(named)         # the body's lines that name a changing method
    set(looked FALSE)  # the body sends through the look-up
    foreach(line ${lines})
        if(line MATCHES "^[ \t]*(//|\\*|/\\*)")
            continue()
        endif()
        string(REPLACE "`" "_" shown "${line}")
        set(clean "${line}")
        foreach(method ${changing_methods})
            list(FIND allowed_methods ${method} at)
            if(at EQUAL -1)
                string(REPLACE "\"${method}\"" "@change@" clean "${clean}")
            endif()
        endforeach()
        string(REGEX REPLACE "\"[^\"]*\"" "\"\"" clean "${clean}")
        string(REGEX REPLACE "'[^']*'" "''" clean "${clean}")
        string(REGEX REPLACE "//.*$" "" clean "${clean}")
        string(REGEX MATCHALL "[^{}`]*[{}`]|[^{}`]+" tokens "${clean}")
        foreach(token ${tokens})
            string(REGEX REPLACE "[{}`]$" "" text "${token}")
            string(REGEX MATCH "[{}`]$" delimiter "${token}")
            if(text MATCHES "@change@")
                if(body EQUAL -1)
                    report(${f} "${shown}" "a changing method named outside a function that sends it through ChangeCall")
                else()
                    list(APPEND named "${shown}")
                endif()
            endif()
            if(NOT body EQUAL -1 AND (text MATCHES "(\\.|->)[ \t]*send[ \t]*\\("
                                      OR (lookup_names AND text MATCHES "(^|[^A-Za-z0-9_])(${lookup_names})[ \t]*\\(")))
                set(looked TRUE)
            endif()
            string(APPEND head "${text}")
            if(delimiter STREQUAL "{")
                list(LENGTH blocks depth)
                if(head MATCHES "\\(")
                    list(APPEND blocks c)
                    if(body EQUAL -1)
                        set(body ${depth})
                        set(named)
                        set(looked FALSE)
                    endif()
                else()
                    list(APPEND blocks n)
                endif()
                set(head "")
            elseif(delimiter STREQUAL "}")
                list(LENGTH blocks depth)
                if(depth GREATER 0)
                    list(POP_BACK blocks)
                    math(EXPR depth "${depth} - 1")
                endif()
                if(NOT body EQUAL -1 AND depth EQUAL body)
                    if(NOT looked)
                        list(REMOVE_DUPLICATES named)
                        foreach(n ${named})
                            report(${f} "${n}" "a changing method called without the change look-up (ChangeCall)")
                        endforeach()
                    endif()
                    set(body -1)
                endif()
                set(head "")
            elseif(delimiter STREQUAL "`")
                set(head "")
            endif()
        endforeach()
        string(APPEND head " ")
    endforeach()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "housecheck: ${problems} line(s) break the house rules")
endif()
message(STATUS "housecheck: replies, member paths, writes and changes each go one way; tests check with GoogleTest")
