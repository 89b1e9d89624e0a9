/*
 * Owns the export service, which is created with this bridge as its host and is destroyed first
 * when the bridge goes away.
 */
#include "shell/qt/export_bridge.h"

#include "shell/qt/app_scheme.h"

namespace kavio::shell {

ExportBridge::ExportBridge(Shell& shell) : shell_(shell) {
  service_ = std::make_unique<exporter::ExportService>(
      *this, exporter::ExportServiceSettings{appScopeFolders(), std::filesystem::temp_directory_path(), {}});
}

ExportBridge::~ExportBridge() { service_.reset(); }

}  // namespace kavio::shell
