#pragma once
// The object each page reaches through the web channel as "kavioHost". One
// per window, so a reply or an event goes to that window's page only.
#include <QObject>
#include <QString>
#include <functional>

#include "lib/core/command_registry.h"
#include "lib/core/result.h"

namespace kavio::shell {

// Answers one invocation from a page, at once or later; knows which window asked.
using InvocationRouter =
    std::function<void(const QString& callerLabel, const QString& command, const Json& args, Reply reply)>;
// Told when this window's page has taken a paced event (see EventHub::emitPaced).
using PacedEventDone = std::function<void(const QString& label, quint64 deliveryId)>;

class BridgeObject : public QObject {
  Q_OBJECT
 public:
  BridgeObject(QString label, InvocationRouter router, PacedEventDone pacedDone, QObject* parent);

  const QString& label() const { return label_; }

  // Returns {"ok": result} or {"error": text}, on which the page's promise
  // settles; or {"pending": id} for an answer that comes later as
  // replyArrived(id, answer).
  Q_INVOKABLE QString invoke(const QString& command, const QString& argumentsJson);
  // The page has handed the paced event `deliveryId` to its listeners.
  Q_INVOKABLE void pacedEventDone(double deliveryId);

 signals:
  void eventArrived(const QString& event, const QString& payloadJson);
  void pacedEventArrived(const QString& event, const QString& payloadJson, double deliveryId);
  void replyArrived(double replyId, const QString& answerJson);

 private:
  QString label_;
  InvocationRouter router_;
  PacedEventDone pacedDone_;
  quint64 lastReplyId_ = 0;
};

}  // namespace kavio::shell
