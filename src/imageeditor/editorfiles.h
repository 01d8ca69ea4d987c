#pragma once
// The image editor's loading and saving: Open lays a picture on the canvas, Save writes the
// frame region as a JPEG file; the caption names the file.
#include "imageeditor/editorcanvas.h"
#include "imageeditor/editorpart.h"

#include "platform/workaside.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace editorfiles {
// For tests: called on the read's own thread before a picked file is decoded (its path; whole:
// the whole read of a JPEG, else its first look or the read of any other kind), which waits until
// it returns, so that what is held while a photo is read can be looked at.
inline std::function<void(const QString& path, bool whole)> beforeDecoding;
}  // namespace editorfiles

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
    // On the read's own thread, after an open that failed once the earlier picture was let go:
    // that picture read again from its file, only as it was when first read.
    void readBack(const FileStamp& back, const AsideJob::HandOver& handOver,
                  const std::function<void(const QString&, bool)>& beforeDecoding);
    // What the reads aside hand over: the file refused at once, or the open begun (the earlier
    // picture let go), the picture laid first, then its whole picture; and the earlier picture
    // read back, or found changed or gone.
    void refused(const QString& chosen, bool abandoned);
    void beginOpen(bool abandoned, bool letEarlierGo);
    void laidOpened(const QString& chosen, CanvasPicture opened);
    void wholeRead(const QString& chosen, const QImage& whole, const FileStamp& after);
    void laidBack(const CanvasPicture& first);
    void backLost(const FileStamp& back);
    // The base picture, read whole from a file stamped as given (or unset), in the place it holds.
    void placeWhole(const QImage& whole, const FileStamp& stamp);
    // What Open changed comes back; a picture that was let go is read back by the open's read.
    void giveBack();
    // Whether the base picture is one let go and not read back yet.
    bool readingBack(const QString& path) const;

    // What Open changed, given back if the read then finds the file refused or damaged. The
    // picture is held as it was, unless it is one read whole from a file still as it was: that one
    // is let go while the next is read (two 100 MP photos held at once would pass 1 GB) and read
    // back only if the open fails.
    struct BeforeOpen {
        CanvasPicture picture;
        bool stretch = false;
        QString openPath, caption, imgW, imgH;
        int zoom = 0;
        bool letGo = false;  // the picture is a copy; its file is read back
    };
    std::optional<BeforeOpen> m_beforeOpen;
};
