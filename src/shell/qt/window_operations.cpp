#include "shell/qt/window_operations.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>

#include "shell/qt/native_position.h"
#include "shell/qt/web_window.h"

namespace kavio::shell {
namespace {

Json point(QPoint p, double scale) {
  return {{"x", std::lround(p.x() * scale)}, {"y", std::lround(p.y() * scale)}};
}
Json size(QSize s, double scale) {
  return {{"width", std::lround(s.width() * scale)}, {"height", std::lround(s.height() * scale)}};
}

double scaleOf(const WebWindow& window) { return window.devicePixelRatioF(); }

// Where the window's content sits on the screen: the windowing system's answer
// while the window is shown, else where it will appear.
QPoint innerPositionOf(const WebWindow& window) {
  return nativeScreenPosition(window).value_or(window.geometry().topLeft());
}

// Undecorated windows have no frame of their own; what Qt reports as their
// frame under a reparenting manager is the manager's (empty) one.
bool hasFrame(const WebWindow& window) { return window.config().decorations; }

QPoint outerPositionOf(const WebWindow& window) {
  if (!hasFrame(window)) return innerPositionOf(window);
  const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
  return innerPositionOf(window) - frameOffset;
}

QSize outerSizeOf(const WebWindow& window) {
  return hasFrame(window) ? window.frameGeometry().size() : window.size();
}

QScreen* screenOf(const WebWindow& window) {
  QScreen* screen = window.screen();
  return screen ? screen : QGuiApplication::primaryScreen();
}

Json monitorJson(QScreen* screen) {
  if (!screen) return Json(nullptr);
  const double scale = screen->devicePixelRatio();
  return {{"name", screen->name().toStdString()},
          {"position", point(screen->geometry().topLeft(), scale)},
          {"size", size(screen->geometry().size(), scale)},
          {"workArea",
           {{"position", point(screen->availableGeometry().topLeft(), scale)},
            {"size", size(screen->availableGeometry().size(), scale)}}},
          {"scaleFactor", scale}};
}

// Changing window flags re-creates the native window, which hides it.
void setFlagKeepingVisibility(WebWindow& window, Qt::WindowType flag, bool on) {
  const bool visible = window.isVisible();
  window.setWindowFlag(flag, on);
  if (visible) window.show();
}

bool isOffEveryScreen(const QRect& area) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().intersects(area)) return false;
  }
  return true;
}

// Window managers keep managed windows at least partly on screen, so a window
// parked far outside every screen (the main window during a recording, whose
// page must keep running) would still show a corner. Off every screen the
// window bypasses the manager; back on a screen it is managed again. Changing
// the flag re-creates the native window, which hides it.
void moveWindow(WebWindow& window, QPoint target) {
  // The widget's own size: Qt's frame geometry is unreliable under a reparenting manager.
  const bool offScreen = isOffEveryScreen(QRect(target, window.size()));
  const bool bypassing = window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
  if (offScreen == bypassing) {
    // Qt skips a move to where it believes the window already is; a manager
    // that clamped an earlier move leaves that belief wrong, so nudge first.
    if (window.pos() == target) window.move(target + QPoint(1, 0));
    window.move(target);
    if (bypassing) holdUnmanagedPosition(window, target);
    return;
  }
  const bool visible = window.isVisible();
  window.memory().managedPosition = offScreen ? std::optional<QPoint>(outerPositionOf(window)) : std::nullopt;
  window.setWindowFlag(Qt::X11BypassWindowManagerHint, offScreen);
  window.move(target);
  if (visible) window.show();
  holdUnmanagedPosition(window, offScreen ? std::optional<QPoint>(target) : std::nullopt);
}

bool isParked(const WebWindow& window) { return window.windowFlags().testFlag(Qt::X11BypassWindowManagerHint); }

// Only a managed window can be made full screen: the manager does it. A
// parked one goes back where it was managed last (on its own monitor) first.
void enterFullScreen(WebWindow& window) {
  if (isParked(window)) {
    QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint fallback = primary ? primary->availableGeometry().topLeft() : QPoint(0, 0);
    moveWindow(window, window.memory().managedPosition.value_or(fallback));
  }
  if (!window.isFullScreen()) window.memory().maximisedBeforeFullScreen = window.isMaximized();
  window.showFullScreen();
}

