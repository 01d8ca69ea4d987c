// What every picture window gives back when it closes. For each window, opened on a large photo in
// a process of its own (this program again), the resident memory before it opens, its peak while
// open, after it closed, and after a second and a third open and close (nothing may pile up); also
// the web engine's own processes, as the window stood open and after, where a window shows a page. "After" is read once the event loop
// ran, the deferred deletes were done and malloc_trim(0) gave glibc's freed arenas back to the
// system (without it a freed 400 MB picture may still count as resident). The windows are
// offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "albums/loadalbumlist.h"
#include "albums/ui/sizeduploadwindow.h"
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/writetextwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "imageeditor/ui/imageeditorwindow.h"
#include "imaging/ui/cropwindow.h"
#include "imaging/ui/overlaywidgets.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/ui/widgetplatform.h"
#include "photoprocess.h"
#include "site/pagefile.h"
#include "siteoptions/ui/prefaceeditorwindow.h"
#include "state/celleditorstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/largepictures.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace photoprocess;

// ---- the photos, made once for all cases

struct Photo {
    const char* name;
    std::function<bool(const QString& path)> make;
    const char* ending;
};

const std::vector<Photo>& Photos() {
    static const std::vector<Photo> photos{
        {"100 MP baseline (12247x8165)",
         [](const QString& p) { return testsupport::WriteLargeJpeg(p, {12247, 8165, false, false, false, 90}); }, ".jpg"},
        {"GIF 10000x10000", [](const QString& p) { return testsupport::WriteLargeGif(p, 10000, 10000); }, ".gif"},
    };
    return photos;
}

QString& Folder() {
    static QString folder;
    return folder;
}
QString PhotoFile(int index) { return Folder() + QStringLiteral("/photo%1").arg(index) + QLatin1String(Photos()[size_t(index)].ending); }

// ---- the measuring process

// The web engine's processes started by this one (its zygote's renderers among them): their
// resident memory, summed.
qint64 EngineKb() {
    QHash<QByteArray, QByteArray> parentOf;
    QDirIterator procs(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (procs.hasNext()) {
        const QString dir = procs.next();
        QFile stat(dir + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces, so read after its closing bracket.
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1) parentOf.insert(line.left(line.indexOf(' ')), rest[1]);
    }
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    qint64 total = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        QByteArray up = it.value();
        for (int depth = 0; depth < 8 && !up.isEmpty() && up != self; ++depth) up = parentOf.value(up);
        if (up == self) total += ProcFieldKb(QStringLiteral("/proc/") + QString::fromLatin1(it.key()) + QStringLiteral("/status"), "VmRSS");
    }
    return total;
}


// Runs until done says so (a read aside ending), at most ms.
void SettleUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

double Mb(qint64 kb) { return double(kb) / 1024; }

// Answers every file dialog with the photo, a question whether to apply with 否 and every other box
// with its first button.
class CloseAnswers : public PhotoPrompts {
public:
    using PhotoPrompts::PhotoPrompts;
    int msgBox(const QString& text, int style, const QString& title) override {
        if ((style & 0xF) == vbYesNo || (style & 0xF) == vbYesNoCancel) return vbNo;
        return PhotoPrompts::msgBox(text, style, title);
    }
};

// Closes modal dialogs that a pick opens, as the member would: the size dialog by 选择 (which opens
// the crop), the crop by its close box, or by 确定 where cut is set.
class ModalCloser {
public:
    explicit ModalCloser(bool cut) {
        QObject::connect(&m_timer, &QTimer::timeout, [cut] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* size = dynamic_cast<PictureSizeDialog*>(modal)) size->cmdSelect->click();
            else if (auto* crop = dynamic_cast<CropWindow*>(modal)) cut ? crop->cmdOK_Click() : void(crop->close());
        });
        m_timer.start(50);
    }

private:
    QTimer m_timer;
};

// A member's folder in a data root of its own, its tutorials seen.
void MemberFolderTaught(const QString& root) {
    MemberFolder(root);
    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    SetUserSetting(UcsHintForegroundReplace, QStringLiteral("1"));
    SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
    SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
    SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));
    SetUserSetting(UcsTeachWriteText, QStringLiteral("3"));
}

