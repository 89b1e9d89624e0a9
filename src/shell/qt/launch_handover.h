#pragma once
// A later start of the app hands its launch to the running app over a local
// socket and exits: one line of JSON ({"startupId": "…"}, the launcher's
// startup-notification id, possibly empty) answered by "shown" once the
// running app has brought its main window forward.
//
// The socket sits in the user's runtime folder ($XDG_RUNTIME_DIR, private to
// the user; the temporary folder with user-only access where there is none)
// under a name derived from the user id and the app's data folder, so each
// user session, and each home of the tests, finds its own app.
#include <QObject>
#include <chrono>
#include <functional>
#include <string>

#include "lib/core/result.h"

class QLocalServer;
class QLocalSocket;

namespace kavio::shell {

std::string launchSocketPath(const std::string& dataFolder);

// Client side: plain POSIX, so a start that only hands over never needs the
// application object or the display. Fails when nobody listens or the answer
// does not come within `timeout`.
Status handLaunchOver(const std::string& socketPath, const std::string& startupId, std::chrono::milliseconds timeout);

// Server side, in the running app. UI thread only.
class LaunchServer final : public QObject {
  Q_OBJECT
 public:
  using LaunchHandler = std::function<void(const std::string& startupId)>;
  LaunchServer(LaunchHandler onLaunch, QObject* parent);

  // Only the holder of the instance lock listens: a socket file already there
  // was left by an app that ended without removing it.
  Status listen(const std::string& socketPath);

 private:
  void answer(QLocalSocket* client);

  LaunchHandler onLaunch_;
  QLocalServer* server_;
};

}  // namespace kavio::shell
