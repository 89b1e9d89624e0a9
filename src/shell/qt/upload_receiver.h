#pragma once
// Receives recording bytes from the pages over loopback HTTP and appends them
// to the pending uploads. Qt 6.4 gives custom schemes no request body, and the
// web channel would carry bytes only as base64 JSON; a loopback POST moves
// them at file-copy speed. Only requests that carry the per-run secret (and
// come from the app's own origin) are accepted. Runs on the UI thread, like
// the store it writes to.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>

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
  const std::string& secret() const { return secret_; }

 private:
  void onNewConnection();

  store::PendingUploads& uploads_;
  QString allowedOrigin_;
  std::string secret_;
  QTcpServer server_;
};

}  // namespace kavio::shell
