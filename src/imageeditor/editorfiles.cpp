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

void EditorFiles::tooPic_ButtonClick(const QString& key) {
    if (key == QLatin1String("Open"))
        Open();
    else if (key == QLatin1String("Save"))
        Save();
}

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
    // Read aside while the window answers (关闭 at once): the first look shows as soon as it is
    // read, the whole picture when it is; a later Open or the window's closing stops this one.
    editor.layers.baseReading.start([this, chosen](const AsideJob::HandOver& handOver) {
        const CanvasPicture first = OpenEditorPicture(chosen);
        handOver([this, chosen, first] { laidOpened(chosen, first); });
        if (!first.readingAside) return;
        const QImage whole = WholeEditorPicture(chosen);
        handOver([this, chosen, whole] { wholeRead(chosen, whole); });
    });
}

void EditorFiles::laidOpened(const QString& chosen, CanvasPicture opened) {
    const QSize picture = opened.pixelSize();
    if (picture.isEmpty()) {
        CALL_REQUIRED_HOOK(editor.view.showWorking, false);
        // Told by name, as the gate tells it; the picture shown stays.
        TellPictureRefused(chosen);
        refresh();
        return;
    }
    if (!opened.readingAside) CALL_REQUIRED_HOOK(editor.view.showWorking, false);
    m_beforeOpen = BeforeOpen{canvas.imgPic, canvas.imgPicStretch, labOpenPath, caption,
                              editor.layers.labImgW, editor.layers.labImgH, editor.tools.sli1};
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

void EditorFiles::wholeRead(const QString& chosen, const QImage& whole) {
    CALL_REQUIRED_HOOK(editor.view.showWorking, false);
    // Only the picture this read was for: it stays the base while the read runs.
    if (canvas.imgPic.reducedFrom != chosen || !canvas.imgPic.readingAside) return;
    if (whole.isNull()) {
        // Damaged past what its markers showed, or changed since: the picture opened before, and
        // what named it, come back, and the file is told as any refused one.
        if (m_beforeOpen) {
            canvas.imgPic = m_beforeOpen->picture;
            canvas.imgPicStretch = m_beforeOpen->stretch;
            labOpenPath = m_beforeOpen->openPath;
            caption = m_beforeOpen->caption;
            editor.layers.labImgW = m_beforeOpen->imgW;
            editor.layers.labImgH = m_beforeOpen->imgH;
            editor.tools.sli1 = m_beforeOpen->zoom;
        }
        m_beforeOpen.reset();
        refresh();
        TellPictureRefused(chosen);
        refresh();
        return;
    }
    m_beforeOpen.reset();
    const QRectF rect = canvas.imgPic.rect;
    const bool visible = canvas.imgPic.visible;
    canvas.imgPic.setPicture(whole);
    canvas.imgPic.rect = rect;
    canvas.imgPic.visible = visible;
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
