#pragma once
// The webview shell as the rest of the host sees it. One backend per
// platform toolkit (shell/qt/ for now); the portable core never includes it.
//
// The main file of src/shell/: includes src/lib/ only. The backends below it
// (qt/) may include every other host folder.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kavio::shell {

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs `task` on the UI thread. Safe to call from any thread; the only way
  // worker threads reach windows and pages.
  virtual void dispatch(std::function<void()> task) = 0;
  // Delivers an event to every window that listens for it, the sender included. UI thread only.
  virtual void emitEvent(std::string_view event, const nlohmann::json& payload) = 0;
  // The same for a stream of events where only the newest matters (capture
  // frames), with the payload already serialised as JSON text (frames are
  // built without a JSON library). `consumed` runs on the UI thread once
  // every listening page has handed the event to its listeners, or has
  // stopped answering; a sender that waits for it never piles events up in a
  // busy page. UI thread only.
  virtual void emitPacedEventJson(std::string_view event, const std::string& payloadJson,
                                  std::function<void()> consumed) = 0;
  // True when some window listens for `event`. Any thread.
  virtual bool hasListeners(std::string_view event) const = 0;
};

}  // namespace kavio::shell
