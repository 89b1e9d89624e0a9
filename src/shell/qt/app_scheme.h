#pragma once
// The app's own URL scheme: kavio://app/<file> serves the embedded front end,
// kavio://app/local-file/<percent-encoded absolute path> serves a saved
// recording when it lies inside the allowed folders. Same origin for both, so
// the Studio may draw recordings into canvases without tainting them.
//
// The scheme has no access to file: URLs, and the page's Content Security
// Policy (a meta element in index.html) lets it load only from this origin,
// blob: URLs and the upload receiver, whose address this handler writes into
// the policy when it serves the page.
#include <QWebEngineUrlSchemeHandler>

#include "lib/asset_scope.h"

namespace kavio::shell {

inline constexpr char kAppScheme[] = "kavio";
inline constexpr char kAppHost[] = "app";
inline constexpr char kAppOrigin[] = "kavio://app";

// Must run before the QApplication exists.
void registerAppScheme();

// The user's folders the recordings scope is built from (XDG locations).
ScopeFolders appScopeFolders();

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  // `uploadOrigin`: the receiver's origin the page may send to, e.g. "http://127.0.0.1:41234".
  AppSchemeHandler(ScopeFolders scope, QString uploadOrigin, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  void serveAsset(QWebEngineUrlRequestJob* job, const QString& path);
  void serveLocalFile(QWebEngineUrlRequestJob* job, const QString& encodedPath);

  ScopeFolders scope_;
  QByteArray uploadOrigin_;
};

}  // namespace kavio::shell
