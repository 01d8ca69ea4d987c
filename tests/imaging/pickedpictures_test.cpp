// Every place a member picks a picture, driven with every broken file: each refuses it by name
// with the one message under its one title and keeps the picture it held before, the sized
// upload before it opens its crop. A whole picture of another kind than its name says is taken by
// what it is; a kind the program does not read is refused by that kind.
#include <gtest/gtest.h>

#include "albums/loadalbumlist.h"
#include "albums/ui/sizeduploadwindow.h"
#include "albums/ui/uploadwindow.h"
#include "albums/uploadslots.h"
#include "celleditor/picturesources.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/writetextwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "imageeditor/ui/imageeditorwindow.h"
#include "imaging/cropdialog.h"
#include "imaging/ui/cropwindow.h"
#include "imaging/ui/overlaywidgets.h"
#include "imaging/wholepicture.h"
#include "imaging/ui/watermarksettingswindow.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "siteoptions/ui/prefaceeditorwindow.h"
#include "state/celleditorstate.h"
#include "state/imagingstate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "state/singlefileuploadlabels.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/brokenpictures.h"
#include "support/eventually.h"
#include "support/largepictures.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "support/memberclose.h"
#include "support/waitsaid.h"
#include "support/workwatch.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

class PickedPictures : public PublishTest {
public:
    // For the places' runs, which are no members of the fixture.
    ScriptedPrompts& scripted() { return prompts; }
    void openCell(int cell) { openEditor(cell); }

protected:
    void SetUp() override {
        PublishTest::SetUp();
        QDir().mkpath(folder());
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        SetUserSetting(UcsHintForegroundReplace, QStringLiteral("1"));
        SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
        SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
        SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));
    }
    QString folder() const { return root() + QStringLiteral("/pictures"); }

public:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder() + QLatin1Char('/') + name;
        writeFile(path, bytes);
        return path;
    }
    // A whole picture the place takes first, so that there is something to keep.
    QString good(const QString& ending) {
        for (const PictureFile& whole : WholePictureFiles())
            if (whole.name.endsWith(ending)) return write(QStringLiteral("good") + ending, whole.bytes);
        return QString();
    }
};

// A place: the endings its chooser offers, and a run that opens it, picks a whole picture, then
// picks the broken file; it returns what the place held after each pick.
struct Held {
    QString afterGood;
    QString afterBroken;
    // The upload windows put the second file into a slot of its own: that slot's status, and
    // whether it shows the file.
    std::optional<QString> secondStatus;
    bool secondShown = false;
    int crops = -1;  // the sized upload's crop dialogs
};
struct Place {
    const char* name;
    QStringList endings;
    std::function<Held(PickedPictures&, const QString& good, const QString& broken)> run;
};

// What a picture is, for comparing what a place holds.
QString Describe(const QImage& picture) {
    return picture.isNull() ? QStringLiteral("none")
                            : QStringLiteral("%1x%2:%3").arg(picture.width()).arg(picture.height()).arg(picture.cacheKey());
}

// Cell 3 (150 x 150) chosen for the cell editor, its page written.
void OpenCellThree() {
    CellRecord = QStringList(14);
    CellRecord[0] = QStringLiteral("3");
    CellRecord[1] = QStringLiteral("150");
    CellRecord[2] = QStringLiteral("150");
    WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
}

Held CellEditorPick(PickedPictures& t, const QString& good, const QString& broken, bool foreground) {
    OpenCellThree();
    CellEditorWindow w;
    const auto pick = [&](const QString& path) {
        t.scripted().answerText(path);
        (foreground ? w.cmdSearchQJ : w.cmdSearchBJ)->click();
        const int entry = foreground ? 4 : 3;
        return CellRecord.value(entry) + QLatin1Char('|') + (foreground ? w.txtQJ : w.txtBJ)->text() + QLatin1Char('|') +
               PendingPictures.value(foreground ? 1 : 0, PendingPicture::LocalFile);
    };
    Held held;
    held.afterGood = pick(good);
    held.afterBroken = pick(broken);
    return held;
}