// Back to the state the window had before full screen; a window that is not
// full screen keeps its state (showNormal() would un-maximise it).
void leaveFullScreen(WebWindow& window) {
  if (!window.isFullScreen()) return;
  window.memory().maximisedBeforeFullScreen ? window.showMaximized() : window.showNormal();
}

// Qt resizes a top-level at the position it has cached, which under a
// reparenting manager can be the frame's own (0, 0); the manager then moves
// the window there. Resize at the position the window really has instead.
// Fixed-size windows (the bubble) get their new bounds after the resize, so
// the old bounds never clamp it.
void resizeInPlace(WebWindow& window, QSize target) {
  const bool fixed = !window.config().resizable;
  if (fixed) {
    window.setMinimumSize(1, 1);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  const std::optional<QPoint> onScreen = isParked(window) ? std::nullopt : nativeScreenPosition(window);
  if (onScreen && !hasFrame(window)) {
    window.setGeometry(QRect(*onScreen, target));
  } else {
    window.resize(target);
  }
  if (fixed) window.setFixedSize(target);
}

// How long a window that was just shown gets to reach the screen, and how
// often the host looks. A busy machine's window manager can take well over
// half a second to map a window, and two controls for a moment are better
// than none; but a window that never shows is no reason to keep the other one
// on screen for ever.
constexpr auto kShowSettle = std::chrono::milliseconds(3000);
constexpr auto kShowPoll = std::chrono::milliseconds(4);

// Hides `window` once `shown` is on screen (the window system has mapped it),
// so swapping one floating window for another never leaves a moment where
// neither shows. The waiting happens here, not in the page: a page busy with a
// recording answers each of its own checks late.
// `shown` is watched through a QPointer: at shutdown it may go first.
void hideOnceShown(WebWindow& window, QPointer<WebWindow> shown, std::chrono::steady_clock::time_point deadline,
                   Reply reply) {
  if (!shown || !shown->isVisible() || isOnScreenNow(*shown) || std::chrono::steady_clock::now() >= deadline) {
    window.hide();
    reply(Json(nullptr));
    return;
  }
  QTimer::singleShot(kShowPoll, &window, [&window, shown, deadline, reply = std::move(reply)]() mutable {
    hideOnceShown(window, shown, deadline, std::move(reply));
  });
}

// The page tells a missing window from a failed operation by this opening.
Error missingWindow(const std::string& label, const CommandArgs& args) {
  return fail("no window with label `" + label + "` (asked by `" + args.caller() + "`)");
}

using Operation = Result<Json> (*)(WebWindow&, const CommandArgs&);

const std::map<std::string, Operation>& operations() {
  static const std::map<std::string, Operation> table{
      {"outer_position", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         return point(outerPositionOf(w), scaleOf(w));
       }},
      {"inner_position", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         return point(innerPositionOf(w), scaleOf(w));
       }},
      {"inner_size", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return size(w.size(), scaleOf(w)); }},
      {"outer_size", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         return size(outerSizeOf(w), scaleOf(w));
       }},
      {"scale_factor", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return Json(scaleOf(w)); }},
      {"current_monitor", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return monitorJson(screenOf(w)); }},
      {"is_visible", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return Json(w.isVisible()); }},
      {"is_maximized", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return Json(w.isMaximized()); }},
      {"is_fullscreen", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return Json(w.isFullScreen()); }},
      {"title", [](WebWindow& w, const CommandArgs&) -> Result<Json> { return Json(w.windowTitle().toStdString()); }},
      {"show", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         w.show();
         return Json(nullptr);
       }},
      {"hide", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         w.hide();
         return Json(nullptr);
       }},
      {"toggle_maximize", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         if (!w.config().resizable) return fail("this window cannot be maximised");
         w.isMaximized() ? w.showNormal() : w.showMaximized();
         return Json(nullptr);
       }},
      {"maximize", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         if (!w.config().resizable) return fail("this window cannot be maximised");
         w.showMaximized();
         return Json(nullptr);
       }},
      {"unmaximize", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         if (w.isMaximized()) w.showNormal();
         return Json(nullptr);
       }},
      {"set_size", [](WebWindow& w, const CommandArgs& args) -> Result<Json> {
         auto width = args.number("width");
         if (!width) return std::move(width).takeError();
         auto height = args.number("height");
         if (!height) return std::move(height).takeError();
         auto unit = args.string("unit");
         if (!unit) return std::move(unit).takeError();
         if (*unit != "logical" && *unit != "physical") return args.argumentError("unit", "expected logical or physical");
         if (*width < 1 || *height < 1) return args.argumentError("width", "a window needs at least one pixel each way");
         const double scale = *unit == "physical" ? scaleOf(w) : 1.0;
         resizeInPlace(w, QSize(int(std::lround(*width / scale)), int(std::lround(*height / scale))));
         return Json(nullptr);
       }},
      {"set_position", [](WebWindow& w, const CommandArgs& args) -> Result<Json> {
         auto x = args.number("x");
         if (!x) return std::move(x).takeError();
         auto y = args.number("y");
         if (!y) return std::move(y).takeError();
         const double scale = scaleOf(w);
         moveWindow(w, QPoint(int(std::lround(*x / scale)), int(std::lround(*y / scale))));
         return Json(nullptr);
       }},
      {"set_always_on_top", [](WebWindow& w, const CommandArgs& args) -> Result<Json> {
         auto value = args.boolean("value");
         if (!value) return std::move(value).takeError();
         if (w.testAttribute(Qt::WA_WState_Created) && bool(w.windowFlags() & Qt::WindowStaysOnTopHint) == *value) {
           return Json(nullptr);
         }
         setFlagKeepingVisibility(w, Qt::WindowStaysOnTopHint, *value);
         return Json(nullptr);
       }},
      {"set_focus", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         w.raise();
         w.activateWindow();
         return Json(nullptr);
       }},
      {"set_fullscreen", [](WebWindow& w, const CommandArgs& args) -> Result<Json> {
         auto value = args.boolean("value");
         if (!value) return std::move(value).takeError();
         *value ? enterFullScreen(w) : leaveFullScreen(w);
         return Json(nullptr);
       }},
      // X11 has no window shadow of its own; a compositor draws one or none.
      {"set_shadow", [](WebWindow&, const CommandArgs& args) -> Result<Json> {
         auto value = args.boolean("value");
         if (!value) return std::move(value).takeError();
         return Json(nullptr);
       }},
      {"start_dragging", [](WebWindow& w, const CommandArgs&) -> Result<Json> {
         QWindow* handle = w.windowHandle();
         if (!handle || !handle->startSystemMove()) return fail("the window manager does not support moving this window");
         return Json(nullptr);
       }},
  };
  return table;
}

}  // namespace

