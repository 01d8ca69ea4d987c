#pragma once
// What the upload frame's files share: the slot table's design measures, the status cell's roles
// and the panels' design tops.
#include "albums/ui/uploadframe.h"

#include <array>
#include <numeric>

class QString;
class QTableWidget;

namespace uploadframeparts {

constexpr int kGridLeft = 120;
constexpr int kHintRoomGap = 4;     // pixels between the start hint and the table, 上传 and the canvas's foot
constexpr std::array<int, 6> kColumnWidths{600, 5700, 2700, 1500, 1200, 1200};
// The status lines of the command column start clear of the slot table's right edge, which the
// column's design overlaps by a few pixels (its buttons cover the edge; a line of text shows it
// through its first character).
constexpr int kStatusLeft = kGridLeft + std::accumulate(kColumnWidths.begin(), kColumnWidths.end(), 0) + 60 + 60;
constexpr int kStatusWidth = uploadframe::kUploadButtonLeft + 2100 - kStatusLeft;

constexpr int kProgressRole = Qt::UserRole;      // SlotProgress
constexpr int kFractionRole = Qt::UserRole + 1;  // of the bar, 0 to 1
constexpr int kRetryRole = Qt::UserRole + 2;     // the slot's button sends it again

// What moves under the slot table: the run's commands beside the table's foot, which stand lower
// while the start hint may come, and what lies under the status line, which comes down with it.
constexpr int kRunCommands = 0;
constexpr int kUnderStatusLine = 1;

constexpr int kMarkWidth = 18;  // the status cell's mark of where the slot stands
constexpr int kStatusGap = 4;   // pixels between the slot table and the line under it

// The design tops (twips, in frmUpload) of the check pass's notice and the run's panel.
constexpr int kCheckPanelTop = 3000;
constexpr int kRunPanelTop = 2700;

// Whether a status shows whole on one line of its cell, beside the mark (the cell's pixel of
// frame on either side left out).
bool FitsStatusCell(const QTableWidget* grid, const QString& status);

}  // namespace uploadframeparts
