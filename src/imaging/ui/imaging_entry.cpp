/*
 * Opens each imaging dialog modally on the stack under the given parent; the crop and preparation
 * windows hand back what they held once exec returned.
 */
#include "imaging/ui/imaging_entry.h"

#include "imaging/ui/cropwindow.h"
#include "imaging/ui/picturepreparationwindow.h"
#include "imaging/ui/watermarksettingswindow.h"

void OpenWatermarkSettings(QWidget* parent) {
    frm水印设置 dialog(parent);
    dialog.exec();
}

std::optional<CropCut> OpenCropDialog(const CropSource& source, QWidget* parent) {
    frm图像剪裁 dialog(source, parent);
    dialog.exec();
    return dialog.cut();
}

PreparedPicture PrepareUploadPicture(const UploadPictureRequest& request, QWidget* parent) {
    frm图像压缩 worker(request, parent);
    worker.exec();
    return worker.result();
}
