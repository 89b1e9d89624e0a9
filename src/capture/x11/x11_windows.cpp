/*
 * Lists application windows and reads their minimised state, title, application name and top-level
 * ancestor. When an EWMH manager is confirmed running, its stacking list or client list is used.
 * Otherwise the root's children are walked, following ICCCM WM_STATE into reparenting frames.
 * Lists come out topmost first, with dock and desktop windows dropped. Most reads send all their
 * requests before waiting, so they cost about one round trip.
 */
#include "capture/x11/x11_windows.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "capture/text.h"
#include "capture/x11/xcb_handles.h"

namespace kavio::capture::x11 {
namespace {

constexpr std::uint32_t kIconicState = 3;       // ICCCM WM_STATE
constexpr std::uint32_t kPropertyWords = 4096;  // 16 KB: titles longer than that are cut

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

xcb_get_property_cookie_t requestProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  // delete is 0 and any type is accepted; reading starts at offset 0, and the length counts 32-bit
  // units.
  return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyWords);
}

// Null only when the window itself is gone; an absent property is a reply
// of type XCB_NONE.
PropertyReply readProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  return waitReply(connection, xcb_get_property_reply, requestProperty(connection, window, property));
}

bool present(const PropertyReply& reply) { return reply && reply->type != XCB_NONE; }

