#pragma once
// The image editor, without its window, saving its picture under the name the save dialog is
// answered with: the full-disk tables drive its one write.
#include "imageeditor/imageeditor.h"
#include "support/fixtures.h"

#include <QString>

inline void SaveInImageEditor(testsupport::ScriptedPrompts& prompts, const QString& answer) {
    ImageEditorController e;
    e.view.refresh = e.view.focusWidthBox = e.view.focusHeightBox = [] {};
    e.view.focusScrollBar = e.view.focusWatermarkBox = e.view.unload = [] {};
    e.view.measureImg500p = [] { return 500.0 * 15; };
    e.view.navigateAd = [](int, const QString&) {};
    e.view.showWorking = [](bool) {};
    e.layers.canvas.width = 10710;
    e.layers.viewportHeight = 7980;
    e.layout.windowWidth = 15480;
    e.layout.windowHeight = 11190;
    e.Form_Load();
    prompts.answerText(answer);
    e.tooPic_ButtonClick(QStringLiteral("Save"));
}
