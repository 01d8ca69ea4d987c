# Fails when code drifts from the one-way house rules:
# - a service reply code ("OK_0001", "Error_0003", "{OK_0001}"…) spelt as a literal outside
#   foundation/servicecall.*, which names each one once;
# - a path joined onto UserFolder outside foundation/folders.cpp, where the member paths are made;
# - a file written outside platform/safefile.cpp, the one writer, however it is opened: a write
#   mode, however it is spelt, given to any device but an in-memory buffer or a stream over bytes
#   (a named QFile, a temporary one, a mode kept in a variable), open(2) write flags, fopen and its
#   kin, C++ file streams, QSaveFile, QImageWriter, QTemporaryFile, QLockFile, a picture saved to a
#   name, a file copied, a QSettings file's setValue; but for the writes listed in direct_writes
#   below. A statement split over lines is read as one. With OBJECTS, the compiled objects are
#   read as well: each call of a function that writes a file, wherever the types that lead to it
#   are deduced or hidden, is named by its file and line;
# - a QtTest check (QVERIFY, QCOMPARE, QTRY_…, QFAIL, QSKIP…) in a test: outside QTest::qExec it
#   only prints and returns, so it fails no GoogleTest test; tests/support/eventually.h waits;
# - a wait in a test checked as a bare bool with no message (ASSERT_TRUE(WaitUntil(…)),
#   EXPECT_TRUE(QTest::qWaitFor…(…)), ASSERT_TRUE(spy.wait(…)), a process's waitFor…, or
#   if (!….wait(…)) FAIL() with no words), however it is broken over lines: it gives up saying
#   only "false", not what it saw; tests/support/waitsaid.h and eventually.h say it.
# Comment and include lines are not read. The program's sources are SOURCE_ROOT/src; the emulator's,
# SOURCE_ROOT/emulator, speak the service's codes themselves and are held to the writer rule only;
# the tests, SOURCE_ROOT/tests (but for the checks' own bad trees), to the QtTest and wait rules only.
#   cmake -DSOURCE_ROOT=<checkout> [-DOBJECTS=<object|object…>] -P housecheck.cmake
cmake_policy(SET CMP0054 NEW)
cmake_policy(SET CMP0057 NEW)
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "housecheck: SOURCE_ROOT is required")
endif()

# The writes that may go straight to their files, "<file>|<a piece of its line>", each with why.
# None under the data folder: every write there goes through the safe writer (or the cache writer
# on it), so the writer's full-disk seam reaches it and the full-disk sweep sees it fail.
set(direct_writes)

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
    if(f MATCHES "^tests/")
        # A wait's bare bool checked with no message gives up saying only "false": each names
        # what it saw (support/waitsaid.h, support/eventually.h). Read on the whole text, so a
        # check split over any number of lines is one: its parentheses, innermost first, are
        # taken out until the check's own close, then what follows it is read.
        string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "\\1" text "${whole}")
        string(REGEX REPLACE "[ \t]//[^\n]*" "" text "${text}")
        set(wait_call "(WaitUntil|QTest::qWaitFor[A-Za-z]*|[A-Za-z_][A-Za-z0-9_.>-]*[.>]wait(For[A-Za-z]+)?)[ \t\n]*\\(")
        set(checked "(ASSERT|EXPECT)_(TRUE|FALSE)[ \t\n]*\\([ \t\n]*${wait_call}")
        set(failed "if[ \t\n]*\\([ \t\n]*![ \t\n]*${wait_call}")
        set(before "")
        while(text MATCHES "(^|[^A-Za-z0-9_])(${checked}|${failed})")
            set(hit "${CMAKE_MATCH_2}")
            string(FIND "${text}" "${hit}" at)
            string(SUBSTRING "${text}" 0 ${at} passed)
            string(SUBSTRING "${text}" ${at} -1 text)
            string(APPEND before "${passed}")
            string(SUBSTRING "${text}" 0 4000 shut)
            set(inner "")
            while(NOT shut STREQUAL inner)
                set(inner "${shut}")
                string(REGEX REPLACE "\\([^()]*\\)" "@" shut "${shut}")
            endwhile()
            # "ASSERT_TRUE@ << …" says; "if@ FAIL@_" does not.
            if((shut MATCHES "^(ASSERT|EXPECT)_[A-Z]+[ \t\n]*@" AND NOT shut MATCHES "^[A-Z_]+[ \t\n]*@[ \t\n]*<<")
               OR shut MATCHES "^if[ \t\n]*@[ \t\n{]*(FAIL|ADD_FAILURE|GTEST_FAIL)[ \t\n]*@[ \t\n]*(_|})")
                string(REGEX MATCHALL "\n" newlines "${before}")
                list(LENGTH newlines number)
                math(EXPR number "${number} + 1")
                # Shown as the check's head on one line and the rest of the line the wait starts on.
                string(LENGTH "${hit}" length)
                string(SUBSTRING "${text}" ${length} -1 shown)
                string(REGEX MATCH "^[^\n]*" shown "${shown}")
                string(REGEX REPLACE "[ \t\n]+" " " head "${hit}")
                report("${f}:${number}" "${head}${shown}" "a wait that gives up saying nothing of what it saw")
            endif()
            string(SUBSTRING "${text}" 0 1 passed)
            string(SUBSTRING "${text}" 1 -1 text)
            string(APPEND before "${passed}")
        endwhile()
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
            # However the mode is spelt: through any class or the enumeration's own name
            # (QIODevice::OpenModeFlag::WriteOnly), or as the flag of a using-enum.
            elseif(line MATCHES "(::[ \t]*|(^|[^A-Za-z0-9_:])(OpenModeFlag[ \t]*::[ \t]*)?)(WriteOnly|ReadWrite|Append|Truncate|NewOnly)([^A-Za-z0-9_]|$)")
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

