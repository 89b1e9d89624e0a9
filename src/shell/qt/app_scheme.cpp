#include "shell/qt/app_scheme.h"

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "assets/embedded_assets.h"
#include "lib/user_dirs.h"

namespace kavio::shell {
namespace {

constexpr char kLocalFilePrefix[] = "/local-file/";
// Stands in index.html's policy for the upload receiver's origin, which is
// known only once the receiver listens.
constexpr char kUploadOriginPlaceholder[] = "kavio-upload-origin";

QByteArray mimeTypeForMedia(const QString& path) {
  const QString lower = path.toLower();
  if (lower.endsWith(".webm")) return "video/webm";
  if (lower.endsWith(".mp4") || lower.endsWith(".m4v")) return "video/mp4";
  if (lower.endsWith(".mkv")) return "video/x-matroska";
  if (lower.endsWith(".png")) return "image/png";
  if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return "image/jpeg";
  return "application/octet-stream";
}

}  // namespace

void registerAppScheme() {
  QWebEngineUrlScheme scheme(kAppScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // Secure: pages get crypto.randomUUID, camera and microphone. Neither
  // LocalAccessAllowed (file: URLs) nor ContentSecurityPolicyIgnored: the
  // pages reach local files only through the scoped route below.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

ScopeFolders appScopeFolders() {
  auto location = [](QStandardPaths::StandardLocation which) {
    return QStandardPaths::writableLocation(which).toStdString();
  };
  const std::string home = location(QStandardPaths::HomeLocation);
  // The videos folder is read the way the default save folder is, so the
  // default always plays.
  return {home, userVideosFolder(home), location(QStandardPaths::DocumentsLocation)};
}

AppSchemeHandler::AppSchemeHandler(ScopeFolders scope, QString uploadOrigin, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), scope_(std::move(scope)), uploadOrigin_(uploadOrigin.toLatin1()) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  if (url.host() != kAppHost || job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString path = url.path(QUrl::FullyEncoded);
  if (path.startsWith(kLocalFilePrefix)) {
    serveLocalFile(job, path.mid(int(std::strlen(kLocalFilePrefix))));
  } else {
    serveAsset(job, url.path());
  }
}

void AppSchemeHandler::serveAsset(QWebEngineUrlRequestJob* job, const QString& path) {
  auto asset = assets::findEmbeddedAsset(path.toStdString());
  if (!asset) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto bytes = assets::decompress(*asset);
  if (!bytes) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  QByteArray body(bytes->data(), qsizetype(bytes->size()));
  if (path == "/index.html") body.replace(kUploadOriginPlaceholder, uploadOrigin_);
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArray(asset->mimeType.data(), qsizetype(asset->mimeType.size())), buffer);
}

void AppSchemeHandler::serveLocalFile(QWebEngineUrlRequestJob* job, const QString& encodedPath) {
  const QString path = QUrl::fromPercentEncoding(encodedPath.toUtf8());
  // The descriptor that passed the scope check is the one served: the name
  // may point somewhere else a moment later.
  auto opened = openInAssetScope(std::filesystem::path(path.toStdString()), scope_);
  if (!opened) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // A seekable QFile lets WebEngine answer Range requests, which the video
  // element needs for seeking.
  auto* file = new QFile(job);
  const int descriptor = opened->get();
  if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // The QFile owns the descriptor now.
  static_cast<void>(opened->release());
  job->reply(mimeTypeForMedia(path), file);
}

}  // namespace kavio::shell
