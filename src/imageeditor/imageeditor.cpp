/*
 * Builds each part around its controller and runs start-up in a fixed order. The scale is measured
 * first, because the 600 × 450 pixel frame is converted with it. EditorLoaded stays false until
 * the end, so the size list's handler called during start-up returns at once.
 */
#include "imageeditor/imageeditor.h"

#include "state/loginstate.h"
#include "platform/hookcheck.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

ImageEditorPart::ImageEditorPart(ImageEditorController& owner)
    : editor(owner), canvas(owner.layers.canvas), MeasuredTwipsPerPixel(owner.layers.MeasuredTwipsPerPixel) {}

void ImageEditorPart::refresh() const { CALL_REQUIRED_HOOK(editor.view.refresh); }

void ImageEditorController::Form_Load() {
    using namespace vb;
    output.EditorLoaded = false;
    tools.HasHostedSpace = LoginField(2) != QLatin1String("0");
    REQUIRE_HOOK(view.measureImg500p);
    const double img500p = view.measureImg500p ? view.measureImg500p() : 7500;
    // The measured width divided by 500, rounded half to even. Without the measuring hook 7500 is
    // used, which gives 15.
    const qint16 twipsPerPixel = layers.MeasuredTwipsPerPixel = qint16(RoundHalfEven(img500p / 500));
    layout.navigateAds();
    text.setInitialLooks();
    EditorCanvas& canvas = layers.canvas;
    canvas.height = layout.windowHeight;
    canvas.shaCut.setWidth(600 * twipsPerPixel);
    canvas.shaCut.setHeight(450 * twipsPerPixel);
    canvas.shaCut.moveLeft((canvas.width - canvas.shaCut.width()) / 2);
    canvas.shaCut.moveTop((canvas.height - canvas.shaCut.height()) / 2);
    layers.centreCanvas();
    output.cobSetSizeText = SizeListEntries().at(1);
    output.cobSetSize_Click();  // does nothing yet: the editor is still loading
    output.EditorLoaded = true;
    CALL_REQUIRED_HOOK(view.refresh);
}