# The writes as compiled: whatever a line says, an object of OBJECTS (the libraries' and the
# programs' compiled files, given joined with "|") that calls a function which writes a file
# (a picture saved to a name, a picture writer, a saving, temporary or lock file, a file copied,
# linked or cut, a settings file changed, a C++ file stream, a file made by a C call) names the
# file and line of the call from its debug information, and each is a write outside the writer
# but in the writer's own files and those of direct_writes. A picture whose type is deduced, a
# name that hides the type or a call through a helper are all seen here.
set(writer_symbols
    "_ZNK?(6QImage|7QPixmap|8QPicture)4saveERK7QString" "_ZN12QImageWriter" "_ZN9QSaveFile"
    "_ZN14QTemporaryFile" "_ZN9QLockFile" "_ZN5QFile(4copy|4link|6resize)" "_ZN9QSettings(8setValue|4sync|6remove)"
    "_ZNSt14basic_ofstream" "_ZNSt13basic_fstream" "_ZNSt10filesystem.*(4copy|9copy_file)"
    "^(creat|creat64|mkstemp|mkstemp64|mkostemp|mkostemps|mkstemps|tmpfile|tmpfile64)$")
list(JOIN writer_symbols "|" writer_pattern)
set(writer_files src/platform/safefile.cpp src/platform/safefile.h src/platform/singleinstance.cpp)
foreach(allowed ${direct_writes})
    string(REGEX REPLACE "\\|.*$" "" allowed_file "${allowed}")
    list(APPEND writer_files "${allowed_file}")
