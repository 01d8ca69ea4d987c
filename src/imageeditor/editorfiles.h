#pragma once
// The image editor's loading and saving: Open lays a picture on the canvas, Save writes the
// frame region as a JPEG file; the caption names the file.
#include "imageeditor/editorcanvas.h"
#include "imageeditor/editorpart.h"

#include <QImage>
#include <QString>

#include <optional>

class EditorFiles : public ImageEditorPart {
public:
    explicit EditorFiles(ImageEditorController& owner) : ImageEditorPart(owner) {}

    QString caption = QStringLiteral("图像编辑");
    // Hidden labels, empty at load.
    QString labOpenPath;
    QString labSavePath;
    // The name the file chooser dia1 holds last: Open and both picture choosers share it.
    QString dia1FileName;

    // The toolbar: "Open" and "Save"; any other key does nothing.
    void tooPic_ButtonClick(const QString& key);
    void Open();
    void Save();
    // The frame region with every visible overlay, as the grab gives it; nothing when the wait for
    // the base picture's read was given up.
    std::optional<QImage> GrabFrameRegion();

private:
    // What the read aside hands over: the picture laid first, then its whole picture.
    void laidOpened(const QString& chosen, CanvasPicture opened);
    void wholeRead(const QString& chosen, const QImage& whole);
    // What Open changed, given back if the whole read then finds the file damaged.
    struct BeforeOpen {
        CanvasPicture picture;
        bool stretch = false;
        QString openPath, caption, imgW, imgH;
        int zoom = 0;
    };
    std::optional<BeforeOpen> m_beforeOpen;
};
