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
        // At the last place between words that fits: after punctuation, or between two words.
        {"注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名。", 16,
         {"注：每个用户名只能注册一个域名，", "若想拥有多个域名则可先注册多个", "用户名。"}},
        {"注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名。", 20,
         {"注：每个用户名只能注册一个域名，若想拥有", "多个域名则可先注册多个用户名。"}},
        // At a space, which goes; an address kept whole where it fits, no line starting with "!" or "。".
        {"域名：www.abcdefghijklmnop.test 注册成功!。", 16, {"域名：www.abcdefghijklmnop.test", "注册成功!。"}},
        {"域名：www.abcdefghijklmnop.test 注册成功!。", 13, {"域名：", "www.abcdefghijklmnop.test", "注册成功!。"}},
        // An address too long for a line: after a dot.
        {"www.abcdefghijklmnop.sitehost.test", 12, {"www.abcdefghijklmnop.", "sitehost.test"}},
        // Where Chinese meets Latin letters, or between two Chinese words, rather than inside 域名.
        {"请先购买Orbel网络空间再注册域名", 12, {"请先购买Orbel网络空间再", "注册域名"}},
        {"请先购买Orbel网络空间再注册域名", 8, {"请先购买Orbel", "网络空间再", "注册域名"}},
        // No stop at all: between characters, but no line starts with a closing mark.
        {"甲乙丙丁戊己庚辛壬癸。", 10, {"甲乙丙丁戊己庚辛壬", "癸。"}},
        // Lines of its own and blank lines stay; the indentation of a line too.
        {"恭喜！\n\n    然后再用新注册的用户名", 20, {"恭喜！", "", "    然后再用新注册的用户名"}},
        // A clause longer than the line breaks between two of its words, not inside 差异, 查看,
        // 截屏, 保持 or 这样, which the members saw split.
        {"由于手机屏幕的分辩率与计算机显示器分辩率的差异，您在此处查看到的网页效果", 21,
         {"由于手机屏幕的分辩率与计算机显示器分辩率的", "差异，您在此处查看到的网页效果"}},
        {"用鼠标向下拽动此右侧的滚动滑块可查看到底部更多的操作按钮。", 16, {"用鼠标向下拽动此右侧的滚动滑块可", "查看到底部更多的操作按钮。"}},
        {"则本软件在对图像进行截屏压缩时可能会", 11, {"则本软件在对图像", "进行截屏压缩时可能会"}},
        {"请务必保持在上传完毕之前", 6, {"请务必保持在", "上传完毕之前"}},
        {"提示：点击“网站首页加密”按钮可以给您的网站首页加密，这样别人", 27,
         {"提示：点击“网站首页加密”按钮可以给您的网站首页加密，", "这样别人"}},
        // A short quoted name stays on one line: “17.相册管理” whole, not after its dot.
        {"您可到主界面的17区点击“17.相册管理”来创建新的相册。", 16, {"您可到主界面的17区点击", "“17.相册管理”来创建新的相册。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString broken = linebreaking::BreakText(QString::fromUtf8(c.text), c.room, Units);
        EXPECT_EQ(broken.split(QLatin1Char('\n')).join(QStringLiteral(" / ")).toStdString(), c.lines.join(QStringLiteral(" / ")).toStdString());
        for (const QString& line : broken.split(QLatin1Char('\n'))) EXPECT_LE(Units(line), c.room) << line.toStdString();
    }
}

}  // namespace
