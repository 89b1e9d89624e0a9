/*
 * Registers the four export commands on a command registry. Each is a lambda that reads and checks
 * its named arguments, calls the ExportService, and turns the resulting Status into a JSON null or
 * an error. Every lambda captures the service by reference. Checks run in order and return at the
 * first bad argument, before the service is called.
 */
#include "export/export_commands.h"

#include <cmath>

namespace kavio::exporter {
namespace {

// Commands that only report success or failure share this helper: an error passes through, and
// success becomes JSON null.
Result<Json> nullOr(const Status& status) {
  if (!status) return fail(status.error());
  return Json(nullptr);
}

}  // namespace

void registerExportCommands(CommandRegistry& registry, ExportService& service) {
  registry.add("begin_export", [&service](const CommandArgs&) -> Result<Json> {
    auto id = service.begin();
    if (!id) return std::move(id).takeError();
    return Json{{"export_id", *id}};
  });

  registry.add("stage_export_media", [&service](const CommandArgs& args) -> Result<Json> {
    auto exportId = args.string("exportId");
    if (!exportId) return std::move(exportId).takeError();
    auto assetId = args.string("assetId");
    if (!assetId) return std::move(assetId).takeError();
    auto type = args.string("type");
    if (!type) return std::move(type).takeError();
    if (*type != "image" && *type != "video") return args.argumentError("type", "expected \"image\" or \"video\"");
    auto offset = args.number("offset");
    if (!offset) return std::move(offset).takeError();
    // The offset arrives as a JSON number, so it must be a non-negative whole value; 1024.5 and −1
    // are both rejected.
    if (*offset < 0 || *offset != std::floor(*offset)) return args.argumentError("offset", "expected a byte position");
    auto data = args.string("data");
    if (!data) return std::move(data).takeError();
    // An empty data string decodes to zero bytes rather than failing.
    auto bytes = decodeBase64(*data);
    if (!bytes) return args.argumentError("data", "not valid base64");
    // The type maps to a flag: "video" gives true and "image" gives false.
    return nullOr(service.stageMedia(*exportId, *assetId, *type == "video", static_cast<std::uint64_t>(*offset), *bytes));
  });

  registry.add("start_export", [&service](const CommandArgs& args) -> Result<Json> {
    auto exportId = args.string("exportId");
    if (!exportId) return std::move(exportId).takeError();
    auto request = args.value("request");
    if (!request) return std::move(request).takeError();
    return nullOr(service.start(*exportId, *request));
  });

  registry.add("cancel_export", [&service](const CommandArgs& args) -> Result<Json> {
    auto exportId = args.string("exportId");
    if (!exportId) return std::move(exportId).takeError();
    return nullOr(service.cancel(*exportId));
  });
}

}  // namespace kavio::exporter
