#pragma once
// How other windows open the image library's dialogs.
#include "imaging/cropdialog.h"

#include <optional>

class QWidget;
struct PreparedPicture;
struct UploadPictureRequest;

// frm水印设置, the member's watermark and border settings, shown modally; nothing is read back.
void OpenWatermarkSettings(QWidget* parent);
// frm图像剪裁, the crop dialog on the source its opener gives, shown modally: the cut it wrote, or
// nothing when the member closed it or the cut could not be made (the member was told why).
std::optional<CropCut> OpenCropDialog(const CropSource& source, QWidget* parent);

// frm图像压缩, shown modally: prepares the picture of the request (UploadPictureRequestFor,
// imaging/picturepreparation.h) as the member's temp.jpg: whether it was written, and why not.
PreparedPicture PrepareUploadPicture(const UploadPictureRequest& request, QWidget* parent);
