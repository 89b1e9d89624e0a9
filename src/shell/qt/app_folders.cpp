/*
 * Builds the app's data and cache folder paths by appending the application id to Qt's writable
 * generic data and cache locations.
 */
#include "shell/qt/app_folders.h"

#include <QStandardPaths>

#include "lib/app_config.h"

namespace kavio::shell {
namespace {

// An empty writable location would give just "/" followed by the id.
QString inLocation(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location) + "/" +
         QString::fromUtf8(config::kApplicationId.data(), qsizetype(config::kApplicationId.size()));
}

}  // namespace

QString appDataFolder() { return inLocation(QStandardPaths::GenericDataLocation); }
QString appCacheFolder() { return inLocation(QStandardPaths::GenericCacheLocation); }

}  // namespace kavio::shell
