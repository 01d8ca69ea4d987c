# Fails when code drifts from the one-way house rules:
# - a service reply code ("OK_0001", "Error_0003", "{OK_0001}"…) spelt as a literal outside
#   foundation/servicecall.*, which names each one once;
# - a path joined onto UserFolder outside foundation/folders.cpp, where the member paths are made;
# - a QtTest check (QVERIFY, QCOMPARE, QTRY_…, QFAIL, QSKIP…) in a test: outside QTest::qExec it
#   only prints and returns, so it fails no GoogleTest test; tests/support/eventually.h waits;
# - a wait in a test checked as a bare bool with no message (ASSERT_TRUE(WaitUntil(…)),
#   EXPECT_TRUE(QTest::qWaitFor…(…)), ASSERT_TRUE(spy.wait(…)), a process's waitFor…, or
#   if (!….wait(…)) FAIL() with no words), however it is broken over lines: it gives up saying
#   only "false", not what it saw; tests/support/waitsaid.h and eventually.h say it;
# - a method that changes the member's account or things (the list kChangingMethods of
#   src/foundation/changecall.h, so a method added there is checked too) that is not sent through
#   the change look-up, ChangeCall's send or a function that takes a ChangeCall& (SendChange and
#   the windows' own), each call judged on its own; but for the calls listed in unlooked_changes.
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

# The calls of a changing method that may go without the look-up, "<file>|<the method>", each with
# why: a resend puts the same file under the same name, so it is never refused for the first.
set(unlooked_changes
    # The publish step's pictures (and the tests' uploads) under their fixed names.
    "src/foundation/servicecall.cpp|UploadFile01")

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
        if(f MATCHES "^tests/" AND line MATCHES "(^|[^A-Za-z0-9_])Q(VERIFY|VERIFY2|COMPARE|TRY_[A-Z_]+|FAIL|SKIP|EXPECT_FAIL|VERIFY_THROWS_[A-Z_]+|VERIFY_EXCEPTION_THROWN|COMPARE_[A-Z]+)[ \t]*(\\(|$)")
            report("${f}:${first}" "${line}" "a QtTest check, which fails no GoogleTest test")
        endif()
    endforeach()
endforeach()

# The writes are read from the compiled objects by writecheck.py, not from these lines.

