// Two files of one folder that each keep a name for themselves, in every form a file keeps one,
// and what is no file's own name beside them. Each file compiles alone; the build compiles them as
// two units, and the check as one.
// Plain C++ with no header, so that the check's compile of the folder is quick.
namespace twips {
inline int ToPixels(int t) { return t / 15; }
}  // namespace twips

using twips::ToPixels;

namespace {
int Clamp(int v) { return v < 0 ? 0 : v; }
struct Row {
    int cells = 0;
};
constexpr int kLimit = 3;
using Cells = int*;
enum Kind { Plain, Framed };
}  // namespace

static const char* Caption() { return "甲"; }
const int kTitle = 1;

namespace alphaparts {
static int Helper() { return 1; }
}  // namespace alphaparts

// Members, locals and parameters are no file's names.
struct Alpha {
    int Clamp(int kLimit) const;
};
int Alpha::Clamp(int kLimit) const {
    const int Row = kLimit;
    return Row + ::Clamp(Plain) + alphaparts::Helper();
}
const char* AlphaHeading() { return Caption() + kTitle; }
