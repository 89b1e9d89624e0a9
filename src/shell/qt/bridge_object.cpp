#include "shell/qt/bridge_object.h"

namespace kavio::shell {

BridgeObject::BridgeObject(QString label, InvocationRouter router, QObject* parent)
    : QObject(parent), label_(std::move(label)), router_(std::move(router)) {}

QString BridgeObject::invoke(const QString& command, const QString& argumentsJson) {
  Json arguments = Json::parse(argumentsJson.toStdString(), nullptr, /*allow_exceptions=*/false);
  Json answer;
  if (arguments.is_discarded()) {
    answer = {{"error", "the arguments of " + command.toStdString() + " are not valid JSON"}};
  } else {
    auto result = router_(label_, command, arguments);
    answer = result ? Json{{"ok", std::move(result.value())}} : Json{{"error", result.error()}};
  }
  return QString::fromStdString(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace kavio::shell