void registerWindowOperations(CommandRegistry& registry, const WindowLookup& lookup) {
  for (const auto& [name, operation] : operations()) {
    registry.add(std::string(kWindowCommandPrefix) + name, [lookup, operation](const CommandArgs& args) -> Result<Json> {
      auto label = args.string("label");
      if (!label) return std::move(label).takeError();
      WebWindow* window = lookup(QString::fromStdString(*label));
      if (!window) return missingWindow(*label, args);
      return operation(*window, args);
    });
  }
  // Answered once the other window is on screen, so it is not in the table above.
  registry.addDeferred(std::string(kWindowCommandPrefix) + "hide_once_shown", [lookup](const CommandArgs& args,
                                                                                      Reply reply) {
    auto label = args.string("label");
    if (!label) return reply(std::move(label).takeError());
    auto shownLabel = args.string("shown");
    if (!shownLabel) return reply(std::move(shownLabel).takeError());
    WebWindow* window = lookup(QString::fromStdString(*label));
    if (!window) return reply(missingWindow(*label, args));
    WebWindow* shown = lookup(QString::fromStdString(*shownLabel));
    if (!shown) return reply(args.argumentError("shown", "no window has this label"));
    hideOnceShown(*window, QPointer<WebWindow>(shown), std::chrono::steady_clock::now() + kShowSettle, std::move(reply));
  });
}

}  // namespace kavio::shell
