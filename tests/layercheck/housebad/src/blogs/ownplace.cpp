// A window that works out its own place on the screen, beside the room rule that places windows by
// the kind they ask for; and the moves that are no window's place.
void PlaceBelow(QWidget* window, const MainWindowGeometry& main) {
    window->move(ToPixels(main.left + (main.width - FromPixels(window->width())) / 2.0), ToPixels(main.top + 1500));
}
void Form_Load() {
    this->move(0,
               0);
    window()->move(QPoint(10, 10));
    picPanel->move(10, 10);
    const QPoint moved = std::move(at);
}
