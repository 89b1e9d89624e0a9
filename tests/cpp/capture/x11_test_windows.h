#pragma once
// Real X clients for the backend tests: windows with titles, classes and a
// solid background the server paints by itself, so no event loop is needed.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace kavio::capture::testing {

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};

class TestDisplay {
 public:
  TestDisplay() : connection_(xcb_connect(nullptr, nullptr)) {
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  }
  ~TestDisplay() { xcb_disconnect(connection_); }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  bool ok() const { return xcb_connection_has_error(connection_) == 0; }
  xcb_connection_t* connection() const { return connection_; }
  const xcb_screen_t& screen() const { return *screen_; }
  bool windowManager() const {
    return std::string(std::getenv("KAVIO_TEST_WM") ? std::getenv("KAVIO_TEST_WM") : "") == "openbox";
  }

  xcb_atom_t atom(const char* name) const {
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
  }
  // Waits until the server has handled everything sent so far.
  void sync() const { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

 private:
  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
};

struct WindowSetup {
  std::optional<std::string> legacyTitle = std::nullopt;  // WM_NAME, Latin-1 STRING
  std::optional<std::string> title = std::nullopt;        // _NET_WM_NAME, raw bytes (meant as UTF-8)
  std::string instance = "test";
  std::string className = "Test";
  std::uint32_t colour = 0x336699;  // 0xRRGGBB
  std::int16_t x = 40, y = 40;
  std::uint16_t width = 320, height = 200;
  bool overrideRedirect = false;  // unmanaged, e.g. to cover another window
  std::optional<std::string> windowType = std::nullopt;  // an EWMH type atom, e.g. "_NET_WM_WINDOW_TYPE_DOCK"
};

class TestWindow {
 public:
  TestWindow(const TestDisplay& display, const WindowSetup& setup) : display_(display) {
    xcb_connection_t* c = display.connection();
    id_ = xcb_generate_id(c);
    const std::uint32_t values[] = {setup.colour, setup.overrideRedirect ? 1u : 0u};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, display.screen().root, setup.x, setup.y, setup.width, setup.height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, display.screen().root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    if (setup.legacyTitle) setProperty(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, *setup.legacyTitle);
    if (setup.title) setProperty(display.atom("_NET_WM_NAME"), display.atom("UTF8_STRING"), *setup.title);
    setProperty(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, setup.instance + '\0' + setup.className + '\0');
    if (setup.windowType) {
      const xcb_atom_t type = display.atom(setup.windowType->c_str());
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, display.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    // User-given position and size, so a window manager keeps them.
    const std::uint32_t hints[18] = {1 | 2, std::uint32_t(setup.x), std::uint32_t(setup.y), setup.width, setup.height};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c, id_);
    display.sync();
  }
  ~TestWindow() {
    xcb_destroy_window(display_.connection(), id_);
    display_.sync();
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  std::uint32_t id() const { return id_; }

  // With a window manager, the ICCCM request it acts on; without one, what a
  // manager would do: mark the window iconic and unmap it.
  void iconify() {
    xcb_connection_t* c = display_.connection();
    if (display_.windowManager()) {
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = id_;
      message.type = display_.atom("WM_CHANGE_STATE");
      message.data.data32[0] = 3;  // IconicState
      xcb_send_event(c, 0, display_.screen().root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&message));
    } else {
      const xcb_atom_t wmState = display_.atom("WM_STATE");
      const std::uint32_t state[2] = {3, XCB_NONE};
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, wmState, wmState, 32, 2, state);
      xcb_unmap_window(c, id_);
    }
    display_.sync();
  }

  // Puts the window on top of the others: what a task bar asks of a window
  // manager, or a plain restack without one. Mapping order alone does not
  // decide the stack under a manager that places new windows as it likes.
  void raise() {
    xcb_connection_t* c = display_.connection();
    if (display_.windowManager()) {
      requestActivation();
    } else {
      const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
      xcb_configure_window(c, id_, XCB_CONFIG_WINDOW_STACK_MODE, above);
    }
    display_.sync();
  }

  // Mapping again is the ICCCM way back; a window manager may also want the
  // EWMH activation request a task bar sends, which openbox always honours.
  void restore() {
    xcb_connection_t* c = display_.connection();
    if (display_.windowManager()) {
      requestActivation();
    } else {
      xcb_delete_property(c, id_, display_.atom("WM_STATE"));
    }
    xcb_map_window(c, id_);
    display_.sync();
  }

 private:
  // The EWMH activation request a task bar sends; openbox raises and maps on it.
  void requestActivation() {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id_;
    message.type = display_.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;  // from a pager or task bar
    xcb_send_event(display_.connection(), 0, display_.screen().root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  }

  void setProperty(xcb_atom_t property, xcb_atom_t type, const std::string& bytes) {
    xcb_change_property(display_.connection(), XCB_PROP_MODE_REPLACE, id_, property, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
  }

  const TestDisplay& display_;
  xcb_window_t id_ = XCB_NONE;
};

}  // namespace kavio::capture::testing
