// Two files of one folder that each keep a name for themselves, in every form a file keeps one,
// and what is no file's own name beside them.
#include "albums/alpha.h"

#include "platform/twips.h"

using twips::ToPixels;

namespace {
int Clamp(int v) { return v < 0 ? 0 : v; }
struct Row {
    int cells = 0;
};
constexpr int kLimit = 3;
using Cells = QList<int>;
enum Kind { Plain, Framed };
}  // namespace

static QString Caption() { return QStringLiteral("甲"); }
const QString kTitle = QStringLiteral("提示");

namespace alphaparts {
static int Helper() { return 1; }
}  // namespace alphaparts

// Members, locals and parameters are no file's names.
int Alpha::Clamp(int kLimit) const {
    const int Row = kLimit;
    return Row;
}
