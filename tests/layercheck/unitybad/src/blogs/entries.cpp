// A name of the folder's namespace scope, as a header would declare it for other folders.
namespace blogs {
int Spacing() { return 4; }
const char* Heading() { return "日志"; }
}  // namespace blogs
