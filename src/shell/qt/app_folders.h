#pragma once
// The app's own folders in the user's home, named after the application id:
// the web profile (local storage, IndexedDB) under $XDG_DATA_HOME and its
// cache under $XDG_CACHE_HOME. Usable before the application object exists.
#include <QString>

namespace kavio::shell {

QString appDataFolder();
QString appCacheFolder();

}  // namespace kavio::shell