endforeach()
set(compiled_writes)
if(OBJECTS)
    string(REPLACE "|" ";" objects "${OBJECTS}")
    list(FILTER objects INCLUDE REGEX "\\.o$")  # a target's objects include its precompiled header
    find_program(NM_PROGRAM NAMES nm REQUIRED)
    find_program(READELF_PROGRAM NAMES readelf REQUIRED)
    find_program(ADDR2LINE_PROGRAM NAMES addr2line REQUIRED)
    find_program(CXXFILT_PROGRAM NAMES c++filt REQUIRED)
    execute_process(COMMAND ${NM_PROGRAM} -A -u ${objects} OUTPUT_VARIABLE undefined RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "housecheck: nm could not read the objects")
    endif()
    string(REPLACE ";" "_" undefined "${undefined}")
    string(REPLACE "\n" ";" undefined "${undefined}")
    set(writing_objects)
    foreach(entry ${undefined})
        if(entry MATCHES "^(.*):[ \t]+U[ \t]+([^ \t]+)$")
            set(object "${CMAKE_MATCH_1}")
            set(symbol "${CMAKE_MATCH_2}")
            if(symbol MATCHES "${writer_pattern}")
                list(APPEND writing_objects "${object}")
            endif()
        endif()
    endforeach()
    list(REMOVE_DUPLICATES writing_objects)
    foreach(object ${writing_objects})
        # Each call of a writing function: its section and place, then the source line there.
        execute_process(COMMAND ${READELF_PROGRAM} -rW ${object} OUTPUT_VARIABLE relocations)
        string(REPLACE ";" "_" relocations "${relocations}")
        string(REPLACE "\n" ";" relocations "${relocations}")
        set(section "")
        set(sections)
        foreach(entry ${relocations})
            if(entry MATCHES "^Relocation section '\\.rela(\\.[^']*)'")
                set(section "${CMAKE_MATCH_1}")
            elseif(entry MATCHES "^([0-9a-f]+)[ \t]+[0-9a-f]+[ \t]+[A-Z0-9_]+[ \t]+[0-9a-f]+[ \t]+([^ \t]+)")
                set(offset "${CMAKE_MATCH_1}")
                set(symbol "${CMAKE_MATCH_2}")
                if(symbol MATCHES "${writer_pattern}" AND NOT section MATCHES "^\\.debug")
                    string(MAKE_C_IDENTIFIER "${section}" id)
                    list(APPEND "calls_${id}" "0x${offset}")
                    list(APPEND "symbols_${id}" "${symbol}")
                    list(APPEND sections "${section}")
                endif()
            endif()
        endforeach()
        list(REMOVE_DUPLICATES sections)
        foreach(section ${sections})
            string(MAKE_C_IDENTIFIER "${section}" id)
            execute_process(COMMAND ${ADDR2LINE_PROGRAM} -i -a -e ${object} -j ${section} ${calls_${id}}
                            OUTPUT_VARIABLE places)
            string(REPLACE ";" "_" places "${places}")
            string(REPLACE "\n" ";" places "${places}")
            # One address, then its frames from the innermost out: the first frame in the tree.
            set(index -1)
            set(named "")
            list(APPEND places "0xend")
            foreach(place ${places})
                if(place MATCHES "^0x")
                    if(index GREATER -1)
                        list(GET "symbols_${id}" ${index} symbol)
                        execute_process(COMMAND ${CXXFILT_PROGRAM} ${symbol} OUTPUT_VARIABLE shown
                                        OUTPUT_STRIP_TRAILING_WHITESPACE)
                        if(named STREQUAL "")
                            get_filename_component(named "${object}" NAME)
                            list(APPEND compiled_writes "${named} (no line information)|${shown}")
                        else()
                            string(REGEX REPLACE ":[0-9]+.*$" "" named_file "${named}")
                            if(NOT named_file IN_LIST writer_files)
                                list(APPEND compiled_writes "${named}|${shown}")
                            endif()
                        endif()
                    endif()
                    math(EXPR index "${index} + 1")
                    set(named "")
                elseif(named STREQUAL "" AND place MATCHES "^(/[^:]+):([0-9]+)")
                    # The compiler's folder joined with a path from it ("build/../src/x.cpp").
                    set(frame_line "${CMAKE_MATCH_2}")
                    cmake_path(NORMAL_PATH CMAKE_MATCH_1 OUTPUT_VARIABLE frame_file)
                    if(frame_file MATCHES "^${SOURCE_ROOT}/((src|emulator)/.*)$")
                        set(named "${CMAKE_MATCH_1}:${frame_line}")
                    endif()
                endif()
            endforeach()
            unset("calls_${id}")
            unset("symbols_${id}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES compiled_writes)
    list(SORT compiled_writes COMPARE NATURAL)
    foreach(write ${compiled_writes})
        string(REGEX MATCH "^([^|]*)\\|(.*)$" write "${write}")
        report("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "a file written outside the safe writer of platform/safefile, as compiled")
    endforeach()
endif()

if(problems GREATER 0)
    message(FATAL_ERROR "housecheck: ${problems} line(s) break the house rules")
endif()
message(STATUS "housecheck: replies, member paths and writes each go one way; tests check with GoogleTest and their waits say what they saw")
