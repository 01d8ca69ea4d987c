/*
 * Builds the head lines of the small preview pages. Each zeroMargins side is inserted as given,
 * e.g. "left" gives "    margin-left: 0px;"; with none the body rule is empty, and the rules
 * follow it unchanged.
 */
#include "site/pagehead.h"

#include "platform/serviceconfig.h"

QStringList PageHead(const QStringList& opening, const QStringList& zeroMargins, const QStringList& rules) {
    QStringList lines = opening;
    lines << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--") << QStringLiteral("body {");
    for (const QString& side : zeroMargins) lines << QStringLiteral("    margin-") + side + QStringLiteral(": 0px;");
    lines << QStringLiteral("}") << rules;
    lines << QStringLiteral("-->") << QStringLiteral("</style></head>") << QStringLiteral("<body>");
    return lines;
}

QStringList PreviewPageOpening() {
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Orbel[") + serviceconfig::current().domain + QStringLiteral("]</title>"),
    };
}