// The good picture in the first slot, the other file in the second: a refused one shows no
// thumbnail and is marked as no picture, the first keeps its own.
Held UploadSlotsPick(PickedPictures& t, UploadFrame& w, UploadFrameController& logic, const QString& good,
                     const QString& other) {
    const auto pick = [&](int slot, const QString& path) {
        t.scripted().answerText(path);
        w.cmdSearch[size_t(slot)]->click();
        const UploadSlot& s = logic.frame.slot[0];
        return Describe(s.picture) + QLatin1Char('|') +
               (w.picView[1]->isHidden() ? QStringLiteral("no thumbnail") : QStringLiteral("thumbnail"));
    };
    Held held;
    held.afterGood = pick(0, good);
    held.afterBroken = pick(1, other);
    const UploadSlot& second = logic.frame.slot[1];
    held.secondStatus = second.status;
    held.secondShown = second.picViewVisible && !second.unreadable;
    return held;
}

const QList<Place>& Places() {
    static const QList<Place> places{
        {"cell background",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             return CellEditorPick(t, good, broken, false);
         }},
        {"cell foreground",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             return CellEditorPick(t, good, broken, true);
         }},
        {"preface background",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             t.openCell(10);
             WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
             PrefaceEditorWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.cmdSearchBJ->click();
                 return CellRecord.value(3) + QLatin1Char('|') + w.txtBJ->text();
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"image editor open",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             ImageEditorWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.tooPicOpen->trigger();
                 // A 24 MP progressive photo read whole: over half a minute on a loaded machine.
                 EXPECT_EVENTUALLY(!w.editor.layers.baseReading.running(), 180000);
                 const CanvasPicture& shown = w.editor.layers.canvas.imgPic;
                 return Describe(shown.picture) + shown.reducedFrom + w.windowTitle();
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"image editor overlay picture",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             ImageEditorWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.editor.tools.labPicture = QStringLiteral("1");  // the tool's "add" state
                 w.editor.imgSetAddPic_Click();
                 const CanvasPicture& added = w.editor.layers.canvas.imgAddPic;
                 return Describe(added.picture) + (added.visible ? QStringLiteral(" shown") : QString());
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"watermark picture",
         {".jpg", ".gif"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             WatermarkSettingsWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.cmdInputWaterPic_Click();
                 return Describe(w.imgWaterMark->picture()) + w.labPicWaterPath->text();
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"watermark border picture",
         {".gif"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             WatermarkSettingsWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.cmdBorder_Click();
                 return Describe(w.imgBorder->picture()) + w.labBorderPath->text();
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"image editor border",
         {".gif"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             ImageEditorWindow w;
             const auto pick = [&](const QString& path) {
                 t.scripted().answerText(path);
                 w.editor.tools.labBorder = QStringLiteral("1");  // the tool's "add" state
                 w.editor.imgSetBorder_Click();
                 const CanvasPicture& border = w.editor.layers.canvas.imgBorder;
                 return Describe(border.picture) + (border.visible ? QStringLiteral(" shown") : QString());
             };
             Held held;
             held.afterGood = pick(good);
             held.afterBroken = pick(broken);
             return held;
         }},
        {"upload window slot",
         {".jpg", ".gif", ".bmp", ".png"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             LoadAlbumList();
             frm个人网站Labels::labUPloadType = QStringLiteral("0");
             UploadWindow w;
             return UploadSlotsPick(t, w, w.logic, good, broken);
         }},
        {"sized upload slot, the picture larger than the widget",
         {".jpg", ".gif", ".bmp"},
         [](PickedPictures& t, const QString& good, const QString& broken) {
             // The pictures are 48 or 60 pixels wide: a 20-pixel widget cuts each of them first.
             frm个人网站Labels::labWidth = QStringLiteral("300");
             frm个人网站Labels::labHeight = QStringLiteral("300");
             frm个人网站Labels::labAddWatermark = QStringLiteral("0");
             // A crop with no picture to cut from would send a white cut as the member's picture.
             ModalWatcher<CropWindow> crop([](CropWindow* c) {
                 EXPECT_FALSE(c->logic().shownPicture().isNull()) << "a crop opened with no picture";
                 c->cmdOK_Click();
             });
             SizedUploadWindow w;
             w.Form_Load();
             Held held = UploadSlotsPick(t, w, w.logic, good, broken);
             held.crops = crop.seen();
             return held;
         }},
    };
    return places;
}

