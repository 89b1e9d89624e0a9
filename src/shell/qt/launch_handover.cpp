/*
 * Holds both ends of the launch handover. A later start takes its socket path from
 * launchSocketPath, connects with plain POSIX calls, sends one JSON line and waits until a single
 * deadline for the "shown" line. In the running app, LaunchServer accepts connections on the UI
 * thread and waits until a client has sent a full line. It then parses the line, runs the launch
 * handler, answers and disconnects. A client that stalls, overruns the size limit or sends
 * anything but the expected object is aborted.
 */
#include "shell/qt/launch_handover.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "lib/app_config.h"
#include "lib/store/posix_file.h"

namespace kavio::shell {
namespace {

constexpr char kShownAnswer[] = "shown\n";
// A request is one short line; anything longer is not from the app.
constexpr qint64 kLongestRequest = 4096;
// A client has this long to send its line before the server aborts it.
constexpr int kClientTimeoutMs = 5000;

// Only absolute values count, so an empty or relative XDG_RUNTIME_DIR falls back to TMPDIR, and
// that in turn to /tmp.
std::string runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  const char* temporary = std::getenv("TMPDIR");
  return temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
}

// MSG_NOSIGNAL turns a peer that has hung up into an EPIPE failure rather than a SIGPIPE that ends
// the process; a partial send loops over the rest.
Status sendAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return fail(store::systemErrorText(errno));
    bytes.remove_prefix(std::size_t(sent));
  }
  return done();
}

// Every poll waits only for the time left until the deadline, so a retry after EINTR or a partial
// read never stretches the total wait. The text returned may hold bytes after the newline.
Result<std::string> readLine(int socket, std::chrono::steady_clock::time_point deadline) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return fail("no answer in time");
    pollfd waiting{socket, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return fail(store::systemErrorText(errno));
    // The poll timed out, so the next pass finds no time left and fails.
    if (ready == 0) continue;
    char buffer[64];
    const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(store::systemErrorText(errno));
    // The peer closed before sending a newline.
    if (got == 0) return fail("the connection closed without an answer");
    line.append(buffer, std::size_t(got));
  }
  return line;
}

}  // namespace

std::string launchSocketPath(const std::string& dataFolder) {
  // The uid and the data folder go into the key, so two users, or two data folders, get different
  // socket names.
  const QByteArray key = QByteArray::number(::getuid()) + '\n' + QByteArray::fromStdString(dataFolder);
  // Sixteen hex digits of the digest keep the name short enough for sun_path.
  const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
  return runtimeFolder() + "/" + std::string(config::kPackageName) + "-" + digest.toStdString() + ".socket";
}

Status handLaunchOver(const std::string& socketPath, const std::string& startupId, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The check uses >= because the terminating NUL, copied below, must fit as well.
  if (socketPath.size() >= sizeof address.sun_path) return fail("the socket path is too long: " + socketPath);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const store::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.isOpen()) return fail(store::systemErrorText(errno));
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return fail(socketPath + ": " + store::systemErrorText(errno));
  }
  // dump escapes control characters, so a newline inside the id cannot split the request line.
  const std::string request = nlohmann::json{{"startupId", startupId}}.dump() + "\n";
  if (auto sent = sendAll(socket.get(), request); !sent) return sent;
  auto answer = readLine(socket.get(), deadline);
  if (!answer) return std::move(answer).takeError();
  // The answer must be exactly "shown\n"; extra bytes after the newline also count as a failure.
  if (*answer != kShownAnswer) return fail("unexpected answer from the running app");
  return done();
}

LaunchServer::LaunchServer(LaunchHandler onLaunch, QObject* parent)
    : QObject(parent), onLaunch_(std::move(onLaunch)), server_(new QLocalServer(this)) {
  // Only the current user may connect to the socket file.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
      // Each client deletes itself once it disconnects. The abort timer below uses the client as
      // its context, so the timer is dropped along with the client.
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
      // A client that never finishes its line is dropped.
      QTimer::singleShot(kClientTimeoutMs, client, [client] { client->abort(); });
    }
  });
}

Status LaunchServer::listen(const std::string& socketPath) {
  const QString path = QString::fromStdString(socketPath);
  // Removes a socket file that an ended app left behind, so listen does not fail on the existing
  // path.
  QLocalServer::removeServer(path);
  if (!server_->listen(path)) return fail(socketPath + ": " + server_->errorString().toStdString());
  return done();
}

void LaunchServer::answer(QLocalSocket* client) {
  // readyRead can come with only part of a line. Waiting is fine until more than kLongestRequest
  // bytes pile up with no newline among them.
  if (!client->canReadLine()) {
    if (client->bytesAvailable() > kLongestRequest) client->abort();
    return;
  }
  const QByteArray line = client->readLine(kLongestRequest);
  // With exceptions off, bad JSON parses to a discarded value, which the is_object check rejects.
  const auto request = nlohmann::json::parse(line.toStdString(), nullptr, false);
  if (!request.is_object() || !request.contains("startupId") || !request["startupId"].is_string()) {
    client->abort();
    return;
  }
  // The handler runs synchronously before the answer is written, so "shown" goes out only after
  // the main window was brought forward.
  onLaunch_(request["startupId"].get<std::string>());
  client->write(kShownAnswer);
  // A pending write is flushed before the socket closes.
  client->disconnectFromServer();
}

}  // namespace kavio::shell
