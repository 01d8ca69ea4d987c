# Fails when code drifts from the one-way house rules:
# - a service reply code ("OK_0001", "Error_0003", "{OK_0001}"…) spelt as a literal outside
#   foundation/servicecall.*, which names each one once;
# - a path joined onto UserFolder outside foundation/folders.cpp, where the member paths are made;
# - a class named as one the SOAP client's key befriends outside its own file: ServiceDoor, the
#   door's side (foundation/servicecall.cpp, whose clients pass the change door), or OutsideParty,
#   the tests' own client (tests/support/outsideparty.h), anywhere in src/. A client made without the
#   key does not compile (tests/layercheck/doorbad, compilecheck.py); a class of either name defined
#   elsewhere would make the key, and a client that sends a change below the door, compile;
# - a name the preprocessor builds from pieces (##) in src/: it could spell either name unread;
# - a class named ChangeCall defined in src/ outside foundation/changecall.h: it would make the
#   send's pass (ChangeSend), which only the change look-up hands to a send's call;
# - a top-level window moved by the program's own code (window->move, this->move, window()->move)
#   outside the room rule (platform/ui/roomrule.cpp): a window asks the rule for its kind of place
#   (platform/ui/roomrule.h), which places it by the frame the window manager draws and keeps it
#   within the screen;
# - a QtTest check (QVERIFY, QCOMPARE, QTRY_…, QFAIL, QSKIP…) in a test: outside QTest::qExec it
#   only prints and returns, so it fails no GoogleTest test; tests/support/eventually.h waits;
# - a wait in a test checked as a bare bool with no message (ASSERT_TRUE(WaitUntil(…)),
#   EXPECT_TRUE(QTest::qWaitFor…(…)), ASSERT_TRUE(spy.wait(…)), a process's waitFor…, or
#   if (!….wait(…)) FAIL() with no words), however it is broken over lines: it gives up saying
#   only "false", not what it saw; tests/support/waitsaid.h and eventually.h say it.
# Comment and include lines are not read. The program's sources are SOURCE_ROOT/src; the emulator's,
# SOURCE_ROOT/emulator, speak the service's codes themselves and are not read here; the tests,
# SOURCE_ROOT/tests (but for the checks' own bad trees), are held to the QtTest and wait rules only.
# Each problem is named by its file and line. The writes are read from the compiled objects by
# writecheck.py beside this file.
#   cmake -DSOURCE_ROOT=<checkout> -P housecheck.cmake
cmake_policy(SET CMP0054 NEW)
cmake_policy(SET CMP0057 NEW)
if(NOT SOURCE_ROOT)
    message(FATAL_ERROR "housecheck: SOURCE_ROOT is required")
endif()

# No write is let through here: writecheck.py's ALLOWED names the functions that may write.

set(problems 0)
macro(report file line what)
    string(STRIP "${line}" shown)
    message(SEND_ERROR "${file}: ${what}: ${shown}")
    math(EXPR problems "${problems} + 1")
endmacro()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT}
    ${SOURCE_ROOT}/src/*.h ${SOURCE_ROOT}/src/*.cpp
    ${SOURCE_ROOT}/tests/*.h ${SOURCE_ROOT}/tests/*.cpp)
list(FILTER sources EXCLUDE REGEX "^tests/layercheck/")
foreach(f ${sources})
    # One list item per line: the characters CMake's lists treat specially are taken out first.
    file(READ ${SOURCE_ROOT}/${f} whole)
    string(REGEX REPLACE "[][;\\]" "_" whole "${whole}")
    string(REPLACE "\n" ";" lines "${whole}")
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
    # with those after it (a few at most), and named by the number of its first line.
    set(pending "")
    set(joined 0)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*(//|\\*|/\\*|#[ \t]*include)")
            continue()
        endif()
        if(NOT pending STREQUAL "")
            set(line "${pending} ${line}")
        else()
            set(first ${number})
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
            report("${f}:${first}" "${line}" "a reply code spelt outside servicecall")
        endif()
        if(f MATCHES "^src/" AND NOT f STREQUAL "src/foundation/folders.cpp" AND line MATCHES "UserFolder[ \t]*\\+")
            report("${f}:${first}" "${line}" "a path joined onto UserFolder outside the member paths of foundation/folders")
        endif()
        if(f MATCHES "^src/" AND NOT f STREQUAL "src/platform/soapclient.h"
           AND (line MATCHES "(^|[^A-Za-z0-9_])OutsideParty([^A-Za-z0-9_]|$)"
                OR (NOT f STREQUAL "src/foundation/servicecall.cpp" AND line MATCHES "(^|[^A-Za-z0-9_])ServiceDoor([^A-Za-z0-9_]|$)")))
            report("${f}:${first}" "${line}" "a SOAP client's key made below the change door of foundation/servicecall")
        endif()
        if(f MATCHES "^src/" AND NOT f STREQUAL "src/foundation/changecall.h"
           AND line MATCHES "(^|[^A-Za-z0-9_])(class|struct)[ \t]+ChangeCall[ \t]*(final[ \t]*)?([:{]|$)")
            report("${f}:${first}" "${line}" "the change look-up's class defined outside foundation/changecall.h, which would make the send's pass")
        endif()
        if(f MATCHES "^src/" AND line MATCHES "##")
            report("${f}:${first}" "${line}" "a name the preprocessor builds from pieces, which no check can read")
        endif()
        if(f MATCHES "^src/" AND NOT f STREQUAL "src/platform/ui/roomrule.cpp"
           AND line MATCHES "(^|[^A-Za-z0-9_])(window|this|window[ \t]*\\([ \t]*\\))[ \t]*->[ \t]*move[ \t]*\\(")
            report("${f}:${first}" "${line}" "a window placed by its own sum, not by the kind it asks the room rule for")
        endif()
        # Work a window waits for may outlive the wait (given up at the member's close): it owns
        # what it uses, never the caller's stack or the caller itself (its capture list, read
        # with its brackets taken out as every line's are).
        if(f MATCHES "^src/" AND line MATCHES "(^|[^A-Za-z0-9_])(RunAside|ResultAside[ \t]*<[^>]*>)[ \t]*\\([ \t]*_[^_{]*(&|this)")
            report("${f}:${first}" "${line}" "work waited for aside that uses the caller's stack or the caller, which it may outlive")
        endif()
        if(f MATCHES "^tests/" AND line MATCHES "(^|[^A-Za-z0-9_])Q(VERIFY|VERIFY2|COMPARE|TRY_[A-Z_]+|FAIL|SKIP|EXPECT_FAIL|VERIFY_THROWS_[A-Z_]+|VERIFY_EXCEPTION_THROWN|COMPARE_[A-Z]+)[ \t]*(\\(|$)")
            report("${f}:${first}" "${line}" "a QtTest check, which fails no GoogleTest test")
        endif()
    endforeach()
endforeach()

# The writes are read from the compiled objects by writecheck.py, not from these lines.

if(problems GREATER 0)
    message(FATAL_ERROR "housecheck: ${problems} line(s) break the house rules")
endif()
message(STATUS "housecheck: replies, member paths and service clients each go one way; tests check with GoogleTest and their waits say what they saw")
