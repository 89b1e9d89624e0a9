#include "shell/qt/bridge_object.h"

namespace kavio::shell {

BridgeObject::BridgeObject(QString label, InvocationRouter router, PacedEventDone pacedDone, QObject* parent)
    : QObject(parent), label_(std::move(label)), router_(std::move(router)), pacedDone_(std::move(pacedDone)) {}

void BridgeObject::pacedEventDone(double deliveryId) {
  // Ids cross the channel as JavaScript numbers; anything else is not one of ours.
  if (deliveryId >= 0 && deliveryId == double(quint64(deliveryId)) && pacedDone_) pacedDone_(label_, quint64(deliveryId));
}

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
