#pragma once
// The cell editor opened on a cell as the main window's edit command opens it: the full-disk
// tables apply an edit through its window.
#include "celleditor/ui/celleditorwindow.h"
#include "site/sitemodel.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/prefaceeditorwindowlabels.h"

#include <memory>

inline std::shared_ptr<CellEditorWindow> OpenCellEditorOn(qint16 cell) {
    LoadCellRecord(cell);
    EditorKind = 0;
    DialogState = 0;
    RedimPendingPictures();
    frm图片设置Labels::resetLabels();
    frm图片设置Labels::picSetQJVisible = true;
    frm卷首语设置Labels::resetLabels();
    auto editor = std::make_shared<CellEditorWindow>();
    editor->show();
    return editor;
}