// The cell being edited: cell (150 x 150 pixels, or the preface's 10), its page written.
void EditCell(int cell) {
    CellRecord = QStringList(14);
    CellRecord[0] = QString::number(cell);
    CellRecord[1] = QStringLiteral("150");
    CellRecord[2] = QStringLiteral("150");
    EditorKind = cell == 10 ? 1 : 0;
    DialogState = EditorKind;
    RedimPendingPictures();
    WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
}

// The web engine's processes as the window last stood open.
qint64& EngineOpenKb() {
    static qint64 kb = 0;
    return kb;
}

// Closes the window as the member does and has it deleted later.
template <class W>
void CloseLater(W* window) {
    EngineOpenKb() = EngineKb();
    window->close();
    window->deleteLater();
}

// One window: opened on the photo, worked to where it holds the most, closed. Each returns whether
// the window got as far as it should.
struct Window {
    const char* name;
    int photo;
    std::function<bool(const QString& photo)> round;
};

// The editor of a cell opened, 浏览 pressed for its background and the crop closed by its close
// box: whether the chosen photo was kept.
template <class Editor>
bool BackgroundKeptAfterTheCropsCloseBox(int cell) {
    EditCell(cell);
    const ModalCloser closer(false);
    auto* w = new Editor;
    w->show();
    Settle(1500);
    w->cmdSearchBJ->click();
    Settle(4000);
    const bool kept = !w->txtBJ->text().isEmpty();
    CloseLater(w);
    return kept;
}

