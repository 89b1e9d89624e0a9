#include "shell/qt/upload_receiver.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <span>
#include <unistd.h>

#include "lib/store/pending_uploads.h"
#include "lib/store/posix_file.h"
#include "shell/qt/loopback_peer.h"

namespace kavio::shell {
namespace {

// Checked only while no blank line has been found, against everything read so far, including any
// body bytes that came along.
constexpr qint64 kMaxHeaderBytes = 16 * 1024;
// The page sends 8 MiB pieces; a piece is held in memory until whole.
constexpr qint64 kMaxPieceBytes = 16 * 1024 * 1024;
// The head timeout runs from connection until the head is complete; after that each read restarts
// the timer with the body stall timeout, so a slow but steady body is not cut off.
constexpr int kHeadTimeoutMs = 5'000;
constexpr int kBodyStallTimeoutMs = 20'000;
// At most this many connections may wait without a complete head; the oldest is dropped to make
// room for a new one.
constexpr std::size_t kMaxAwaitingHead = 32;
constexpr char kUploadPathPrefix[] = "/uploads/";

// One HTTP exchange on one connection; the connection closes after the answer.
class UploadExchange : public QObject {
 public:
  // Parented to the socket, so it is destroyed with it; allowedOrigin and secret are held by
  // reference to the receiver's members, which must outlive it.
  UploadExchange(QTcpSocket* socket, store::PendingUploads& uploads, const QString& allowedOrigin,
                 const std::string& secret, std::function<void(QTcpSocket*)> admitted)
      : QObject(socket),
        socket_(socket),
        uploads_(uploads),
        allowedOrigin_(allowedOrigin),
        secret_(secret),
        admitted_(std::move(admitted)) {
    connect(socket_, &QTcpSocket::readyRead, this, &UploadExchange::onReadyRead);
    // Once the peer disconnects, including after answer() closes the connection, the socket
    // deletes itself and takes the exchange with it.
    connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    timer_.setSingleShot(true);
    // A timeout aborts and deletes the socket at whatever stage it is; answer() stops the timer so
    // a written answer is not cut off.
    connect(&timer_, &QTimer::timeout, socket_, [socket = socket_] {
      socket->abort();
      socket->deleteLater();
    });
    timer_.start(kHeadTimeoutMs);
  }

 private:
  void onReadyRead() {
    // After the answer, further data is read and discarded so it does not pile up while the
    // connection closes.
    if (answered_) {
      socket_->readAll();
      return;
    }
    if (!headersDone_) {
      header_ += socket_->readAll();
      // Bytes after the blank line already belong to the body.
      const qsizetype end = header_.indexOf("\r\n\r\n");
      if (end < 0) {
        if (header_.size() > kMaxHeaderBytes) answer(431, "request headers too large");
        return;
      }
      body_ = header_.mid(end + 4);
      header_.truncate(end);
      headersDone_ = true;
      // startRequest answers refusals and preflights itself; only a request that passed every
      // check leaves the list of connections awaiting their head.
      if (!startRequest()) return;
      admitted_(socket_);
    } else {
      body_ += socket_->readAll();
    }
    timer_.start(kBodyStallTimeoutMs);
    // A Content-Length of 0 writes an empty piece at once; extra bytes beyond the length are cut
    // in writePiece.
    if (body_.size() >= expected_) writePiece();
  }

  // Parses the request line and headers; answers preflights and refusals.
  bool startRequest() {
    // Lines are split on LF and trimmed, so CRLF endings leave no stray CR.
    const QList<QByteArray> lines = header_.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // The request line must be exactly method, target and version; a doubled space yields an empty
    // part and fails.
    if (requestLine.size() != 3) return answer(400, "malformed request"), false;
    method_ = requestLine[0];
    target_ = QUrl(QString::fromLatin1(requestLine[1]));
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      // Header names are lower-cased for lookup; a repeated header keeps its last value, and lines
      // with no colon or a leading one are ignored.
      if (colon > 0) headers_.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const QString origin = QString::fromLatin1(headers_.value("origin"));
    // A request without an Origin header passes this check. A refused origin gets no CORS headers,
    // because corsOrigin_ is not yet set.
    if (!origin.isEmpty() && origin != allowedOrigin_) return answer(403, "origin not allowed"), false;
    corsOrigin_ = origin;
    // Preflights are answered with 204 and the CORS headers before the secret is checked.
    if (method_ == "OPTIONS") return answer(204, ""), false;
    if (method_ != "POST") return answer(405, "only POST is accepted"), false;
    if (headers_.value("x-kavio-secret").toStdString() != secret_) return answer(403, "missing or wrong secret"), false;

    const QString path = target_.path();
    if (!path.startsWith(kUploadPathPrefix)) return answer(404, "unknown upload address"), false;
    // The id is the path after "/uploads/"; sizeof counts the terminating NUL, hence the minus
    // one, so "/uploads/abc" gives "abc".
    uploadId_ = path.mid(int(sizeof(kUploadPathPrefix) - 1)).toStdString();
    bool offsetOk = false;
    // "?offset=8388608" gives 8388608; a missing or non-numeric offset fails to parse and gets 400
    // below.
    offset_ = QUrlQuery(target_).queryItemValue("offset").toULongLong(&offsetOk);
    bool lengthOk = false;
    expected_ = headers_.value("content-length").toLongLong(&lengthOk);
    if (!offsetOk) return answer(400, "offset missing"), false;
    if (!lengthOk || expected_ < 0) return answer(411, "content length required"), false;
    // The limit is 16777216 bytes; a Content-Length of 16777217 gets 413.
    if (expected_ > kMaxPieceBytes) return answer(413, "upload pieces are at most 16 MiB"), false;
    return true;
  }

