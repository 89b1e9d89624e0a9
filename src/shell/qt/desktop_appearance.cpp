/*
 * Reports the desktop's colour preference. It first reads the portal setting over the session
 * D-Bus with a short blocking call, then falls back to the GTK_THEME environment variable.
 */
#include "shell/qt/desktop_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace kavio::shell {
namespace {

constexpr int kPortalTimeoutMs = 250;

// The portal answers a variant inside a variant; 1 prefers dark, 2 prefers light.
std::optional<std::string> portalColorScheme() {
  QDBusMessage read = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // The blocking call waits at most 250 ms; a timeout or an error reply falls through to the null
  // result.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(read, QDBus::Block, kPortalTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  QVariant value = reply.arguments().first();
  while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  bool isNumber = false;
  const uint scheme = value.toUInt(&isNumber);
  if (!isNumber) return std::nullopt;
  if (scheme == 1) return "dark";
  if (scheme == 2) return "light";
  // 0 and any other number count as no preference.
  return "no-preference";
}

}  // namespace

std::string desktopColorScheme() {
  if (auto fromPortal = portalColorScheme()) return *fromPortal;
  const QByteArray gtkTheme = qgetenv("GTK_THEME");
  // Only the ":dark" suffix counts; e.g. "Adwaita:dark" is dark and "Adwaita" has no preference.
  if (gtkTheme.endsWith(":dark")) return "dark";
  return "no-preference";
}

}  // namespace kavio::shell
