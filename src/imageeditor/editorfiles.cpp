#include "imageeditor/editorfiles.h"

#include "imageeditor/imageeditor.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/wholepicture.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vberror.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

void EditorFiles::tooPic_ButtonClick(const QString& key) {
    if (key == QLatin1String("Open"))
        Open();
    else if (key == QLatin1String("Save"))
        Save();
}

namespace {

// The longer side of the copy a picture let go shows while it is away: about the viewport's.
constexpr int kLetGoCopySide = 1024;

// The picture let go, to be read again from its file: it keeps its place, its size and its stamp,
// and shows a small copy (sampled, so that making it costs nothing like a read) meanwhile.
void LetGo(CanvasPicture& picture) {
    const QSize size = picture.pixelSize();
    if (!picture.picture.isNull() && std::max(picture.picture.width(), picture.picture.height()) > kLetGoCopySide)
        picture.picture = picture.picture.scaled(kLetGoCopySide, kLetGoCopySide, Qt::KeepAspectRatio, Qt::FastTransformation);
    picture.reducedFrom = picture.readFrom.path;
    picture.natural = size;
    picture.readingAside = true;
}

}  // namespace

void EditorFiles::Open() {
    editor.layout.picHelpVisible = false;
    refresh();
    const QString chosen = prompts::current().openFile(
        QStringLiteral("打开"),
        QStringLiteral("图像文件(*.gif;*.jpg) (*.gif *.jpg);;其他图像文件(*.bmp;*.png;*.ico) (*.bmp *.png *.ico)"),
        labOpenPath.isEmpty() ? dia1FileName : labOpenPath);
    if (chosen.isEmpty()) return;
    dia1FileName = chosen;
    CALL_REQUIRED_HOOK(editor.view.showWorking, true);
    // An open still read (or a picture still read back) when this one started is abandoned: what
    // it would have given back is what this one gives back.
    const bool abandoned = m_beforeOpen && canvas.imgPic.readingAside;
    const bool letGoAlready = abandoned && m_beforeOpen->letGo;
    const CanvasPicture& earlier = abandoned ? m_beforeOpen->picture : canvas.imgPic;
    // The earlier picture's file, where the open lets the picture go: read whole from a file that
    // is still as it was (or let go already).
    std::optional<FileStamp> back;
    if (letGoAlready || (earlier.readFrom.isSet() && FileStamp::Of(earlier.readFrom.path) == earlier.readFrom))
        back = earlier.readFrom;
    // Read aside while the window answers (关闭 at once): the first look shows as soon as it is
    // read, the whole picture when it is; a later Open or the window's closing stops this one.
    editor.layers.baseReading.start([this, chosen, abandoned, back, letGoAlready, beforeDecoding = editorfiles::beforeDecoding](
                                        const AsideJob::HandOver& handOver) {
        if (!EditorPictureAccepted(chosen)) {
            // Refused by its header or its markers: nothing is let go, but an open it abandoned
            // may have let the picture go.
            handOver([this, chosen, abandoned] { refused(chosen, abandoned); });
            if (back && letGoAlready) readBack(*back, handOver, beforeDecoding);
            return;
        }
        // The earlier picture is let go before any decoding: a progressive photo's first look
        // already takes its coefficients for the whole picture.
        auto begun = std::make_shared<std::promise<void>>();
        std::future<void> hasBegun = begun->get_future();
        handOver([this, abandoned, letGo = back.has_value(), begun] {
            beginOpen(abandoned, letGo);
            begun->set_value();
        });
        if (back)
            while (hasBegun.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
                if (AsideWorkStopped()) return;
        if (beforeDecoding) beforeDecoding(chosen, false);
        const CanvasPicture first = OpenEditorPicture(chosen);
        handOver([this, chosen, first] { laidOpened(chosen, first); });
        bool failed = first.pixelSize().isEmpty();
        if (!failed && first.readingAside) {
            if (beforeDecoding) beforeDecoding(chosen, true);
            const QImage whole = WholeEditorPicture(chosen);
            const FileStamp after = FileStamp::Of(chosen);
            handOver([this, chosen, whole, after] { wholeRead(chosen, whole, after); });
            failed = whole.isNull();
        }
        // A read ended by the window's closing, or by a later open, reads nothing back.
        if (failed && back && !AsideWorkStopped()) readBack(*back, handOver, beforeDecoding);
    });
}

void EditorFiles::readBack(const FileStamp& back, const AsideJob::HandOver& handOver,
                           const std::function<void(const QString&, bool)>& beforeDecoding) {
    const auto lost = [&] { handOver([this, back] { backLost(back); }); };
    CanvasPicture first;
    if (beforeDecoding) beforeDecoding(back.path, false);
    if (FileStamp::Of(back.path) == back) first = OpenEditorPicture(back.path);
    if (first.pixelSize().isEmpty() || first.readFrom != back) return lost();
    handOver([this, first] { laidBack(first); });
    if (!first.readingAside) return;
    if (beforeDecoding) beforeDecoding(back.path, true);
    const QImage whole = WholeEditorPicture(back.path);
    if (whole.isNull() || FileStamp::Of(back.path) != back) return lost();
    handOver([this, back, whole] {
        if (readingBack(back.path)) placeWhole(whole, back);
    });
}

void EditorFiles::refused(const QString& chosen, bool abandoned) {
    CALL_REQUIRED_HOOK(editor.view.showWorking, false);
    // The picture shown stays; one whose read this open abandoned comes back as it was.
    if (abandoned) giveBack();
    // Told by name, as the gate tells it.
    TellPictureRefused(chosen);
    refresh();
}

void EditorFiles::beginOpen(bool abandoned, bool letEarlierGo) {
    if (!abandoned)
        m_beforeOpen = BeforeOpen{canvas.imgPic, canvas.imgPicStretch, labOpenPath, caption,
                                  editor.layers.labImgW, editor.layers.labImgH, editor.tools.sli1};
    if (!letEarlierGo || m_beforeOpen->letGo) return;
    LetGo(m_beforeOpen->picture);
    m_beforeOpen->letGo = true;
    // Shown as its copy until the first look of the next one.
    if (!abandoned) canvas.imgPic = m_beforeOpen->picture;
    refresh();
}

void EditorFiles::laidOpened(const QString& chosen, CanvasPicture opened) {
    const QSize picture = opened.pixelSize();
    // Past its checks but not read: as refused, and what this open changed comes back.
    if (picture.isEmpty()) return refused(chosen, true);
    if (!opened.readingAside) {
        CALL_REQUIRED_HOOK(editor.view.showWorking, false);
        m_beforeOpen.reset();
    }
    canvas.imgPicStretch = false;
    opened.visible = true;
    canvas.imgPic = opened;
    const double w = double(picture.width()) * MeasuredTwipsPerPixel;
    const double h = double(picture.height()) * MeasuredTwipsPerPixel;
    canvas.imgPic.rect = QRectF((canvas.width - w) / 2, (canvas.height - h) / 2, w, h);
    editor.layers.centreCanvas();
    if (editor.output.cobSetSizeText.isEmpty()) {
        editor.output.cobSetSizeText = SizeListEntries().at(2);
        canvas.shaCutVisible = true;
    }
    labOpenPath = chosen;
    caption = QStringLiteral("图像编辑[") + chosen + QStringLiteral("]");
    editor.layers.labImgH = QString::number(h);
    editor.layers.labImgW = QString::number(w);
    editor.tools.sli1 = 0;
    const int entry = picture.height() > picture.width() ? 2 : picture.height() == picture.width() ? 0 : 1;
    editor.output.SelectSizeEntry(SizeListEntries().at(entry));
    refresh();
}

void EditorFiles::wholeRead(const QString& chosen, const QImage& whole, const FileStamp& after) {
    // Only the picture this read was for: it stays the base while the read runs.
    if (canvas.imgPic.reducedFrom != chosen || !canvas.imgPic.readingAside) return;
    if (whole.isNull()) {
        CALL_REQUIRED_HOOK(editor.view.showWorking, false);
        // Damaged past what its markers showed, or changed since: the picture opened before, and
        // what named it, come back, and the file is told as any refused one.
        if (m_beforeOpen) giveBack();
        refresh();
        TellPictureRefused(chosen);
        refresh();
        return;
    }
    // Changed between its first look and its whole read: what was read is shown, but not as the
    // file's own, so that the next open holds it rather than reading it back.
    placeWhole(whole, after == canvas.imgPic.readFrom ? after : FileStamp());
}

void EditorFiles::placeWhole(const QImage& whole, const FileStamp& stamp) {
    CALL_REQUIRED_HOOK(editor.view.showWorking, false);
    m_beforeOpen.reset();
    const QRectF rect = canvas.imgPic.rect;
    const bool visible = canvas.imgPic.visible;
    canvas.imgPic.setPicture(whole);
    canvas.imgPic.rect = rect;
    canvas.imgPic.visible = visible;
    canvas.imgPic.readFrom = stamp;
    refresh();
}

void EditorFiles::giveBack() {
    canvas.imgPic = m_beforeOpen->picture;
    canvas.imgPicStretch = m_beforeOpen->stretch;
    labOpenPath = m_beforeOpen->openPath;
    caption = m_beforeOpen->caption;
    editor.layers.labImgW = m_beforeOpen->imgW;
    editor.layers.labImgH = m_beforeOpen->imgH;
    editor.tools.sli1 = m_beforeOpen->zoom;
    // A picture let go is read back (what it gives back stays until then); one held is back now.
    const bool readBack = readingBack(canvas.imgPic.reducedFrom);
    if (!readBack) m_beforeOpen.reset();
    CALL_REQUIRED_HOOK(editor.view.showWorking, readBack);
}

bool EditorFiles::readingBack(const QString& path) const {
    return m_beforeOpen && m_beforeOpen->letGo && canvas.imgPic.readingAside && canvas.imgPic.reducedFrom == path &&
           canvas.imgPic.readFrom.path == path;
}

void EditorFiles::laidBack(const CanvasPicture& first) {
    if (!readingBack(first.readFrom.path)) return;
    if (!first.readingAside) return placeWhole(first.picture, first.readFrom);
    // Its first look where it stood, until its whole picture is read.
    canvas.imgPic.picture = first.picture;
    refresh();
}

void EditorFiles::backLost(const FileStamp& back) {
    if (!readingBack(back.path)) return;
    // Changed or gone while the other photo was read: nothing is read from what the file is now,
    // and the editor is left as it starts, with no picture.
    canvas.imgPic = CanvasPicture();
    labOpenPath.clear();
    caption = QStringLiteral("图像编辑");
    editor.layers.labImgW = QStringLiteral("W");
    editor.layers.labImgH = QStringLiteral("H");
    editor.tools.sli1 = 0;
    m_beforeOpen.reset();
    CALL_REQUIRED_HOOK(editor.view.showWorking, false);
    refresh();
    MsgBox(QStringLiteral("错误！文件：") + back.path + QStringLiteral(" 已更改或不存在，原来的图片未能重新读取。"),
           vbInformation, QString::fromUtf16(kPictureRefusalTitle));
    refresh();
}

std::optional<QImage> EditorFiles::GrabFrameRegion() {
    if (!editor.layers.baseReading.finish()) return std::nullopt;
    editor.layout.EnlargeWorkArea();
    std::optional<QImage> region = editor.layers.frameRegion();
    editor.layout.RestoreWorkArea();
    return region;
}

void EditorFiles::Save() {
    std::optional<QImage> region = GrabFrameRegion();
    if (!region) return;  // given up: the window is going, nothing is saved
    StdPicture picSaveJPG;
    picSaveJPG.Handle = *std::move(region);

    QString name = prompts::current().saveFile(QStringLiteral("保存图像文件"), QStringLiteral("JPEG (*.jpg)"),
                                               labSavePath);
    if (name.isEmpty()) return;
    if (!name.toLower().endsWith(QLatin1String(".jpg"))) {
        name += QStringLiteral(".jpg");
        if (!ConfirmReplaceCompleted(name, QStringLiteral("保存图像文件"))) return;
    }
    cDIBSection dib;
    dib.CreateFromPicture(picSaveJPG);
    try {
        WriteJpegFile(dib, name, 95);
    } catch (const VbError& e) {
        // Ending silently would let the member close the editor believing the work was saved.
        MsgBox(paths::ErrorBoxText(e), vbInformation, QStringLiteral("错误提示"));
        refresh();
        return;
    }
    editor.text.reopenWatermarkPanel();
    caption = QStringLiteral("图像编辑[") + name + QStringLiteral("]");
    labSavePath = name;
    refresh();
}
