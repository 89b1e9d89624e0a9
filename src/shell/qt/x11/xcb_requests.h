#pragma once
// Small XCB requests the shell's X11 files share. Plain XCB, no Qt; replies
// are owned through the capture backend's XCB handles.
#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>

#include "capture/x11/xcb_handles.h"

namespace kavio::shell::x11 {

using capture::x11::XcbError;
using capture::x11::XcbReply;

inline xcb_window_t rootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// XCB_ATOM_NONE when the server cannot intern it.
inline xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.data());
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace kavio::shell::x11
