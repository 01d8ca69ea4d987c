#pragma once
// The few facts of the logged-in member the foundation reads: the member's name and folder, the
// fields of the login record the service calls send, and the key of the local data files. The
// login's state owns them (state/loginstate.h, the floor above), and serves them here when it is
// linked in, as it registers its reset; so the foundation reads them without reaching up a floor.
#include <QString>

struct MemberFacts {
    QString (*name)() = nullptr;            // CurrentUserName: empty before a login
    QString (*folder)() = nullptr;          // UserFolder: <data root>/UserData/<member>
    QString (*loginField)(int) = nullptr;   // LoginField(n): field n of the login record's row 0
    QString (*dataFileKey)() = nullptr;     // DataFileKey: the key of every local data file
};

// Called once, by the login's state, while the program starts; a later call replaces the facts.
// Always true, so the call can initialise the registration variable.
bool ServeMemberFacts(const MemberFacts& facts);

// The facts as served. Unserved (a program that links no login state, so no login ever sets
// them), the read stops the program with the fact's name, in every build.
namespace memberfacts {
QString Name();
QString Folder();
QString LoginField(int n);
QString DataFileKey();
}  // namespace memberfacts
