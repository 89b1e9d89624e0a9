/*
 * Tests the X11 startup-notification helpers. The first two tests are table cases:
 * `launchTimestamp` pulls the launch time out of a startup id, and `startupRemoveMessage` builds
 * the "remove" message for an id. The `LaunchMessages` fixture needs a live X server and opens two
 * connections to it. The listener watches the root window, and the sender owns a small window;
 * `sendStartupMessage` and `requestActivation` are checked by reading the client messages the
 * listener receives. `nextClientMessage` skips every other kind of event until a client message
 * arrives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/qt/x11/x11_startup_notification.h"

namespace kavio::shell {
namespace {

// The last `_TIME` marker wins, so "a_TIME1_TIME42" gives 42. The largest 32-bit value,
// 4294967295, is accepted. Missing digits, a trailing non-digit, a sign, zero and 4294967296 (one
// past the 32-bit limit) all give no time.
TEST(LaunchTimestamp, IsTheNumberAfterTheLastTimeMarker) {
  struct Case {
    const char* id;
    std::optional<xcb_timestamp_t> time;
  };
  const std::vector<Case> cases{
      {"gnome-shell-1234-host-kavio-0_TIME5678", 5678},
      {"a_TIME1_TIME42", 42},
      {"kde-launch_TIME4294967295", 4294967295u},
      {"", std::nullopt},
      {"no-time-here", std::nullopt},
      {"id_TIME", std::nullopt},
      {"id_TIME12a", std::nullopt},
      {"id_TIME-5", std::nullopt},
      {"id_TIME0", std::nullopt},
      {"id_TIME4294967296", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(launchTimestamp(c.id), c.time) << c.id;
}

// A plain id is written bare. An id with a space, quote or backslash is put in double quotes, and
// inside the quotes each `"` and `\` gets a backslash in front.
TEST(StartupRemoveMessage, QuotesOnlyIdsThatNeedIt) {
  struct Case {
    const char* id;
    const char* message;
  };
  const std::vector<Case> cases{
      {"kavio-1_TIME9", "remove: ID=kavio-1_TIME9"},
      {"with space", R"(remove: ID="with space")"},
      {R"(say "hi")", R"(remove: ID="say \"hi\"")"},
      {R"(back\slash)", R"(remove: ID="back\\slash")"},
  };
  for (const Case& c : cases) EXPECT_EQ(startupRemoveMessage(c.id), c.message) << c.id;
}

// xcb hands out replies and events as malloc'd memory, which must be released with free, so both
// `Reply` forms use this deleter.
struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

class LaunchMessages : public testing::Test {
 protected:
  void SetUp() override {
    // Two separate connections are needed so the listener receives, as events, the messages the
    // sender's connection sends to the root.
    sender_ = xcb_connect(nullptr, nullptr);
    listener_ = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(sender_), 0) << "needs an X server (DISPLAY)";
    ASSERT_EQ(xcb_connection_has_error(listener_), 0);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(listener_)).data->root;
    // Startup messages go to the root's property-change listeners, the
    // activation request to its substructure listeners (the window manager).
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    // Only one client at a time may select substructure redirect on the root. An error here
    // therefore means a window manager already holds it, and the test is skipped rather than
    // failed.
    const auto selected = xcb_request_check(
        listener_, xcb_change_window_attributes_checked(listener_, root_, XCB_CW_EVENT_MASK, &events));
    if (selected) {
      std::free(selected);
      GTEST_SKIP() << "another client manages this display";
    }
    window_ = xcb_generate_id(sender_);
    // This window is what the startup and activation messages name in their window field.
    xcb_create_window(sender_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(sender_);
  }
  void TearDown() override {
    xcb_disconnect(sender_);
    xcb_disconnect(listener_);
  }

  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(listener_, xcb_intern_atom(listener_, 0, uint16_t(std::string(name).size()), name), nullptr));
    return reply->atom;
  }

  // The next client message the listener gets.
  Reply<xcb_client_message_event_t> nextClientMessage() {
    for (;;) {
      Reply<xcb_generic_event_t> event(xcb_wait_for_event(listener_));
      // A null event means the connection failed or closed, and that is passed on as a null
      // message.
      if (!event) return nullptr;
      // The 0x7f mask clears the high bit that marks events delivered through SendEvent, which
      // these messages all are.
      if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        // Ownership moves from the generic pointer to the client-message pointer; it is the same
        // malloc'd block, still freed by `FreeDeleter`.
        return Reply<xcb_client_message_event_t>(reinterpret_cast<xcb_client_message_event_t*>(event.release()));
      }
    }
  }

  xcb_connection_t* sender_ = nullptr;
  xcb_connection_t* listener_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t window_ = 0;
};

TEST_F(LaunchMessages, ALongMessageArrivesWholeInTwentyBytePieces) {
  // 57 characters and the closing NUL: three pieces.
  const std::string message = startupRemoveMessage("gnome-shell-4242-workstation-kavio-7_TIME12345");
  ASSERT_EQ(message.size(), 57u);
  sendStartupMessage(sender_, root_, window_, message);
  std::string received;
  std::vector<xcb_atom_t> types;
  // Pieces are read until one holds the NUL, each adding its full 20 bytes; the end is then cut at
  // the first NUL.
  while (received.find('\0') == std::string::npos) {
    auto event = nextClientMessage();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->format, 8);
    EXPECT_EQ(event->window, window_);
    types.push_back(event->type);
    received.append(reinterpret_cast<const char*>(event->data.data8), 20);
  }
  EXPECT_EQ(received.substr(0, received.find('\0')), message);
  const xcb_atom_t begin = atom("_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = atom("_NET_STARTUP_INFO");
  // Only the first piece is typed BEGIN and every later piece is a continuation.
  EXPECT_EQ(types, (std::vector<xcb_atom_t>{begin, more, more}));
}

// Exactly 20 characters fill the first piece completely, so the closing NUL needs a second piece
// whose first byte is 0.
TEST_F(LaunchMessages, AMessageOfTwentyBytesTakesASecondPieceForItsEnd) {
  const std::string message = "remove: ID=abcdefghi";
  ASSERT_EQ(message.size(), 20u);
  sendStartupMessage(sender_, root_, window_, message);
  auto first = nextClientMessage();
  auto second = nextClientMessage();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->data.data8), 20), message);
  EXPECT_EQ(second->type, atom("_NET_STARTUP_INFO"));
  EXPECT_EQ(second->data.data8[0], 0);
}

TEST_F(LaunchMessages, TheActivationRequestCarriesTheLaunchTime) {
  requestActivation(sender_, root_, window_, 5678);
  auto event = nextClientMessage();
  ASSERT_TRUE(event);
  EXPECT_EQ(event->type, atom("_NET_ACTIVE_WINDOW"));
  EXPECT_EQ(event->window, window_);
  EXPECT_EQ(event->format, 32);
  EXPECT_EQ(event->data.data32[0], 1u);  // from an application
  EXPECT_EQ(event->data.data32[1], 5678u);
}

}  // namespace
}  // namespace kavio::shell
