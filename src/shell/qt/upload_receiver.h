#pragma once
// Receives recording bytes from the pages over loopback HTTP and appends them
// to the pending uploads. Qt 6.4 gives custom schemes no request body, and the
// web channel would carry bytes only as base64 JSON; a loopback POST moves
// them at file-copy speed. Runs on the UI thread, like the store it writes to.
//
// Any local program can connect to a loopback port, so a connection has to
// earn its keep: one from another user is closed at once (the kernel names
// each socket's owner), one that does not send its request head in time or
// without the per-run secret is closed, at most a few connections may wait
// for their head (the oldest goes when more arrive), and a body that stalls
// is dropped. A piece is written only once it has arrived whole, so a broken
// connection leaves nothing half-written and the page can send it again.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <deque>

class QTcpSocket;

namespace kavio::store {
class PendingUploads;
}

namespace kavio::shell {

class UploadReceiver : public QObject {
  Q_OBJECT
 public:
  UploadReceiver(store::PendingUploads& uploads, QString allowedOrigin, QObject* parent);

  // False when no loopback port could be opened; uploads then fail clearly.
  bool listen();
  // "http://127.0.0.1:PORT/uploads/"
  std::string endpointBase() const;
  // "http://127.0.0.1:PORT"
  QString origin() const;
  const std::string& secret() const { return secret_; }

 private:
  void onNewConnection();
  void admitted(QTcpSocket* socket);

  store::PendingUploads& uploads_;
  QString allowedOrigin_;
  std::string secret_;
  QTcpServer server_;
  std::deque<QPointer<QTcpSocket>> awaitingHead_;  // oldest first
};

}  // namespace kavio::shell
