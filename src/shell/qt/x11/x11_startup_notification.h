#pragma once
// The X11 side of a launch: the freedesktop startup-notification protocol
// (the launcher's id, e.g. DESKTOP_STARTUP_ID="gnome-shell-1234-host-app-0_TIME5678",
// and the "remove" message that ends the launcher's busy feedback) and the
// EWMH activation request. Plain XCB, no Qt.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

namespace kavio::shell {

// The X server time of the user's action that caused the launch: launchers
// end the id with "_TIME" and that time in decimal. nullopt when absent.
std::optional<xcb_timestamp_t> launchTimestamp(std::string_view startupId);

// "remove: ID=…", the id quoted when it holds a blank, quote or backslash.
std::string startupRemoveMessage(std::string_view startupId);

// Broadcasts `message` to the root window's listeners as the protocol wants
// it: NUL-terminated, in 20-byte client messages, the first of type
// _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO. `sender` is a window of
// the sending client.
void sendStartupMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t sender, std::string_view message);

// Asks the window manager to activate `window` for an application request
// made at `timestamp` (_NET_ACTIVE_WINDOW, source indication 1).
void requestActivation(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_timestamp_t timestamp);

}  // namespace kavio::shell
