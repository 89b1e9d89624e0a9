/*
 * Implements the X11 launch helpers with plain XCB calls. launchTimestamp parses the digits after
 * the last "_TIME" in a startup id, and startupRemoveMessage builds the remove text.
 * sendStartupMessage cuts any text into client messages on the root window, and requestActivation
 * sends one _NET_ACTIVE_WINDOW request. Each sender flushes the connection itself, so callers need
 * no further call for the request to leave.
 */
#include "shell/qt/x11/x11_startup_notification.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "shell/qt/x11/xcb_requests.h"

namespace kavio::shell {
namespace {

using x11::internAtom;

constexpr std::string_view kTimeMarker = "_TIME";
constexpr std::size_t kBytesPerMessage = 20;

}  // namespace

std::optional<xcb_timestamp_t> launchTimestamp(std::string_view startupId) {
  // rfind takes the last marker, so an id that also holds "_TIME" earlier still reads the trailing
  // one.
  const std::size_t marker = startupId.rfind(kTimeMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::string_view digits = startupId.substr(marker + kTimeMarker.size());
  xcb_timestamp_t time = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
  // The whole tail must be decimal digits with a nonzero value. "x_TIME5678" gives 5678, while
  // "x_TIME", "x_TIME56ab" and "x_TIME0" give nullopt, and a value too large for 32 bits fails as
  // out of range.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || time == 0) return std::nullopt;
  return time;
}

std::string startupRemoveMessage(std::string_view startupId) {
  std::string message = "remove: ID=";
  // An id with no blank, quote or backslash goes in bare, as in remove: ID=abc. Otherwise it is
  // quoted with each quote and backslash escaped, so a"b becomes remove: ID="a\"b".
  if (startupId.find_first_of(" \"\\") == std::string_view::npos) return message.append(startupId);
  message += '"';
  for (const char c : startupId) {
    if (c == '"' || c == '\\') message += '\\';
    message += c;
  }
  return message += '"';
}

void sendStartupMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t sender,
                        std::string_view message) {
  const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
  std::string bytes(message);
  bytes += '\0';
  // The NUL is part of the bytes sent. A 25-character message is 26 bytes, sent as two events at
  // offsets 0 and 20, and the second copies 6 bytes; the zeroed event pads the rest.
  for (std::size_t sent = 0; sent < bytes.size(); sent += kBytesPerMessage) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = sender;
    event.type = sent == 0 ? begin : more;
    const std::size_t count = std::min(kBytesPerMessage, bytes.size() - sent);
    std::memcpy(event.data.data8, bytes.data() + sent, count);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
  }
  xcb_flush(connection);
}

void requestActivation(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                       xcb_timestamp_t timestamp) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = internAtom(connection, "_NET_ACTIVE_WINDOW");
  event.data.data32[0] = 1;
  event.data.data32[1] = timestamp;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

}  // namespace kavio::shell
