// Names this file keeps for itself that another file of the folder holds at namespace scope: each
// file compiles alone, and one unit that holds both stops here.
namespace blogs {
namespace {
int Spacing() { return 2; }
}  // namespace
static const char* Heading() { return "列表"; }

int ListWidth() { return Spacing() * 10 + (Heading() ? 1 : 0); }
}  // namespace blogs
