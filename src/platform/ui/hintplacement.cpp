#include "platform/ui/hintplacement.h"

#include "platform/ui/windowgeometry.h"

#include <QVariant>
#include <QWidget>

namespace hintplacement {

namespace {

// The room asked for beyond the box's own height, in steps: a place beside a control often needs
// the band a little higher than the box (its gap, a row's edge).
constexpr int kRoomStep = 8;
constexpr int kRoomMost = 48;
// The property in which a placed box keeps the control it names.
constexpr char kNamedControl[] = "tavolinNamedControl";

bool FreeAndNear(const HintPlace& h) {
    return windowgeometry::PlaceBeside(h.box, h.control, h.keepOff) && LiesNear(h.box, h.control);
}

}  // namespace

bool LiesNear(const QWidget* box, const QWidget* control) {
    return windowgeometry::Gap(windowgeometry::RectInWindow(box), windowgeometry::RectInWindow(control)) <= kNearPixels;
}

const QWidget* NamedControl(const QWidget* box) {
    return box ? qobject_cast<const QWidget*>(box->property(kNamedControl).value<QObject*>()) : nullptr;
}

Placed PlaceHint(const HintPlace& h) {
    if (h.box) h.box->setProperty(kNamedControl, QVariant::fromValue(static_cast<QObject*>(const_cast<QWidget*>(h.control))));
    if (!h.box || !h.control || !h.box->parentWidget()) return Placed::Unplaced;
    // Room made before (for another hint, or a smaller window) goes first.
    if (h.makeRoom) h.makeRoom(0);
    if (FreeAndNear(h)) return Placed::Beside;
    if (h.makeRoom) {
        for (int extra = kRoomStep; extra <= kRoomMost; extra += kRoomStep) {
            h.makeRoom(h.box->height() + extra);
            if (FreeAndNear(h)) return Placed::BesideWithRoom;
        }
        // Room did not bring a free place near: none is kept unless the box would cover a
        // control without it.
        h.makeRoom(0);
        if (windowgeometry::PlaceBeside(h.box, h.control, h.keepOff)) return Placed::Farther;
        h.makeRoom(h.box->height() + kRoomStep);
        if (windowgeometry::PlaceBeside(h.box, h.control, h.keepOff)) return Placed::Farther;
        h.makeRoom(0);
    }
    return windowgeometry::PlaceBeside(h.box, h.control, h.keepOff) ? Placed::Farther : Placed::Covering;
}

}  // namespace hintplacement
