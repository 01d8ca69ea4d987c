#include "foundation/memberfacts.h"

namespace {

MemberFacts& served() {
    static MemberFacts facts;
    return facts;
}

// A fact read before the login's state served it: in every build the program stops there, naming
// it, since an empty name, folder or key would be taken for the member's own (an empty data-file
// key enciphers every local file with no key at all).
template <class Fact>
Fact Served(Fact fact, const char* name) {
    if (!fact) qFatal("tavolin: the member fact %s was read, and no login state serves it", name);
    return fact;
}

}  // namespace

bool ServeMemberFacts(const MemberFacts& facts) {
    served() = facts;
    return true;
}

namespace memberfacts {

QString Name() { return Served(served().name, "Name")(); }

QString Folder() { return Served(served().folder, "Folder")(); }

QString LoginField(int n) { return Served(served().loginField, "LoginField")(n); }

QString DataFileKey() { return Served(served().dataFileKey, "DataFileKey")(); }

}  // namespace memberfacts
