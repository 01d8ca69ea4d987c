#pragma once
// The head of the small pages a web view shows on their own (the cell previews, the web picture,
// the congratulation page): the lines up to and with the body's opening tag.
#include <QStringList>

// opening: the lines up to and with the title; then a style sheet whose body rule sets each margin
// of zeroMargins ("left", "top"…) to 0px and is followed by rules; then "<body>".
QStringList PageHead(const QStringList& opening, const QStringList& zeroMargins, const QStringList& rules = {});

// "<html>", "<head>" and the title "Orbel[<service domain>]": how the preview pages open.
QStringList PreviewPageOpening();
