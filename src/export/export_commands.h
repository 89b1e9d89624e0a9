#pragma once
// The export commands the Studio page calls:
//   begin_export ()                                              -> {export_id}
//   stage_export_media (exportId, assetId, type, offset, data)    -> null
//       type "image" or "video"; data is a piece of the file in base64
//   start_export (exportId, request)                              -> null, at once
//   cancel_export (exportId)                                      -> null
#include "export/export_service.h"
#include "lib/core/command_registry.h"

namespace kavio::exporter {

// `service` must outlive the registry.
void registerExportCommands(CommandRegistry& registry, ExportService& service);

}  // namespace kavio::exporter
