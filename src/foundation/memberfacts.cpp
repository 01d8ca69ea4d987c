#include "foundation/memberfacts.h"

#include "platform/hookcheck.h"

namespace {

MemberFacts& served() {
    static MemberFacts facts;
    return facts;
}

}  // namespace

bool ServeMemberFacts(const MemberFacts& facts) {
    served() = facts;
    return true;
}

namespace memberfacts {

QString Name() {
    REQUIRE_HOOK(served().name);
    return served().name ? served().name() : QString();
}

QString Folder() {
    REQUIRE_HOOK(served().folder);
    return served().folder ? served().folder() : QString();
}

QString LoginField(int n) {
    REQUIRE_HOOK(served().loginField);
    return served().loginField ? served().loginField(n) : QString();
}

QString DataFileKey() {
    REQUIRE_HOOK(served().dataFileKey);
    return served().dataFileKey ? served().dataFileKey() : QString();
}

}  // namespace memberfacts
