// Work waited for aside that would read the caller's stack, or the caller, after the wait was
// given up; and work that owns what it uses.
std::optional<QImage> Read(const QString& path) {
    return ResultAside<QImage>([&] { return ReadHere(path); });
    const bool done = RunAside(
        [&path, size] { ReadHere(path, size); });
    (void)done;
    if (!RunAside([this] { readHere(); })) return std::nullopt;
    return ResultAside<QImage>([path, size = std::max(1, side)] { return ReadHere(path, size); });
}
