// A message's lines for a box of a given width: a sentence that fits stays whole, a longer one
// breaks between words (after punctuation, at a space, where Chinese meets Latin letters), an
// address after a dot, and between two Chinese characters only when nothing else fits.
#include <gtest/gtest.h>

#include "platform/linebreaking.h"

namespace {

// A Chinese character or full-width mark is one unit wide, anything else half of one.
double Units(QStringView s) {
    double w = 0;
    for (QChar c : s) w += c.unicode() >= 0x2E80 ? 1 : 0.5;
    return w;
}

TEST(LineBreaking, BreaksBetweenWordsNeverInsideOneWhileAnotherPlaceFits) {
    const struct {
        const char* text;
        double room;
        QStringList lines;
    } cases[] = {
        // Whole when it fits.
        {"您必须接受“Orbel域名注册协议”才能继续。", 30, {"您必须接受“Orbel域名注册协议”才能继续。"}},
        // After punctuation, the last that fits.
        {"注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名。", 20,
         {"注：每个用户名只能注册一个域名，", "若想拥有多个域名则可先注册多个用户名。"}},
        // At a space, which goes; an address kept whole where it fits, no line starting with "!" or "。".
        {"域名：www.abcdefghijklmnop.test 注册成功!。", 16, {"域名：www.abcdefghijklmnop.test", "注册成功!。"}},
        {"域名：www.abcdefghijklmnop.test 注册成功!。", 13, {"域名：", "www.abcdefghijklmnop.test", "注册成功!。"}},
        // An address too long for a line: after a dot.
        {"www.abcdefghijklmnop.sitehost.test", 12, {"www.abcdefghijklmnop.", "sitehost.test"}},
        // Where Chinese meets Latin letters, rather than inside 域名.
        {"请先购买Orbel网络空间再注册域名", 12, {"请先购买Orbel", "网络空间再注册域名"}},
        // No stop at all: between characters, but no line starts with a closing mark.
        {"一二三四五六七八九十。", 10, {"一二三四五六七八九", "十。"}},
        // Lines of its own and blank lines stay; the indentation of a line too.
        {"恭喜！\n\n    然后再用新注册的用户名", 20, {"恭喜！", "", "    然后再用新注册的用户名"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString broken = linebreaking::BreakText(QString::fromUtf8(c.text), c.room, Units);
        EXPECT_EQ(broken.split(QLatin1Char('\n')), c.lines);
        for (const QString& line : broken.split(QLatin1Char('\n'))) EXPECT_LE(Units(line), c.room) << line.toStdString();
    }
}

}  // namespace
