// Global hotkeys on X11: a passive key grab on the root window per hotkey,
// repeated for the lock-modifier combinations (Caps Lock, Num Lock) so the
// hotkey works whatever their state. Key presses arrive through Qt's own XCB
// connection as native events.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QStringList>
#include <map>
#include <memory>
#include <tuple>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "shell/qt/global_hotkeys.h"
#include "shell/qt/x11/qt_x11_connection.h"
#include "shell/qt/x11/xcb_requests.h"

namespace kavio::shell {
namespace {

// Frees the key-symbol table with xcb_key_symbols_free when the owning unique_ptr goes, so the
// table made in the constructor is released with the object.
struct KeySymbolsDeleter {
  void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

// A grabbed combination as the X server sees it: modifier mask plus keycode. It is ordered by
// modifiers, then keycode, so it can key byChord_. Two spellings such as "Ctrl+A" and "control+a"
// give equal chords.
struct Chord {
  std::uint16_t modifiers = 0;
  xcb_keycode_t keycode = 0;
  bool operator<(const Chord& other) const {
    return std::tie(modifiers, keycode) < std::tie(other.modifiers, other.keycode);
  }
};

// Each hotkey is grabbed once per entry here, four grabs in all, so a press matches whatever the
// lock state is.
constexpr std::uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these bits are kept when matching a press. The lock bits are masked away, so a press with
// Caps Lock on still finds the chord stored without it.
constexpr std::uint16_t kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// Returns 0 for a key it does not know, which parse reports as unknown. Single letters are
// lower-cased, so "A" and "a" give the same keysym. F1 to F24 map to consecutive keysyms: "f3" is
// upper-cased and gives the F1 keysym plus 2. "F25" or "Fx" fall through to 0.
xcb_keysym_t keysymFor(const QString& key) {
  if (key.size() == 1) {
    const QChar c = key.at(0).toLower();
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return xcb_keysym_t(c.unicode());
  }
  const QString upper = key.toUpper();
  if (upper == "SPACE") return 0x0020;
  if (upper.startsWith('F')) {
    bool ok = false;
    const int number = upper.mid(1).toInt(&ok);
    if (ok && number >= 1 && number <= 24) return xcb_keysym_t(0xffbe + number - 1);  // XK_F1 onwards
  }
  return 0;
}

class X11GlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
 public:
  // With no xcb connection, no filter is installed. registerHotkey then fails with a message,
  // while the unregister calls still succeed.
  explicit X11GlobalHotkeys(PressHandler onPress) : onPress_(std::move(onPress)) {
    connection_ = x11::qtX11Connection();
    if (connection_) {
      root_ = x11::rootWindow(connection_);
      symbols_.reset(xcb_key_symbols_alloc(connection_));
      QCoreApplication::instance()->installNativeEventFilter(this);
    }
  }

  // The grabs are released before the filter is removed. With no connection, unregisterAll finds
  // both maps empty and does nothing.
  ~X11GlobalHotkeys() override {
    unregisterAll();
    if (connection_) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  // Registering the same accelerator again succeeds without a second grab. A different spelling of
  // a chord already held is refused. Each grab is checked synchronously: one failure releases all
  // four combinations and leaves the maps untouched.
  Status registerHotkey(const std::string& accelerator) override {
    if (!connection_) return fail("global hotkeys need an X11 display");
    if (byAccelerator_.contains(accelerator)) return done();
    auto chord = parse(accelerator);
    if (!chord) return std::move(chord).takeError();
    if (byChord_.contains(*chord)) return fail("hotkey " + accelerator + " is already registered");
    for (std::uint16_t locks : kLockCombinations) {
      auto cookie = xcb_grab_key_checked(connection_, 0, root_, chord->modifiers | locks, chord->keycode,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
      x11::XcbError error(xcb_request_check(connection_, cookie));
      if (error) {
        ungrab(*chord);
        return fail("hotkey " + accelerator + " is already taken by another program");
      }
    }
    byAccelerator_[accelerator] = *chord;
    byChord_[*chord] = accelerator;
    return done();
  }

  Status unregisterHotkey(const std::string& accelerator) override {
    auto found = byAccelerator_.find(accelerator);
    if (found == byAccelerator_.end()) return done();
    ungrab(found->second);
    byChord_.erase(found->second);
    byAccelerator_.erase(found);
    return done();
  }

  void unregisterAll() override {
    for (const auto& [accelerator, chord] : byAccelerator_) ungrab(chord);
    byAccelerator_.clear();
    byChord_.clear();
  }

  bool isRegistered(const std::string& accelerator) const override { return byAccelerator_.contains(accelerator); }

  // Returns true only for a key press on the root window that matches a chord, which keeps Qt from
  // handling that event further. Every other event passes through. The high bit of response_type,
  // set on events sent by another client, is masked so those events match too.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (press->event != root_) return false;
    auto found = byChord_.find(Chord{std::uint16_t(press->state & kRelevantModifiers), press->detail});
    if (found == byChord_.end()) return false;
    onPress_(found->second);
    return true;
  }

 private:
  // Every part before the last must be a modifier, and the last part is the key: "Ctrl+Shift+F5"
  // gives control|shift with F5's keycode. Empty parts are skipped, so "Ctrl++A" reads as Ctrl+A
  // and "+" alone is an empty hotkey. Only the first keycode found for the keysym is used.
  Result<Chord> parse(const std::string& accelerator) const {
    const QStringList parts = QString::fromStdString(accelerator).split('+', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return fail("empty hotkey");
    Chord chord;
    for (int i = 0; i < parts.size() - 1; ++i) {
      const QString modifier = parts[i].trimmed().toLower();
      if (modifier == "control" || modifier == "ctrl" || modifier == "commandorcontrol" || modifier == "cmdorctrl") {
        chord.modifiers |= XCB_MOD_MASK_CONTROL;
      } else if (modifier == "shift") {
        chord.modifiers |= XCB_MOD_MASK_SHIFT;
      } else if (modifier == "alt" || modifier == "option") {
        chord.modifiers |= XCB_MOD_MASK_1;
      } else if (modifier == "super" || modifier == "meta" || modifier == "command" || modifier == "cmd") {
        chord.modifiers |= XCB_MOD_MASK_4;
      } else {
        return fail("unknown modifier `" + parts[i].toStdString() + "` in hotkey " + accelerator);
      }
    }
    const xcb_keysym_t keysym = keysymFor(parts.last().trimmed());
    if (keysym == 0) return fail("unknown key `" + parts.last().toStdString() + "` in hotkey " + accelerator);
    x11::XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols_.get(), keysym));
    if (!codes || codes.get()[0] == XCB_NO_SYMBOL) return fail("no key on this keyboard for hotkey " + accelerator);
    chord.keycode = codes.get()[0];
    return chord;
  }

  // Ungrab results are not checked. The flush sends the requests at once rather than at Qt's next
  // flush.
  void ungrab(const Chord& chord) {
    for (std::uint16_t locks : kLockCombinations) {
      xcb_ungrab_key(connection_, chord.keycode, root_, chord.modifiers | locks);
    }
    xcb_flush(connection_);
  }

  PressHandler onPress_;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  KeySymbols symbols_;
  std::map<std::string, Chord> byAccelerator_;
  std::map<Chord, std::string> byChord_;
};

}  // namespace

// Always returns the X11 implementation. Without an X11 display it only reports errors when a
// hotkey is registered.
std::unique_ptr<GlobalHotkeys> makeGlobalHotkeys(GlobalHotkeys::PressHandler onPress) {
  return std::make_unique<X11GlobalHotkeys>(std::move(onPress));
}

}  // namespace kavio::shell
