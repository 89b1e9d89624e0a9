/*
 * Routes events from the shell to the pages' bridge objects by window label. Listener sets per
 * label are kept under listenersMutex_, while the bridge map and paced deliveries are not. A paced
 * delivery waits until every listening window has reported it done, or until its timeout fires,
 * and then runs its consumed callback once.
 */
#include "shell/qt/event_hub.h"

#include <QTimer>

#include "shell/qt/bridge_object.h"

namespace kavio::shell {

// Adding a window under an existing label replaces its bridge.
void EventHub::addWindow(const QString& label, BridgeObject* bridge) { bridges_[label] = bridge; }

void EventHub::listen(const QString& label, const QString& event) {
  std::lock_guard lock(listenersMutex_);
  // Listening twice to one event leaves a single entry.
  listeners_[label].insert(event);
}

void EventHub::unlisten(const QString& label, const QString& event) {
  std::lock_guard lock(listenersMutex_);
  // Unlisten for an unknown label leaves an empty set for it.
  listeners_[label].erase(event);
}

void EventHub::forgetListeners(const QString& label) {
  {
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(label);
  }
  // The reloaded page will not answer for events sent to its old document.
  std::vector<quint64> answered;
  for (auto& [id, delivery] : paced_) {
    // A delivery is settled here only when this window was the last one it was waiting for.
    if (delivery.waitingFor.erase(label) && delivery.waitingFor.empty()) answered.push_back(id);
  }
  // Settling happens after the loop because settlePaced erases from paced_ and its callback may
  // add to it.
  for (quint64 id : answered) settlePaced(id);
}

std::vector<BridgeObject*> EventHub::listeningBridges(const QString& event) const {
  // The targets are gathered under the lock so the signals can be emitted after it is released.
  std::vector<BridgeObject*> targets;
  std::lock_guard lock(listenersMutex_);
  for (const auto& [label, events] : listeners_) {
    auto bridge = bridges_.find(label);
    if (events.contains(event) && bridge != bridges_.end()) targets.push_back(bridge->second);
  }
  return targets;
}

void EventHub::emitToListeners(const QString& event, const QString& payloadJson) {
  const std::vector<BridgeObject*> targets = listeningBridges(event);
  for (BridgeObject* bridge : targets) emit bridge->eventArrived(event, payloadJson);
}

void EventHub::emitPaced(const QString& event, const QString& payloadJson, std::function<void()> consumed) {
  const std::vector<BridgeObject*> targets = listeningBridges(event);
  if (targets.empty()) {
    // With no listeners the payload is consumed at once, so the producer is never left waiting.
    consumed();
    return;
  }
  const quint64 id = nextDeliveryId_++;
  PacedDelivery& delivery = paced_[id];
  delivery.consumed = std::move(consumed);
  for (BridgeObject* bridge : targets) delivery.waitingFor.insert(bridge->label());
  // The timeout settles the delivery even if a page never answers. The first bridge is the timer's
  // context, so if it is destroyed the timer does not fire.
  QTimer::singleShot(kPacedDeliveryTimeoutMs, bridges_.begin()->second, [this, id] { settlePaced(id); });
  // The id is sent as a double because the page handles it as a JavaScript number.
  for (BridgeObject* bridge : targets) emit bridge->pacedEventArrived(event, payloadJson, double(id));
}

void EventHub::pacedEventDone(const QString& label, quint64 deliveryId) {
  auto delivery = paced_.find(deliveryId);
  if (delivery == paced_.end()) return;  // already settled by its timeout
  // A window that is not in the waiting set leaves it unchanged.
  delivery->second.waitingFor.erase(label);
  if (delivery->second.waitingFor.empty()) settlePaced(deliveryId);
}

void EventHub::settlePaced(quint64 deliveryId) {
  auto delivery = paced_.find(deliveryId);
  if (delivery == paced_.end()) return;
  // The callback is moved out and the entry erased first, so a callback that starts a new delivery
  // sees a consistent paced_.
  auto consumed = std::move(delivery->second.consumed);
  paced_.erase(delivery);
  consumed();  // may start the next delivery, which adds to paced_
}

void EventHub::emitTo(const QString& label, const QString& event, const QString& payloadJson) {
  bool listening = false;
  {
    std::lock_guard lock(listenersMutex_);
    auto events = listeners_.find(label);
    listening = events != listeners_.end() && events->second.contains(event);
  }
  // The event is sent only if that one window listens for it.
  if (listening) sendDirect(label, event, payloadJson);
}

void EventHub::sendDirect(const QString& label, const QString& event, const QString& payloadJson) {
  auto bridge = bridges_.find(label);
  // Unlike emitTo, this skips the listener check and sends to any known window.
  if (bridge != bridges_.end()) emit bridge->second->eventArrived(event, payloadJson);
}

bool EventHub::hasListeners(const std::string& event) const {
  const QString name = QString::fromStdString(event);
  std::lock_guard lock(listenersMutex_);
  for (const auto& [label, events] : listeners_) {
    // It returns at the first window found listening.
    if (events.contains(name)) return true;
  }
  return false;
}

}  // namespace kavio::shell
