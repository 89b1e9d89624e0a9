/*
 * Interns the thirteen atom names the X11 backend reads and returns them as one Atoms value. Every
 * InternAtom request is sent before any reply is awaited, so the batch costs one round trip
 * instead of thirteen.
 */
#include "capture/x11/x11_atoms.h"

#include <array>
#include <cstring>
#include <utility>

#include "capture/x11/xcb_handles.h"

namespace kavio::capture::x11 {

Atoms internAtoms(xcb_connection_t* connection) {
  Atoms atoms;
  // Each name is paired with the field it fills. only_if_exists is 0, so the server creates any
  // atom it does not know yet.
  const std::array<std::pair<const char*, xcb_atom_t*>, 13> wanted = {{
      {"_NET_CLIENT_LIST", &atoms.netClientList},
      {"_NET_CLIENT_LIST_STACKING", &atoms.netClientListStacking},
      {"_NET_SUPPORTING_WM_CHECK", &atoms.netSupportingWmCheck},
      {"_NET_WM_NAME", &atoms.netWmName},
      {"_NET_WM_PID", &atoms.netWmPid},
      {"_NET_WM_STATE", &atoms.netWmState},
      {"_NET_WM_STATE_HIDDEN", &atoms.netWmStateHidden},
      {"_NET_WM_WINDOW_TYPE", &atoms.netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DOCK", &atoms.netWmWindowTypeDock},
      {"_NET_WM_WINDOW_TYPE_DESKTOP", &atoms.netWmWindowTypeDesktop},
      {"UTF8_STRING", &atoms.utf8String},
      {"WM_STATE", &atoms.wmState},
      {"COMPOUND_TEXT", &atoms.compoundText},
  }};
  // One cookie per name in the same order, so index i ties each reply to its field.
  std::array<xcb_intern_atom_cookie_t, wanted.size()> cookies{};
  for (std::size_t i = 0; i < wanted.size(); ++i)
    cookies[i] =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(wanted[i].first)), wanted[i].first);
  for (std::size_t i = 0; i < wanted.size(); ++i)
    if (auto reply = waitReply(connection, xcb_intern_atom_reply, cookies[i])) *wanted[i].second = reply->atom;
  return atoms;
}

}  // namespace kavio::capture::x11