// A file of an ending the place's chooser does not offer is named as the place would see it.
QString NameAtPlace(const Place& place, const PictureFile& file) {
    const QString ending = file.name.mid(file.name.lastIndexOf(QLatin1Char('.')));
    return place.endings.contains(ending) ? file.name : file.name.chopped(ending.size()) + place.endings.first();
}

}  // namespace

TEST_F(PickedPictures, EveryPlaceRefusesEveryBrokenFileByNameAndKeepsWhatItHeld) {
    for (const Place& place : Places()) {
        for (const PictureFile& file : BrokenPictureFiles()) {
            const QString name = NameAtPlace(place, file);
            SCOPED_TRACE(std::string(place.name) + " / " + name.toStdString());
            const QString good = this->good(place.endings.first());
            const QString broken = write(name, file.bytes);
            prompts.clear();
            const Held held = place.run(*this, good, broken);
            const QString refusal = QStringLiteral("错误！ ") + name + QStringLiteral("：无效图片");
            EXPECT_EQ(prompts.messages(), QStringList{refusal});
            for (const PromptRecord& r : prompts.records()) {
                if (r.text == refusal) {
                    EXPECT_EQ(r.title, QStringLiteral("提示"));
                }
            }
            EXPECT_EQ(held.afterBroken, held.afterGood);
            if (held.secondStatus) {
                EXPECT_EQ(*held.secondStatus, uploadslots::UnreadableStatus());
            }
            if (held.crops >= 0) {
                EXPECT_EQ(held.crops, 1) << "a crop opened on the broken file";
            }
            EXPECT_TRUE(held.afterGood.contains(QLatin1String("x")) || held.afterGood.contains(QLatin1String("good")))
                << "the whole picture was not taken: " << held.afterGood.toStdString();
        }
    }
}

TEST_F(PickedPictures, EveryPlaceTakesAPictureByWhatItIsAndNamesAKindItDoesNotRead) {
    QList<PictureFile> files = MisnamedPictureFiles();
    const int misnamed = int(files.size());
    files += UnreadKindPictureFiles();
    for (const Place& place : Places()) {
        for (int f = 0; f < files.size(); ++f) {
            const PictureFile& file = files[f];
            const QString name = NameAtPlace(place, file);
            SCOPED_TRACE(std::string(place.name) + " / " + name.toStdString());
            const QString good = this->good(place.endings.first());
            const QString other = write(name, file.bytes);
            prompts.clear();
            const Held held = place.run(*this, good, other);
            if (f < misnamed) {
                // Taken as the picture it is: nothing said, and the place holds it.
                EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
                if (held.secondStatus) {
                    EXPECT_TRUE(held.secondShown) << held.secondStatus->toStdString();
                } else {
                    EXPECT_NE(held.afterBroken, held.afterGood);
                }
                if (held.crops >= 0) {
                    EXPECT_EQ(held.crops, 2);
                }
            } else {
                // Refused by what it is, never as a broken picture.
                EXPECT_EQ(prompts.messages(), QStringList{InvalidPictureMessage(other)});
                EXPECT_TRUE(prompts.messages().value(0).contains(file.name.section(QLatin1Char('-'), 0, 0)));
                EXPECT_FALSE(prompts.messages().value(0).contains(QStringLiteral("无效图片")));
                EXPECT_EQ(held.afterBroken, held.afterGood);
                if (held.secondStatus) {
                    EXPECT_EQ(*held.secondStatus, uploadslots::UnreadableStatus(other));
                }
                if (held.crops >= 0) {
                    EXPECT_EQ(held.crops, 1);
                }
            }
        }
    }
}

