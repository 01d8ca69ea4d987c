// The change look-up's class defined again, in a file that leaves the real one out: it would make
// the send's pass and let a change out with no look-up behind it.
#include "foundation/changedoor.h"

class ChangeCall {
public:
    static QString sent(const QString& method) { return ChangeSend(method).method(); }
};