const std::vector<Window>& Windows() {
    static const std::vector<Window> windows{
        {"crop, zoomed past its copy", 0,
         [](const QString& photo) {
             auto* crop = new CropWindow(CropSource{photo, QSize(), QImage(), 350.0 * twips::kPerPixel, 210.0 * twips::kPerPixel,
                                                    UserFolder + QStringLiteral("/temp/cut.jpg")});
             crop->show();
             Settle(500);
             const CropGeometry& g = crop->logic().geometry;
             crop->cobStep->setEditText(QString::number(12247 / (g.picture.width / twips::kPerPixel), 'g', 17));
             crop->imgZoomIn_Click();
             Settle(8000);
             const bool shown = !crop->logic().shownPicture().isNull();
             CloseLater(crop);
             return shown;
         }},
        {"image editor, open", 0,
         [](const QString&) {
             auto* w = new ImageEditorWindow;
             w->show();
             Settle(300);
             w->tooPicOpen->trigger();
             SettleUntil([w] { return !w->editor.layers.baseReading.running(); }, 180'000);
             Settle(300);
             const bool read = w->editor.layers.canvas.imgPic.reducedFrom.isEmpty() && !w->editor.layers.canvas.imgPic.picture.isNull();
             CloseLater(w);
             return read;
         }},
        // What opening and closing the window costs with no picture, for comparing.
        {"image editor, nothing opened", 0,
         [](const QString&) {
             auto* w = new ImageEditorWindow;
             w->show();
             Settle(1000);
             CloseLater(w);
             return true;
         }},
        {"image editor, 插入边框", 1,
         [](const QString&) {
             auto* w = new ImageEditorWindow;
             w->show();
             Settle(300);
             w->editor.tools.labBorder = QStringLiteral("1");
             w->editor.imgSetBorder_Click();
             Settle(500);
             const bool shown = !w->editor.layers.canvas.imgBorder.picture.isNull();
             CloseLater(w);
             return shown;
         }},
        {"cell editor, background kept after the crop's close box", 0,
         [](const QString&) { return BackgroundKeptAfterTheCropsCloseBox<CellEditorWindow>(3); }},
        {"preface editor, background kept after the crop's close box", 0,
         [](const QString&) { return BackgroundKeptAfterTheCropsCloseBox<PrefaceEditorWindow>(10); }},
        {"替换, choice and a quarter turn", 0,
         [](const QString&) {
             FillReplacementLabels(0, QStringLiteral("相册"), QStringLiteral("photo.jpg"),
                                   QStringLiteral("http://img1.sitehost.test/bench/photo.jpg"));
             auto* w = new SingleFileUploadWindow;
             w->show();
             Settle(300);
             w->cmdSearch->click();
             Settle(300);
             const bool turned = w->cmdRight->isEnabled();
             w->cmdRight->click();
             Settle(300);
             CloseLater(w);
             return turned;
         }},
        {"album upload, two slots", 0,
         [](const QString&) {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             LoadAlbumList();
             frm个人网站Labels::labUPloadType = QStringLiteral("0");
             auto* w = new UploadWindow;
             w->show();
             Settle(300);
             w->cmdSearch[0]->click();
             Settle(300);
             w->cmdSearch[1]->click();
             Settle(300);
             const bool shown = !w->picView[0]->isHidden();
             CloseLater(w);
             return shown;
         }},
        {"首页三图滚动设置, sized upload cut", 0,
         [](const QString&) {
             SiteWindowLabels::labWidth = QString::number(350 * twips::kPerPixel);
             SiteWindowLabels::labHeight = QString::number(210 * twips::kPerPixel);
             SiteWindowLabels::labAddWatermark = QStringLiteral("0");
             const ModalCloser closer(true);
             auto* w = new SizedUploadWindow;
             w->show();
             Settle(300);
             w->cmdSearch[0]->click();
             Settle(500);
             const bool cut = QFile::exists(UserFolder + QStringLiteral("/Cut0.jpg"));
             CloseLater(w);
             return cut;
         }},
        {"在背景图片上写字", 0,
         [](const QString& photo) {
             EditCell(3);
             WriteTextWindow::labXZFlag = QStringLiteral("0");
             WriteTextWindow::labXZPic = photo;
             auto* w = new WriteTextWindow(QString(), QString());
             w->show();
             Settle(1500);
             const bool shown = !w->imgPic->picture().isNull();
             CloseLater(w);
             return shown;
         }},
        {"在图片上写字 (foreground)", 0,
         [](const QString& photo) {
             EditCell(3);
             WriteTextWindow::labXZFlag = QStringLiteral("1");
             WriteTextWindow::labXZPic = photo;
             auto* w = new WriteTextWindow(QStringLiteral("300"), QStringLiteral("200"));
             w->show();
             Settle(1500);
             const bool shown = !w->imgPic->picture().isNull();
             CloseLater(w);
             return shown;
         }},
    };
    return windows;
}

// After a close: the loop run, the deletes done, glibc's freed arenas given back.
void AfterClose() {
    Settle(1500);
    malloc_trim(0);
}

int MeasureWindow(int index, const QString& photo, const QString& root) {
    MemberFolderTaught(root);
    CloseAnswers answers(photo);
    prompts::install(&answers);
    const Window& window = Windows()[size_t(index)];
    AfterClose();
    Say("before_MB", Mb(ResidentKb()));
    Say("engine_before_MB", Mb(EngineKb()));
    // Three rounds: the first pays for what the window's kind loads once, the later ones show
    // whether anything piles up.
    for (int round = 1; round <= 3; ++round) {
        ResetPeak();
        if (!window.round(photo)) {
            std::fprintf(stderr, "the window did not get as far as it should (round %d)\n", round);
            return 1;
        }
        const QByteArray n = round == 1 ? QByteArray() : QByteArray::number(round);
        Say(("peak" + n + "_MB").constData(), Mb(PeakKb()));
        Say(("engine_open" + n + "_MB").constData(), Mb(EngineOpenKb()));
        AfterClose();
        Say(("after" + n + "_MB").constData(), Mb(ResidentKb()));
        Say(("engine_after" + n + "_MB").constData(), Mb(EngineKb()));
    }
    prompts::install(nullptr);
    return 0;
}

void BM_CloseMemory(benchmark::State& state) {
    const int index = int(state.range(0));
    const Window& window = Windows()[size_t(index)];
    state.SetLabel(std::string(window.name) + " / " + Photos()[size_t(window.photo)].name);
    RunChild(state, {QStringLiteral("--window"), QString::number(index), PhotoFile(window.photo)});
}
BENCHMARK(BM_CloseMemory)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--window") == 0) {
        PrepareWindowsProcess();
        QApplication app(argc, argv);
        InstallWidgetPlatform();
        return MeasureWindow(std::atoi(argv[2]), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Folder() = folder.path();
    benchmark::Initialize(&argc, argv);
    if (!MakeAll(Photos(), PhotoFile)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