// A photo as a camera or an editor saves it (6000 × 4000, progressive, colour in full resolution)
// is taken at every place; a whole picture past the hundred million pixels the program reads is
// refused by its size, never as broken, and the place keeps what it held. An upload slot refuses it
// at the check as a file too large in bytes is refused: its own message, the slot emptied.
TEST_F(PickedPictures, EveryPlaceTakesAWholePhotoAndTellsATooLargePictureBySize) {
    const QString photo = folder() + QStringLiteral("/photo-source.jpg");
    const QString huge = folder() + QStringLiteral("/huge-source.jpg");
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));
    ASSERT_TRUE(WriteLargeJpeg(huge, {10001, 10000, false, false, false, 60}));
    for (const Place& place : Places()) {
        SCOPED_TRACE(place.name);
        // A photo larger than a cell is cut first: the crop opens on it and is confirmed. The sized
        // upload watches its own crops.
        std::optional<ModalWatcher<CropWindow>> crop;
        if (!QByteArray(place.name).startsWith("sized")) crop.emplace([](CropWindow* c) { c->cmdOK_Click(); });
        const QString good = this->good(place.endings.first());
        const QString taken = folder() + QStringLiteral("/p24mp-444.jpg");
        QFile::remove(taken);
        ASSERT_TRUE(QFile::copy(photo, taken));
        // The cell and preface editors go on to ask how a picture larger than the cell is laid
        // (a window of their own): there the photo's reading is the gate's table's row.
        const QByteArray name(place.name);
        if (!name.startsWith("cell") && !name.startsWith("preface")) {
            prompts.clear();
            const Held photoHeld = place.run(*this, good, taken);
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
            if (photoHeld.secondStatus) {
                EXPECT_TRUE(photoHeld.secondShown) << photoHeld.secondStatus->toStdString();
            } else {
                EXPECT_NE(photoHeld.afterBroken, photoHeld.afterGood);
            }
        }

        const QString tooLarge = folder() + QStringLiteral("/p101mp.jpg");
        QFile::remove(tooLarge);
        ASSERT_TRUE(QFile::copy(huge, tooLarge));
        prompts.clear();
        const Held held = place.run(*this, good, tooLarge);
        const QString size = QStringLiteral("图片太大（10001×10000 像素），请选择不超过 1 亿像素的图片。");
        if (held.secondStatus) {
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！文件：") + tooLarge + QStringLiteral(" 的") + size});
            EXPECT_TRUE(held.secondStatus->isEmpty()) << held.secondStatus->toStdString();
            EXPECT_FALSE(held.secondShown);
        } else {
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ p101mp.jpg：") + size});
        }
        // Under the one title of a picture's refusal, as a broken file is.
        for (const PromptRecord& r : prompts.records()) {
            if (r.text == prompts.messages().value(0)) {
                EXPECT_EQ(r.title, QStringLiteral("提示"));
            }
        }
        EXPECT_EQ(held.afterBroken, held.afterGood);
        if (held.crops >= 0) {
            EXPECT_EQ(held.crops, 1) << "a crop opened on the picture too large";
        }
    }
}

// After a refusal the next picture chosen is judged on its own: a broken file in one slot, a too
// large picture in the next, then a whole photo in a third; the broken one keeps its mark, the too
// large one leaves its slot empty, and the photo is shown.
TEST_F(PickedPictures, TheNextPictureChosenIntoASlotIsJudgedOnItsOwn) {
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    LoadAlbumList();
    frm个人网站Labels::labUPloadType = QStringLiteral("0");
    const QString broken = write(QStringLiteral("broken.jpg"), JpegOfKind(JpegKind::Progressive).left(300));
    const QString huge = folder() + QStringLiteral("/p101mp.jpg");
    const QString photo = folder() + QStringLiteral("/p24mp-444.jpg");
    ASSERT_TRUE(WriteLargeJpeg(huge, {10001, 10000, false, false, false, 60}));
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));
    UploadWindow w;
    w.chkPicZIP->setChecked(true);
    const auto pick = [&](int slot, const QString& path) {
        prompts.clear();
        prompts.answerText(path);
        w.cmdSearch[size_t(slot)]->click();
        return prompts.messages();
    };
    EXPECT_EQ(pick(0, broken), QStringList{QStringLiteral("错误！ broken.jpg：无效图片")});
    EXPECT_EQ(pick(1, huge).value(0),
              QStringLiteral("错误！文件：") + huge + QStringLiteral(" 的图片太大（10001×10000 像素），请选择不超过 1 亿像素的图片。"));
    EXPECT_EQ(pick(2, photo), QStringList());
    const auto& slotList = w.logic.frame.slot;
    EXPECT_TRUE(slotList[0].unreadable);
    EXPECT_EQ(slotList[0].status, uploadslots::UnreadableStatus());
    EXPECT_TRUE(slotList[1].txtPath.isEmpty());
    EXPECT_TRUE(w.picView[1]->isHidden());
    EXPECT_TRUE(slotList[2].picViewVisible);
    EXPECT_FALSE(w.picView[2]->isHidden());
    EXPECT_EQ(slotList[2].natural, QSize(6000 * 15, 4000 * 15));
}

