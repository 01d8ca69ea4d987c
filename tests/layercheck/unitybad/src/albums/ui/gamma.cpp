// Another folder: its own unity units, so its names may be those of src/albums/.
static QString Caption() { return QStringLiteral("丙"); }
const QString kTitle = QStringLiteral("提示");
