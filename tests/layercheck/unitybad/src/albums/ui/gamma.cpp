// Another folder: its own unity units, so its names may be those of src/albums/.
static const char* Caption() { return "丙"; }
const int kTitle = 3;
