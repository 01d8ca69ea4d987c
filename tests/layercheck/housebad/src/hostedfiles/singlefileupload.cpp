// A replacement sent straight where the program once sent one for its tests: no exemption covers
// the file any more.
QString ReplaceForTest(const QString& path, const ImageServiceArguments& args) {
    return CallImageService(path, QStringLiteral("UploadFile02"), args);
}
