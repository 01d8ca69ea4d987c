#include "albums/beta.h"

#include "platform/vbtext.h"

using namespace vb;

static double Clamp(double v) { return v < 0 ? 0 : v; }

namespace {
    using std::swap;
struct Row;
class Row {
public:
    int cells = 0;
};
static const int kLimit = 4;
typedef QList<int> Cells;
enum Mode { Framed, Open };
QString Caption() { return QStringLiteral("乙"); }
const QString kTitle = QStringLiteral("提示");
}  // namespace

namespace betaparts {
static int Helper() { return 2; }
}  // namespace betaparts
