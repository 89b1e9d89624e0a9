#pragma once
// Ownership of XCB resources: replies and errors are malloc'ed by libxcb and
// freed through FreeDeleter; connections and server-side pixmaps end with
// their owner.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace kavio::capture::x11 {

struct FreeDeleter {
  void operator()(void* memory) const { std::free(memory); }
};

template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbError = XcbReply<xcb_generic_error_t>;

struct ConnectionDeleter {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

// Waits for the reply to `cookie`; null when the request failed (the error,
// if any, is freed or handed to `error`).
template <class ReplyFn, class Cookie>
auto waitReply(xcb_connection_t* connection, ReplyFn replyFn, Cookie cookie, XcbError* error = nullptr) {
  using Reply = std::remove_pointer_t<std::invoke_result_t<ReplyFn, xcb_connection_t*, Cookie, xcb_generic_error_t**>>;
  xcb_generic_error_t* raw = nullptr;
  XcbReply<Reply> reply(replyFn(connection, cookie, &raw));
  XcbError owned(raw);
  if (error != nullptr) *error = std::move(owned);
  return reply;
}

// A server-side pixmap freed when the owner goes, e.g. a window's named
// Composite pixmap, which would otherwise pin the window's old contents.
class OwnedPixmap {
 public:
  OwnedPixmap(xcb_connection_t* connection, xcb_pixmap_t pixmap) : connection_(connection), pixmap_(pixmap) {}
  ~OwnedPixmap() { xcb_free_pixmap(connection_, pixmap_); }
  OwnedPixmap(const OwnedPixmap&) = delete;
  OwnedPixmap& operator=(const OwnedPixmap&) = delete;
  xcb_pixmap_t id() const { return pixmap_; }

 private:
  xcb_connection_t* connection_;
  xcb_pixmap_t pixmap_;
};

}  // namespace kavio::capture::x11