// Wherever a member picks or turns a picture, a picture read runs aside (the windows keep
// painting) with the wait cursor shown from its start, given back once what it led to has been
// painted; a quarter turn works on the copy the pick read and reads nothing. One row per place.
TEST_F(PickedPictures, EveryPlaceShowsTheWaitCursorWhileItReadsAndATurnReadsNothing) {
    struct Watched {
        int works = 0;
        int waiting = 0;
    };
    struct Row {
        std::string name;
        std::function<Watched()> run;
        bool reads = true;
    };
    const auto seen = [](const WorkWatch& w) { return Watched{w.works(), w.waiting()}; };
    std::vector<Row> rows;
    for (const Place& place : Places()) {
        const QString picture = good(place.endings.first());
        rows.push_back({place.name, [this, &place, picture, seen] {
                            const WorkWatch watch;
                            place.run(*this, picture, picture);
                            return seen(watch);
                        }});
    }
    const QString jpg = good(QStringLiteral(".jpg"));
    // The replacement window: its choice, then a quarter turn of what it chose.
    const auto replacement = [this, jpg, seen](bool turn) {
        frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/p.jpg");
        SingleFileUploadWindow w;
        prompts.answerText(jpg);
        std::optional<WorkWatch> watch;
        if (!turn) watch.emplace();
        w.cmdSearch->click();
        if (turn) {
            EXPECT_TRUE(w.cmdRight->isEnabled());
            watch.emplace();
            w.cmdRight->click();
            EXPECT_EQ(w.logic.TurnCount, 1);
        }
        return seen(*watch);
    };
    rows.push_back({"replacement choice", [replacement] { return replacement(false); }});
    rows.push_back({"replacement quarter turn", [replacement] { return replacement(true); }, false});
    // The crop dialog turns the copy the cell editor read.
    rows.push_back({"crop quarter turn",
                    [seen] {
                        QImage copy(600, 400, QImage::Format_RGB32);
                        copy.fill(Qt::gray);
                        CropWindow crop(CropSource{QString(), QSize(6000, 4000), copy, 2250, 1500, QString()});
                        const WorkWatch watch;
                        crop.cmdRight_Click();
                        EXPECT_EQ(crop.logic().quarterTurns(), 1);
                        return seen(watch);
                    },
                    false});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.clear();
        const Watched watched = row.run();
        if (row.reads) {
            EXPECT_GE(watched.works, 1) << "no picture was read";
            EXPECT_EQ(watched.waiting, watched.works) << "a picture was read without the wait cursor";
        } else {
            EXPECT_EQ(watched.works, 0) << "the turn read the picture again";
        }
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
        EXPECT_EVENTUALLY(QGuiApplication::overrideCursor() == nullptr);
    }
}

// The cell and preface editors measure a picked photo by its own size and keep a copy no larger
// than the crop shows it; what they read goes when they close.
TEST_F(PickedPictures, TheEditorsKeepASmallCopyOfAPickedPhotoAndLetItGoWhenTheyClose) {
    const QString photo = folder() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));
    // The size dialog closed by its own cancel: the picture stays the cell's, uncut.
    const ModalWatcher<PictureSizeDialog> sizeDialog([](PictureSizeDialog* d) { d->cmdCancel_Click(); });
    {
        OpenCellThree();
        CellEditorWindow w;
        prompts.answerText(photo);
        w.cmdSearchBJ->click();
        EXPECT_EQ(w.txtBJ->text(), photo);
        EXPECT_EQ(CellEditorWindowLabels::imgSizeNatural, QSize(6000, 4000));
        EXPECT_EQ(CellEditorWindowLabels::imgSize.size(), QSize(600, 400));
        // Closed as the member closes it, the change not applied.
        prompts.answer(vbNo);
        w.reject();
        EXPECT_TRUE(prompts.messages().contains(QStringLiteral("是否要把刚才所做的修改应用到您的网站中?")))
            << prompts.messages().join(u'|').toStdString();
        EXPECT_TRUE(CellEditorWindowLabels::imgSize.isNull());
        EXPECT_FALSE(CellEditorWindowLabels::imgSizeNatural.isValid());
    }
    {
        openCell(10);
        WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
        const QSize cell = EditedCellSize();
        auto w = std::make_unique<PrefaceEditorWindow>();
        prompts.answerText(photo);
        w->cmdSearchBJ->click();
        EXPECT_EQ(PrefaceEditorWindowLabels::imgSizeNatural, QSize(6000, 4000));
        const int side = CropCopySide(QSize(6000, 4000), cell);
        EXPECT_EQ(std::max(PrefaceEditorWindowLabels::imgSize.width(), PrefaceEditorWindowLabels::imgSize.height()), side);
        EXPECT_LT(side, 6000);
        w.reset();
        EXPECT_TRUE(PrefaceEditorWindowLabels::imgSize.isNull());
    }
    EXPECT_EQ(sizeDialog.seen(), 2);
}

