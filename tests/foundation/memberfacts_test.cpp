#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>

#include "foundation/memberfacts.h"

// A fact of the member read before any login state served it stops the program, naming the fact, in
// a release build as in a debug one: an empty data-file key or folder is never taken for the
// member's own. Each read runs in a child process that serves nothing first.
TEST(MemberFactsDeathTest, AnUnservedFactStopsTheProgramNamingItInEveryBuild) {
    const struct {
        const char* fact;
        std::function<QString()> read;
    } rows[] = {
        {"Name", [] { return memberfacts::Name(); }},
        {"Folder", [] { return memberfacts::Folder(); }},
        {"LoginField", [] { return memberfacts::LoginField(5); }},
        {"DataFileKey", [] { return memberfacts::DataFileKey(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fact);
        EXPECT_DEATH(
            {
                ServeMemberFacts({});
                row.read();
            },
            std::string("the member fact ") + row.fact + " was read, and no login state serves it");
    }
}
