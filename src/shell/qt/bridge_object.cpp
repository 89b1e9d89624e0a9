#include "shell/qt/bridge_object.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace kavio::shell {
namespace {

QString answerText(const Result<Json>& result) {
  const Json answer = result ? Json{{"ok", result.value()}} : Json{{"error", result.error()}};
  return QString::fromStdString(answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

BridgeObject::BridgeObject(QString label, InvocationRouter router, PacedEventDone pacedDone, QObject* parent)
    : QObject(parent), label_(std::move(label)), router_(std::move(router)), pacedDone_(std::move(pacedDone)) {}

void BridgeObject::pacedEventDone(double deliveryId) {
  // Ids cross the channel as JavaScript numbers; anything else is not one of ours.
  if (deliveryId >= 0 && deliveryId == double(quint64(deliveryId)) && pacedDone_) pacedDone_(label_, quint64(deliveryId));
}

QString BridgeObject::invoke(const QString& command, const QString& argumentsJson) {
  Json arguments = Json::parse(argumentsJson.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (arguments.is_discarded()) {
    return answerText(fail("the arguments of " + command.toStdString() + " are not valid JSON"));
  }
  // An answer given during the call goes back as the call's return value;
  // a later one, as a signal naming this call.
  struct Pending {
    bool returned = false;
    std::optional<QString> answer;
  };
  auto pending = std::make_shared<Pending>();
  const quint64 replyId = ++lastReplyId_;
  QPointer<BridgeObject> self(this);
  router_(label_, command, arguments, [pending, replyId, self](Result<Json> result) {
    if (!pending->returned) {
      pending->answer = answerText(result);
    } else if (self) {
      emit self->replyArrived(double(replyId), answerText(result));
    }
  });
  pending->returned = true;
  if (pending->answer) return *pending->answer;
  return QString::fromStdString(Json{{"pending", replyId}}.dump());
}

}  // namespace kavio::shell