// The member's ✕ on a window while the picture it asked for is read: the window goes at once,
// while the read is still held back, and once the read is let go nothing comes of it: no refusal
// box, nothing the place holds changed, no window it would have opened. One row per window that
// reads through the gate; the window is closed by its own close as the member's ✕ closes it (a
// window that asks before closing asks then, and is answered 否).
TEST_F(PickedPictures, EveryWindowClosedWhileItsPictureIsReadGoesAtOnceAndTakesNothing) {
    struct Row {
        const char* name;
        // Opens the window, shown, holding what it holds before the pick.
        std::function<std::unique_ptr<QWidget>(PickedPictures&, const QString& good)> open;
        // Asks for the read: a pick, or a command that reads.
        std::function<void(QWidget*, PickedPictures&, const QString& photo)> pick;
        // What the window holds, to compare before and after.
        std::function<QString(QWidget*)> held;
        QStringList asked;  // what the window's close asks
    };
    const QString replaced = QStringLiteral("http://img1.sitehost.test/space/f/旅行/p.jpg");
    const std::vector<Row> rows{
        {"upload window slot",
         [](PickedPictures&, const QString&) -> std::unique_ptr<QWidget> {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             LoadAlbumList();
             frm个人网站Labels::labUPloadType = QStringLiteral("0");
             return std::make_unique<UploadWindow>();
         },
         [](QWidget* w, PickedPictures& t, const QString& photo) {
             t.scripted().answerText(photo);
             static_cast<UploadWindow*>(w)->cmdSearch[0]->click();
         },
         [](QWidget* w) {
             const UploadSlot& s = static_cast<UploadWindow*>(w)->logic.frame.slot[0];
             return Describe(s.picture) + QLatin1Char('|') + (s.picViewVisible ? "shown" : "none") + QLatin1Char('|') + s.status;
         },
         {}},
        {"replacement choice",
         [replaced](PickedPictures&, const QString&) -> std::unique_ptr<QWidget> {
             frm上传单个文件Labels::labWebPath = replaced;
             return std::make_unique<SingleFileUploadWindow>();
         },
         [](QWidget* w, PickedPictures& t, const QString& photo) {
             t.scripted().answerText(photo);
             static_cast<SingleFileUploadWindow*>(w)->cmdSearch->click();
         },
         [](QWidget* w) {
             auto* u = static_cast<SingleFileUploadWindow*>(w);
             return QString::number(u->imgView->pixmap().cacheKey()) + QLatin1Char('|') + u->labSelectInfo->text() +
                    QLatin1Char('|') + (u->cmdRight->isEnabled() ? "turnable" : "still");
         },
         {}},
        {"cell editor background pick",
         [](PickedPictures&, const QString&) -> std::unique_ptr<QWidget> {
             OpenCellThree();
             return std::make_unique<CellEditorWindow>();
         },
         [](QWidget* w, PickedPictures& t, const QString& photo) {
             t.scripted().answerText(photo);
             static_cast<CellEditorWindow*>(w)->cmdSearchBJ->click();
         },
         [](QWidget* w) {
             return CellRecord.value(3) + QLatin1Char('|') + static_cast<CellEditorWindow*>(w)->txtBJ->text() + QLatin1Char('|') +
                    PendingPictures.value(0, PendingPicture::LocalFile) + QLatin1Char('|') +
                    Describe(CellEditorWindowLabels::imgSize);
         },
         {}},
        {"writing on the cell's picture",
         [](PickedPictures& t, const QString& good) -> std::unique_ptr<QWidget> {
             OpenCellThree();
             auto w = std::make_unique<CellEditorWindow>();
             t.scripted().answerText(good);
             w->cmdSearchBJ->click();
             return w;
         },
         [](QWidget* w, PickedPictures&, const QString&) { static_cast<CellEditorWindow*>(w)->cmdBJXZ->click(); },
         [](QWidget* w) {
             return CellRecord.value(3) + QLatin1Char('|') + static_cast<CellEditorWindow*>(w)->labBJFlag;
         },
         {QStringLiteral("是否要把刚才所做的修改应用到您的网站中?")}},
        {"watermark picture",
         [](PickedPictures&, const QString&) -> std::unique_ptr<QWidget> { return std::make_unique<WatermarkSettingsWindow>(); },
         [](QWidget* w, PickedPictures& t, const QString& photo) {
             t.scripted().answerText(photo);
             static_cast<WatermarkSettingsWindow*>(w)->cmdInputWaterPic->click();
         },
         [](QWidget* w) {
             auto* m = static_cast<WatermarkSettingsWindow*>(w);
             return Describe(m->imgWaterMark->picture()) + QLatin1Char('|') + m->labPicWaterPath->text() + QLatin1Char('|') +
                    m->labPicWatermark->text();
         },
         {}},
        {"image editor border",
         [](PickedPictures&, const QString&) -> std::unique_ptr<QWidget> { return std::make_unique<ImageEditorWindow>(); },
         [](QWidget* w, PickedPictures& t, const QString&) {
             auto* e = static_cast<ImageEditorWindow*>(w);
             t.scripted().answerText(t.good(QStringLiteral(".gif")));
             e->editor.tools.labBorder = QStringLiteral("1");  // the tool's "add" state
             e->editor.imgSetBorder_Click();
         },
         [](QWidget* w) {
             const CanvasPicture& border = static_cast<ImageEditorWindow*>(w)->editor.layers.canvas.imgBorder;
             return Describe(border.picture) + (border.visible ? QStringLiteral(" shown") : QString());
         },
         {}},
    };
    const QString photo = good(QStringLiteral(".jpg"));
    // On the member's display the window manager's own close is used (its Alt+F4, as its ✕), and
    // the screen is kept where TAVOLIN_SHOTS names a folder.
    const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    const auto keep = [](const char* row, const char* when) {
        const QString shots = qEnvironmentVariable("TAVOLIN_SHOTS");
        if (shots.isEmpty()) return;
        QCoreApplication::processEvents();
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            shots + QStringLiteral("/closing-while-read-%1-%2.png").arg(QString::fromUtf8(row).replace(u' ', u'-'), QString::fromUtf8(when)));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Whatever a window that asks would be asked: nothing is applied.
        prompts.clear();
        prompts.answer(vbNo);
        const ModalWatcher<WriteTextWindow> writing([](WriteTextWindow* d) { d->reject(); });
        std::unique_ptr<QWidget> w = row.open(*this, photo);
        w->show();
        ASSERT_TRUE(WindowShown(w.get()));
        if (onX) {
            ASSERT_TRUE(WindowActive(w.get()));
        }
        const QString before = row.held(w.get());
        prompts.clear();
        prompts.answer(vbNo);

        HeldReads reads(HeldReads::Reads::Waited);
        int asked = 0;
        workaside::whileWorking = [&] {
            // Once the read is under way, from the event loop it waits in.
            if (++asked != 1) return;
            QTimer::singleShot(0, w.get(), [&] {
                keep(row.name, "read-held");
                if (onX)
                    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
                else
                    CloseAsMember(w.get());
            });
        };
        bool returned = false;
        QTimer::singleShot(0, w.get(), [&] {
            row.pick(w.get(), *this, photo);
            returned = true;
        });
        ASSERT_EVENTUALLY(returned && !w->isVisible());
        keep(row.name, "closed");
        EXPECT_EQ(asked, 1);
        EXPECT_EVENTUALLY_EQ(reads.held(), 1) << "the window waited for the read";
        workaside::whileWorking = nullptr;

        reads.setOpen(true);
        ASSERT_EVENTUALLY_EQ(AsideWorksRunning(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(prompts.messages(), row.asked);
        EXPECT_EQ(row.held(w.get()), before);
        EXPECT_EQ(writing.seen(), 0);
        EXPECT_EVENTUALLY(QGuiApplication::overrideCursor() == nullptr);
    }
}
