/*
 * Looks up the window type atoms by name and writes them as one ordered list on the native window;
 * without MAILTRAINER_HAVE_XCB the function is empty.
 */
#include "window/x11frame.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(MAILTRAINER_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    // Blocks for a server round trip; the 0 makes the server create an unknown name instead of
    // answering none.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    // A failed request yields a null reply, which becomes XCB_ATOM_NONE.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

void DeclareToolWindowType(QWidget &window)
{
    // The offscreen platform answers for X11 too, without a connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection =
        x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The first type a manager knows wins; utility for those that treat toolbars oddly.
    const std::vector<xcb_atom_t> types = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                           Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
    // Format 32 means the length counts atoms, here 2, not bytes; replace mode discards any
    // earlier list.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, static_cast<uint32_t>(types.size()), types.data());
    // The change request sits in xcb's output buffer until flushed.
    xcb_flush(connection);
}

#else

void DeclareToolWindowType(QWidget &) {}

#endif
