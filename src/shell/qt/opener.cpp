/*
 * Hands addresses, folders and files to desktop programs. An address must parse strictly and use
 * one of four schemes, and it is passed on encoded. A folder must be absolute and exist. A file is
 * first shown through the FileManager1 D-Bus service, with its folder opened as the fallback.
 * Every opening goes through xdg-open, started detached with its target as a single argument.
 */
#include "shell/qt/opener.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kavio::shell {
namespace {

Status launchDefaultHandler(const QString& target) {
  // xdg-open picks the user's handler and honours $BROWSER on desktops it does not know.
  if (!QProcess::startDetached(QStringLiteral("xdg-open"), {target})) {
    return fail("could not start xdg-open to open " + target.toStdString());
  }
  return done();
}

}  // namespace

Status openUrlInSystem(const QString& url) {
  // StrictMode rejects malformed input rather than correcting it. The scheme is compared in
  // lowercase, so HTTPS addresses pass as well.
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  if (!parsed.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel")) {
    return fail("only http, https, mailto and tel addresses can be opened: " + url.toStdString());
  }
  // FullyEncoded percent-encodes spaces and other special characters before xdg-open sees the
  // address.
  return launchDefaultHandler(parsed.toString(QUrl::FullyEncoded));
}

Status openFolderInSystem(const QString& path) {
  const QFileInfo info(path);
  if (!info.isAbsolute() || !info.isDir()) return fail("not a folder: " + path.toStdString());
  return launchDefaultHandler(QUrl::fromLocalFile(info.absoluteFilePath()).toString());
}

Status revealFileInSystem(const QString& path) {
  const QFileInfo info(path);
  if (!info.isAbsolute()) return fail("not an absolute path: " + path.toStdString());
  if (!info.exists()) return fail("No such file or directory: " + path.toStdString());
  QDBusInterface fileManager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                             QStringLiteral("org.freedesktop.FileManager1"), QDBusConnection::sessionBus());
  // A missing service and a failed ShowItems call both fall through to opening the folder that
  // holds the file.
  if (fileManager.isValid()) {
    QDBusReply<void> reply = fileManager.call(QStringLiteral("ShowItems"),
                                              QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()}, QString());
    if (reply.isValid()) return done();
  }
  return openFolderInSystem(info.absolutePath());
}

}  // namespace kavio::shell