  void writePiece() {
    // Drops any bytes past Content-Length that arrived in the same read.
    body_.truncate(expected_);
    auto appended = uploads_.append(
        uploadId_, offset_, std::span(reinterpret_cast<const std::uint8_t*>(body_.constData()), std::size_t(body_.size())));
    body_.clear();
    if (appended) return answer(204, "");
    // 507 tells the page the disk is full: retrying will not help, but what
    // was written so far can still be saved.
    const int status = store::isOutOfSpace(appended.systemError()) ? 507 : 409;
    answer(status, QString::fromStdString(appended.error()));
  }

  // Marking the exchange answered makes later reads discard their data, and stopping the timer
  // keeps it from aborting the write; disconnectFromHost closes once the written data has gone
  // out.
  void answer(int status, const QString& text) {
    answered_ = true;
    timer_.stop();
    const QByteArray body = text.toUtf8();
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " " + reason(status) + "\r\n";
    if (!corsOrigin_.isEmpty()) {
      response += "Access-Control-Allow-Origin: " + corsOrigin_.toLatin1() + "\r\n";
      response += "Access-Control-Allow-Methods: POST\r\n";
      response += "Access-Control-Allow-Headers: X-Kavio-Secret, Content-Type\r\n";
      response += "Access-Control-Expose-Headers: X-Kavio-Received\r\n";
      response += "Access-Control-Allow-Private-Network: true\r\n";
      response += "Access-Control-Max-Age: 600\r\n";
      response += "Vary: Origin\r\n";
    }
    // How many bytes the upload holds, so a page whose answer got lost can
    // tell whether its piece arrived.
    if (!uploadId_.empty()) response += "X-Kavio-Received: " + QByteArray::number(quint64(uploads_.received(uploadId_))) + "\r\n";
    response += "Content-Type: text/plain; charset=utf-8\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += body;
    socket_->write(response);
    socket_->disconnectFromHost();
  }

  // Reason phrases for the statuses this exchange sends; any other status gets "Error".
  static QByteArray reason(int status) {
    switch (status) {
      case 204: return "No Content";
      case 400: return "Bad Request";
      case 403: return "Forbidden";
      case 404: return "Not Found";
      case 405: return "Method Not Allowed";
      case 409: return "Conflict";
      case 411: return "Length Required";
      case 413: return "Payload Too Large";
      case 431: return "Request Header Fields Too Large";
      case 507: return "Insufficient Storage";
      default: return "Error";
    }
  }

  QTcpSocket* socket_;
  store::PendingUploads& uploads_;
  const QString& allowedOrigin_;
  const std::string& secret_;
  std::function<void(QTcpSocket*)> admitted_;
  QTimer timer_;
  QByteArray header_;
  QByteArray body_;
  bool headersDone_ = false;
  bool answered_ = false;
  QByteArray method_;
  QUrl target_;
  QHash<QByteArray, QByteArray> headers_;
  QString corsOrigin_;
  std::string uploadId_;
  std::uint64_t offset_ = 0;
  qint64 expected_ = 0;
};

// Fills 32 bytes as eight 32-bit words from the system generator and hex-encodes them into a
// 64-character secret.
std::string randomSecret() {
  QByteArray bytes(32, Qt::Uninitialized);
  QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                       reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
  return bytes.toHex().toStdString();
}

}  // namespace

UploadReceiver::UploadReceiver(store::PendingUploads& uploads, QString allowedOrigin, QObject* parent)
    : QObject(parent), uploads_(uploads), allowedOrigin_(std::move(allowedOrigin)), secret_(randomSecret()) {
  connect(&server_, &QTcpServer::newConnection, this, &UploadReceiver::onNewConnection);
}

// Port 0 lets the system choose a free port; origin() reads that port, so it is meaningful only
// after listen succeeds.
bool UploadReceiver::listen() { return server_.listen(QHostAddress::LocalHost, 0); }

std::string UploadReceiver::endpointBase() const { return origin().toStdString() + kUploadPathPrefix; }

QString UploadReceiver::origin() const { return "http://127.0.0.1:" + QString::number(server_.serverPort()); }

void UploadReceiver::onNewConnection() {
  // Takes every pending connection in one signal.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // Only our own pages (our user's browser processes) may talk to us.
    const auto owner = loopbackPeerUid(socket->peerAddress(), socket->peerPort(), socket->localAddress(),
                                       socket->localPort());
    // When the peer's owner cannot be found, the connection is kept; only a known other user is
    // refused.
    if (owner && *owner != ::geteuid()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Deleted sockets leave null QPointers; pruning them first makes the limit count only live
    // connections.
    std::erase_if(awaitingHead_, [](const QPointer<QTcpSocket>& waiting) { return waiting.isNull(); });
    if (awaitingHead_.size() >= kMaxAwaitingHead) {
      // The oldest has had the longest to send its head; the page's own
      // connections send theirs at once.
      if (QTcpSocket* oldest = awaitingHead_.front()) {
        oldest->abort();
        oldest->deleteLater();
      }
      awaitingHead_.pop_front();
    }
    awaitingHead_.emplace_back(socket);
    // The exchange is not stored here: as the socket's child it goes when the socket is deleted.
    new UploadExchange(socket, uploads_, allowedOrigin_, secret_, [this](QTcpSocket* done) { admitted(done); });
  }
}

void UploadReceiver::admitted(QTcpSocket* socket) {
  // Once the head has passed every check, the socket leaves the waiting list, and only the body
  // stall timeout limits it from then on.
  std::erase_if(awaitingHead_, [socket](const QPointer<QTcpSocket>& waiting) { return waiting == socket; });
}

}  // namespace kavio::shell