std::string_view bytesOf(const PropertyReply& reply) {
  return {static_cast<const char*>(xcb_get_property_value(reply.get())),
          static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

std::vector<std::uint32_t> wordsOf(const PropertyReply& reply) {
  // Only format-32 properties hold word lists. Anything else gives an empty list, which callers
  // treat as absent.
  if (!present(reply) || reply->format != 32) return {};
  const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so it is divided by 4 to count words.
  return {words, words + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<std::string> processName(std::uint32_t pid) {
  // Reads the Linux procfs name of the process. Returns nullopt when the file cannot be read or
  // its first line is empty.
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  if (!comm || !std::getline(comm, name) || name.empty()) return std::nullopt;
  return validUtf8(name);
}

}  // namespace

bool WindowReader::windowManagerRuns() const {
  // A manager that died can leave its lists behind on the root; the check
  // window it names must exist and name itself.
  const auto check = wordsOf(readProperty(connection_, root_, atoms_.netSupportingWmCheck));
  // Exactly one window id is required.
  if (check.size() != 1) return false;
  const auto self = wordsOf(readProperty(connection_, check[0], atoms_.netSupportingWmCheck));
  return self.size() == 1 && self[0] == check[0];
}

Result<std::vector<std::uint32_t>> WindowReader::clients() const {
  auto stacked = stackedClients();
  if (!stacked) return stacked;
  // All type requests first, then the replies: one round trip, since a
  // window capture asks for the list before every frame.
  std::vector<xcb_get_property_cookie_t> typeCookies;
  for (const std::uint32_t window : *stacked)
    typeCookies.push_back(requestProperty(connection_, window, atoms_.netWmWindowType));
  std::vector<std::uint32_t> applications;
  for (std::size_t i = 0; i < stacked->size(); ++i) {
    auto types = waitReply(connection_, xcb_get_property_reply, typeCookies[i]);
    // A window whose type request failed gets an empty type list and is kept.
    if (!isDesktopFurniture(wordsOf(types))) applications.push_back((*stacked)[i]);
  }
  return applications;
}

bool WindowReader::isDesktopFurniture(const std::vector<std::uint32_t>& windowTypes) const {
  return std::any_of(windowTypes.begin(), windowTypes.end(), [this](std::uint32_t type) {
    // The XCB_NONE guard stops a type of XCB_NONE from matching an atom that could not be
    // interned.
    return type != XCB_NONE && (type == atoms_.netWmWindowTypeDock || type == atoms_.netWmWindowTypeDesktop);
  });
}

Result<std::vector<std::uint32_t>> WindowReader::stackedClients() const {
  if (windowManagerRuns()) {
    auto managed = windowManagerClients();
    // A manager that publishes neither list falls back to walking the tree.
    if (managed) return managed;
  }
  return topLevelClients();
}

Result<std::vector<std::uint32_t>> WindowReader::windowManagerClients() const {
  auto stacking = readProperty(connection_, root_, atoms_.netClientListStacking);
  if (present(stacking)) {
    auto windows = wordsOf(stacking);  // bottom to top
    // Reversed so the topmost window comes first.
    return std::vector<std::uint32_t>(windows.rbegin(), windows.rend());
  }
  auto list = readProperty(connection_, root_, atoms_.netClientList);
  // _NET_CLIENT_LIST is returned in the order the manager gives it, without reversing.
  if (present(list)) return wordsOf(list);
  return fail("the window manager publishes no client list");
}

Result<std::vector<std::uint32_t>> WindowReader::topLevelClients() const {
  auto tree = waitReply(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, root_));
  if (!tree) return fail("cannot list the windows: the X server did not answer");
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  // All requests first, then all replies: one round trip for the whole tree.
  std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
  std::vector<xcb_get_property_cookie_t> stateCookies;
  std::vector<xcb_query_tree_cookie_t> treeCookies;
  for (int i = 0; i < count; ++i) {
    attributeCookies.push_back(xcb_get_window_attributes(connection_, children[i]));
    // Asks for at most 2 words of WM_STATE, and only when its type is WM_STATE.
    stateCookies.push_back(xcb_get_property(connection_, 0, children[i], atoms_.wmState, atoms_.wmState, 0, 2));
    treeCookies.push_back(xcb_query_tree(connection_, children[i]));
  }
  std::vector<std::uint32_t> windows;
  for (int i = count - 1; i >= 0; --i) {  // query_tree lists bottom to top
    auto attributes = waitReply(connection_, xcb_get_window_attributes_reply, attributeCookies[i]);
    auto state = waitReply(connection_, xcb_get_property_reply, stateCookies[i]);
    auto subtree = waitReply(connection_, xcb_query_tree_reply, treeCookies[i]);
    // Skips override-redirect windows such as menus and tooltips, and input-only windows.
    if (!attributes || attributes->override_redirect || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) continue;
    // A top-level window that carries WM_STATE is itself the client.
    if (present(state)) {
      windows.push_back(children[i]);
      continue;
    }
    // A reparenting manager without EWMH: the client is inside the frame.
    std::optional<std::uint32_t> client;
    if (subtree) {
      const xcb_window_t* inner = xcb_query_tree_children(subtree.get());
      for (int k = xcb_query_tree_children_length(subtree.get()) - 1; k >= 0 && !client; --k)
        if (present(readProperty(connection_, inner[k], atoms_.wmState))) client = inner[k];
    }
    if (client) {
      windows.push_back(*client);
    } else if (attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
      windows.push_back(children[i]);  // no manager at all: every mapped window is an application's
    }
  }
  return windows;
}

Result<bool> WindowReader::minimised(xcb_window_t window) const {
  const auto netStateCookie = requestProperty(connection_, window, atoms_.netWmState);
  const auto wmStateCookie = requestProperty(connection_, window, atoms_.wmState);
  auto netState = waitReply(connection_, xcb_get_property_reply, netStateCookie);
  auto wmState = waitReply(connection_, xcb_get_property_reply, wmStateCookie);
  // The window counts as gone only when both replies are missing.
  if (!netState && !wmState) return fail("the window no longer exists");
  // An EWMH hidden state is checked first, then ICCCM iconic state. A missing reply simply gives
  // an empty word list.
  for (const std::uint32_t atom : wordsOf(netState))
    if (atom == atoms_.netWmStateHidden) return true;
  const auto state = wordsOf(wmState);
  return !state.empty() && state[0] == kIconicState;
}

Result<std::string> WindowReader::title(xcb_window_t window) const {
  const auto netNameCookie = requestProperty(connection_, window, atoms_.netWmName);
  const auto nameCookie = requestProperty(connection_, window, XCB_ATOM_WM_NAME);
  auto netName = waitReply(connection_, xcb_get_property_reply, netNameCookie);
  auto name = waitReply(connection_, xcb_get_property_reply, nameCookie);
  // _NET_WM_NAME is taken as UTF-8 whenever it holds 8-bit data, whatever its type.
  if (present(netName) && netName->format == 8) return validUtf8(bytesOf(netName));
  if (!present(name) || name->format != 8) return fail("the window has no title");
  if (name->type == atoms_.utf8String) return validUtf8(bytesOf(name));
  // STRING is Latin-1. COMPOUND_TEXT is read the same way: its ASCII part is
  // right, and clients that need more set _NET_WM_NAME anyway.
  return latin1ToUtf8(bytesOf(name));
}

Result<std::string> WindowReader::applicationName(xcb_window_t window) const {
  auto windowClass = readProperty(connection_, window, XCB_ATOM_WM_CLASS);
  if (present(windowClass) && windowClass->format == 8) {
    // "instance\0class\0": the class ("Firefox", "Google-chrome") names the application.
    const std::string_view both = bytesOf(windowClass);
    const std::size_t split = both.find('\0');
    // For "navigator\0Firefox\0" the split is at 9 and className becomes "Firefox". Without any
    // NUL, className is empty and the whole value serves as instance.
    std::string_view className = split == std::string_view::npos ? std::string_view() : both.substr(split + 1);
    if (const std::size_t end = className.find('\0'); end != std::string_view::npos)
      className = className.substr(0, end);
    const std::string_view instance = both.substr(0, split);
    if (!className.empty()) return latin1ToUtf8(className);
    if (!instance.empty()) return latin1ToUtf8(instance);
  }
  const auto pid = wordsOf(readProperty(connection_, window, atoms_.netWmPid));
  // Falls back to the process name from _NET_WM_PID.
  if (!pid.empty())
    if (auto name = processName(pid[0])) return *name;
  return fail("the window names no application");
}

Result<xcb_window_t> WindowReader::topLevelOf(xcb_window_t window) const {
  xcb_window_t current = window;
  for (;;) {
    auto tree = waitReply(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, current));
    if (!tree) return fail("the window no longer exists");
    // Climbs parents until the next one is the root, so it returns the window directly under the
    // root, which may be a manager's frame. Asking for the root itself returns the root.
    if (tree->parent == root_ || tree->parent == XCB_NONE) return current;
    current = tree->parent;
  }
}

}  // namespace kavio::capture::x11
