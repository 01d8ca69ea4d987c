#include <utility>

namespace vb {
inline int Len(const char* s) { return s ? 1 : 0; }
}  // namespace vb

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
typedef double* Cells;
enum Mode { Framed, Open };
const char* Caption() { return "乙"; }
const int kTitle = 2;
}  // namespace

namespace betaparts {
static int Helper() { return 2; }
}  // namespace betaparts

// The file's own names, used from outside its anonymous namespace.
const char* BetaHeading() { return Caption() + kTitle + int(Clamp(0.5)) + betaparts::Helper(); }
