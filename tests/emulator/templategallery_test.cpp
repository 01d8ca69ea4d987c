// The template gallery on the materials host: the page before a choice, and templates whose
// colours, pictures and music the service really serves.
#include "celleditor/celleditor.h"
#include "celleditor/textlayer.h"
#include "emulator/templategallery.h"
#include "site/sitemodel.h"
#include "support/emulatorfixture.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRegularExpression>

namespace {

class TemplateGallery : public testsupport::EmulatorTest {
protected:
    QString host() { return QStringLiteral("sc.") + emulator().domain(); }
    QString gallery() { return QStringLiteral("http://") + host() + QStringLiteral("/pwtd/mb01/mb001.aspx"); }
};

TEST_F(TemplateGallery, PageShowsNoChoiceUntilATemplateIsClicked) {
    const testsupport::EmulatorPage page = emulator().get(gallery());
    ASSERT_EQ(page.status, 200);
    const QString html = QString::fromUtf8(page.body);
    EXPECT_TRUE(html.contains(QStringLiteral("<div id=\"choice\">[[[]]]</div>")));
    // The markers of a choice appear only once the page's script puts them in.
    QString shown = html;
    shown.remove(QRegularExpression(QStringLiteral("<script>.*</script>"), QRegularExpression::DotMatchesEverythingOption));
    EXPECT_FALSE(shown.contains(QStringLiteral("{{{")));
    EXPECT_FALSE(shown.contains(QStringLiteral("}}}")));
    for (const emu::GalleryTemplate& t : emu::GalleryTemplates(host()))
        EXPECT_TRUE(html.contains(QStringLiteral("onclick=\"choose('%1')\"").arg(t.id))) << t.id.toStdString();
    // Other addresses of the host are not pages of the gallery.
    EXPECT_EQ(emulator().get(QStringLiteral("http://") + host() + QStringLiteral("/pwtd/mb01/mb002.aspx")).status, 404);
    EXPECT_EQ(emulator().get(QStringLiteral("http://") + host() + QStringLiteral("/pwtd/mb01/pic/mb9_banner.png")).status, 404);
}

TEST_F(TemplateGallery, TemplatesCarryEveryRowWithRealColoursAndServedPictures) {
    const QList<emu::GalleryTemplate> templates = emu::GalleryTemplates(host());
    ASSERT_GE(templates.size(), 2);
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-F]{6}$"));
    for (const emu::GalleryTemplate& t : templates) {
        SCOPED_TRACE(t.id.toStdString());
        ASSERT_EQ(t.fields.size(), 333);
        EXPECT_EQ(emu::TemplateSelectionText(t).count(QStringLiteral("{/F}")), 333);
        EXPECT_TRUE(emu::TemplateSelectionText(t).endsWith(QStringLiteral("{/F}{//R}SiteInfo{///T}")));
        EXPECT_FALSE(emu::TemplateSelectionText(t).contains(QLatin1Char('<')));
        for (int row : BackColorRows) EXPECT_TRUE(colour.match(t.fields[row]).hasMatch()) << row;
        int pictures = 0;
        for (int cell = 0; cell < CellCount; ++cell) {
            const int R = GetCellBaseRow(static_cast<qint16>(cell));
            if (R == 0) continue;
            for (int offset : {CellBlock::CellBackground, CellBlock::CellForeground}) {
                const QString address = t.fields[R + offset];
                if (address.isEmpty()) continue;
                const testsupport::EmulatorPage p = emulator().get(address);
                ASSERT_EQ(p.status, 200) << address.toStdString();
                QImage img;
                ASSERT_TRUE(img.loadFromData(p.body)) << address.toStdString();
                if (offset == CellBlock::CellForeground) {
                    EXPECT_EQ(img.width(), t.fields[R + CellBlock::CellForeWidth].toInt());
                    EXPECT_EQ(img.height(), t.fields[R + CellBlock::CellForeHeight].toInt());
                } else if (cell != 27 && cell != 30) {
                    EXPECT_EQ(img.size(), QSize(GetCellWidth(static_cast<qint16>(cell)), GetCellHeight(static_cast<qint16>(cell))));
                }
                ++pictures;
            }
        }
        EXPECT_GE(pictures, 10);
        if (!t.fields[MusicUrlRow].isEmpty()) {
            const testsupport::EmulatorPage music = emulator().get(t.fields[MusicUrlRow]);
            EXPECT_EQ(music.status, 200);
            EXPECT_TRUE(music.body.startsWith("RIFF"));
            // A song's length, not a second that loops with its player's time at "0:00".
            EXPECT_GE(testsupport::WaveSeconds(music.body), 10.0);
        }
    }
    EXPECT_NE(templates[0].fields[HomeBackColorRow], templates[1].fields[HomeBackColorRow]);
}

// The templates' cell texts are written as the cell editor writes them: sizes in pixels, the size
// its style gives, the size the editor's box shows. A member who touches any text setting of a
// template's cell (its underline, here) and applies gets the same size, not a quarter less.
TEST_F(TemplateGallery, EveryCellTextIsWrittenInThePixelsItsStyleShowsAsTheEditorWritesIt) {
    static const QRegularExpression size(QStringLiteral("font-size:\\s*([0-9.]+)\\s*([a-z]*)"), QRegularExpression::CaseInsensitiveOption);
    const auto sizesIn = [](const QString& html) {
        QStringList sizes;
        for (auto it = size.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            sizes << m.captured(1) + m.captured(2).toLower();
        }
        return sizes;
    };
    int texts = 0;
    for (const emu::GalleryTemplate& t : emu::GalleryTemplates(host())) {
        for (int cell = 0; cell < CellCount; ++cell) {
            const int R = GetCellBaseRow(static_cast<qint16>(cell));
            const QString html = t.fields.value(R + CellBlock::CellTextHtml);
            if (R == 0 || html.isEmpty()) continue;
            SCOPED_TRACE((t.id + QStringLiteral(" cell ") + QString::number(cell)).toStdString());
            ++texts;
            // The size box's text, as the editor reads the style.
            TextPanelState panel;
            CellTextStyle fields = ReadCellTextStyle(t.fields.value(R + CellBlock::CellTextStyle), {QStringLiteral("黑体")}, panel);
            EXPECT_EQ(sizesIn(html), QStringList{panel.fontSize + QStringLiteral("px")}) << html.toStdString();
            // Touched and applied.
            panel.underline = true;
            CellEditorSnapshot editor;
            editor.record = QStringList{QString::number(cell), QString::number(GetCellWidth(static_cast<qint16>(cell))),
                                        QString::number(GetCellHeight(static_cast<qint16>(cell)))};
            editor.text = QStringLiteral("文字");
            editor.panel = panel;
            const std::optional<QString> applied = CreateCutPicHtml(editor, fields);
            ASSERT_TRUE(applied);
            EXPECT_EQ(sizesIn(*applied), sizesIn(html)) << applied->toStdString();
        }
    }
    EXPECT_GE(texts, 20);
}

}  // namespace
