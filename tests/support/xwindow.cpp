/*
 * Reads a Qt top-level window's state straight from the X server over Qt's own xcb connection.
 * ReadXWindowPlace sends its requests inside a server grab so that the answers describe one
 * moment. It then builds an XWindowPlace from the map state, the client rectangle in root
 * coordinates and, when set, the frame extents.
 */
#include "support/xwindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

// xcb hands out its replies allocated with malloc, so Reply releases them with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
    static const char kName[] = "_NET_FRAME_EXTENTS";
    // The 0 means the atom is created if it does not exist yet; the length leaves out the
    // terminating NUL. A failed request yields XCB_ATOM_NONE.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

std::optional<XWindowPlace> ReadXWindowPlace(const QWidget* window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window->windowHandle() || !window->windowHandle()->handle()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(window->windowHandle()->winId());
    // Static, so the atom is looked up on the first call and reused afterwards.
    static const xcb_atom_t extentsAtom = FrameExtentsAtom(c);
    xcb_grab_server(c);
    // Both requests are sent before waiting on either reply.
    const auto attributesAsked = xcb_get_window_attributes(c, id);
    const auto geometryAsked = xcb_get_geometry(c, id);
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryAsked, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(c, attributesAsked, nullptr));
    Reply<xcb_translate_coordinates_reply_t> origin;
    // Translating the window's (0,0) to the root gives the client area's place on the screen; this
    // needs the root, so it is skipped without geometry.
    if (geometry) origin.reset(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    const Reply<xcb_get_property_reply_t> extents(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Released before any early return, so the server is never left grabbed.
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (!geometry || !attributes || !origin) return std::nullopt;
    XWindowPlace place;
    place.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    place.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // The extents are accepted only as four 32-bit values (16 bytes); otherwise extents stays
    // empty.
    if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
        // QMargins takes left, top, right, bottom, so the two middle values are swapped.
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(extents.get()));
        // Left, right, top, bottom.
        place.extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    return place;
}

}  // namespace testsupport
