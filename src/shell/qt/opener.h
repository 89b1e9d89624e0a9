#pragma once
// Hands web addresses, folders and files to the desktop: the system browser,
// the file manager. Never through a shell: programs get their argument as one
// argv entry.
#include <QString>

#include "lib/core/result.h"

namespace kavio::shell {

// Only http, https, mailto and tel addresses are opened.
Status openUrlInSystem(const QString& url);
// Opens an existing local folder with the system's default handler.
Status openFolderInSystem(const QString& path);
// Shows the file selected in the file manager (FileManager1 over D-Bus), or
// opens the folder that holds it when no file manager answers.
Status revealFileInSystem(const QString& path);

}  // namespace kavio::shell