# The changes, each call judged on its own: within a function (the outermost block that is no
# namespace, class or list, told by the parentheses of its head), a changing method's name must
# stand inside the arguments of a send through the look-up (ChangeCall's send, or a function that
# takes a ChangeCall&: SendChange and the windows' own), or in what a name is given (a lambda, a
# text) that such a send's arguments use, itself or through another such name. A function that
# sends one change through the look-up does not excuse another it sends straight. Lines are read
# with their strings emptied, a changing method's name kept as a mark.
list(REMOVE_DUPLICATES lookup_functions)
list(REMOVE_ITEM lookup_functions for if while switch catch return)  # a loop over ChangeCalls takes none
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
    set(head "")       # the text since the last brace or statement's end, outside a function
    set(body -1)       # the count of open blocks outside the function body, while in one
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
        # "a = b" but not "a == b", "a <= b", "a != b": the name a statement gives.
        string(REGEX REPLACE "([A-Za-z_][A-Za-z0-9_]*)[ \t]*=([^=]|$)" "\\1@gets@ \\2" clean "${clean}")
        string(REGEX MATCHALL "@change@|[A-Za-z_][A-Za-z0-9_]*(@gets@)?|->|[{}()`.]" tokens "${clean}")
        foreach(token ${tokens})
            if(body EQUAL -1)
                # Outside a function: its head is read for the parentheses that make one.
                if(token STREQUAL "@change@")
                    report(${f} "${shown}" "a changing method named outside a function that sends it through ChangeCall")
                elseif(token STREQUAL "{")
                    list(LENGTH blocks depth)
                    if(head MATCHES "\\(")
                        list(APPEND blocks c)
                        set(body ${depth})
                        set(parens)        # one "l" (a send through the look-up) or "p" per open parenthesis
                        set(names)         # per open brace of the body: the name its statement gives, or "-"
                        set(giving "-")    # the name the statement being read gives
                        set(marks)         # "<name>|<line>" of each mark outside a send's arguments
                        set(used)          # the names a send's arguments use
                        set(feeds)         # "<used>><giver>": a name used in what another is given
                        set(previous "")
                        set(first "")
                    else()
                        list(APPEND blocks n)
                    endif()
                    set(head "")
                elseif(token STREQUAL "}")
                    list(LENGTH blocks depth)
                    if(depth GREATER 0)
                        list(POP_BACK blocks)
                    endif()
                    set(head "")
                elseif(token STREQUAL "`")
                    set(head "")
                else()
                    string(APPEND head " ${token}")
                endif()
                continue()
            endif()
            # In a function body.
            set(in_send FALSE)
            if("l" IN_LIST parens)
                set(in_send TRUE)
            endif()
            # The innermost name given around here: the statement's own, else an enclosing one's.
            set(giver "${giving}")
            if(giver STREQUAL "-" AND names)
                foreach(n ${names})
                    if(NOT n STREQUAL "-")
                        set(giver "${n}")
                    endif()
                endforeach()
            endif()
            if(token STREQUAL "@change@")
                if(NOT in_send)
                    list(APPEND marks "${giver}|${shown}")
                endif()
            elseif(token STREQUAL "(")
                if(previous STREQUAL "send" AND (before_previous STREQUAL "." OR before_previous STREQUAL "->"))
                    list(APPEND parens l)
                elseif(previous IN_LIST lookup_functions)
                    list(APPEND parens l)
                else()
                    list(APPEND parens p)
                endif()
            elseif(token STREQUAL ")")
                if(parens)
                    list(POP_BACK parens)
                endif()
            elseif(token STREQUAL "{")
                list(APPEND names "${giving}")
                set(giving "-")
                set(first "")
            elseif(token STREQUAL "}")
                list(LENGTH names open)
                if(open EQUAL 0)
                    # The end of the function: each mark outside a send's arguments must be in what a
                    # name is given that a send's arguments use, itself or through other names.
                    set(reached ${used})
                    set(grew TRUE)
                    while(grew)
                        set(grew FALSE)
                        foreach(feed ${feeds})
                            string(REGEX MATCH "^(.*)>(.*)$" feed "${feed}")
                            if(CMAKE_MATCH_2 IN_LIST reached AND NOT CMAKE_MATCH_1 IN_LIST reached)
                                list(APPEND reached "${CMAKE_MATCH_1}")
                                set(grew TRUE)
                            endif()
                        endforeach()
                    endwhile()
                    set(reported)
                    foreach(mark ${marks})
                        string(REGEX MATCH "^([^|]*)\\|(.*)$" mark "${mark}")
                        set(name "${CMAKE_MATCH_1}")
                        set(where "${CMAKE_MATCH_2}")
                        if((name STREQUAL "-" OR NOT name IN_LIST reached) AND NOT where IN_LIST reported)
                            list(APPEND reported "${where}")
                            report(${f} "${where}" "a changing method called without the change look-up (ChangeCall)")
                        endif()
                    endforeach()
                    list(POP_BACK blocks)
                    set(body -1)
                    set(head "")
                    set(previous "")
                    continue()
                endif()
                list(POP_BACK names giving)
                set(first "")
            elseif(token STREQUAL "`")
                if(NOT parens)
                    set(giving "-")
                    set(first "")
                endif()
            elseif(token MATCHES "^(.*)@gets@$")
                set(token "${CMAKE_MATCH_1}")
                if(giving STREQUAL "-" AND NOT parens)
                    # A member given a value ("v.method = ...") gives it to the whole ("v").
                    if((previous STREQUAL "." OR previous STREQUAL "->") AND NOT first STREQUAL "")
                        set(giving "${first}")
                    else()
                        set(giving "${token}")
                    endif()
                endif()
            elseif(in_send)
                list(APPEND used "${token}")
            elseif(NOT giver STREQUAL "-" AND NOT token STREQUAL giver)
                list(APPEND feeds "${token}>${giver}")
            endif()
            if(first STREQUAL "" AND NOT parens AND token MATCHES "^[A-Za-z_]")
                set(first "${token}")
            endif()
            set(before_previous "${previous}")
            set(previous "${token}")
        endforeach()
        if(body EQUAL -1)
            string(APPEND head " ")
        endif()
    endforeach()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "housecheck: ${problems} line(s) break the house rules")
endif()
message(STATUS "housecheck: replies, member paths, writes and changes each go one way; tests check with GoogleTest and their waits say what they saw")
