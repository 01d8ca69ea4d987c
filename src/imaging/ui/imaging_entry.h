#pragma once
// How other windows open the image library's dialogs.
class QWidget;
struct PreparedPicture;
struct UploadPictureRequest;

// frm水印设置, the member's watermark and border settings, shown modally; nothing is read back.
void OpenWatermarkSettings(QWidget* parent);
// frm图像剪裁, the crop dialog of the CropTargetMode the opener set, shown modally; its result is
// in the output file, CellRecord, PendingPictures and CropTargetMode.
void OpenCropDialog(QWidget* parent);

// frm图像压缩, shown modally: prepares the picture of the request (UploadPictureRequestFor,
// imaging/picturepreparation.h) as the member's temp.jpg: whether it was written, and why not.
PreparedPicture PrepareUploadPicture(const UploadPictureRequest& request, QWidget* parent);
