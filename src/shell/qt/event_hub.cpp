#include "shell/qt/event_hub.h"

#include "shell/qt/bridge_object.h"

namespace kavio::shell {

void EventHub::addWindow(const QString& label, BridgeObject* bridge) { bridges_[label] = bridge; }

void EventHub::listen(const QString& label, const QString& event) {
  std::lock_guard lock(listenersMutex_);
  listeners_[label].insert(event);
}

void EventHub::unlisten(const QString& label, const QString& event) {
  std::lock_guard lock(listenersMutex_);
  listeners_[label].erase(event);
}

void EventHub::forgetListeners(const QString& label) {
  std::lock_guard lock(listenersMutex_);
  listeners_.erase(label);
}

void EventHub::emitToListeners(const QString& event, const QString& payloadJson) {
  std::vector<BridgeObject*> targets;
  {
    std::lock_guard lock(listenersMutex_);
    for (const auto& [label, events] : listeners_) {
      auto bridge = bridges_.find(label);
      if (events.contains(event) && bridge != bridges_.end()) targets.push_back(bridge->second);
    }
  }
  for (BridgeObject* bridge : targets) emit bridge->eventArrived(event, payloadJson);
}

void EventHub::emitTo(const QString& label, const QString& event, const QString& payloadJson) {
  bool listening = false;
  {
    std::lock_guard lock(listenersMutex_);
    auto events = listeners_.find(label);
    listening = events != listeners_.end() && events->second.contains(event);
  }
  if (listening) sendDirect(label, event, payloadJson);
}

void EventHub::sendDirect(const QString& label, const QString& event, const QString& payloadJson) {
  auto bridge = bridges_.find(label);
  if (bridge != bridges_.end()) emit bridge->second->eventArrived(event, payloadJson);
}

bool EventHub::hasListeners(const std::string& event) const {
  const QString name = QString::fromStdString(event);
  std::lock_guard lock(listenersMutex_);
  for (const auto& [label, events] : listeners_) {
    if (events.contains(name)) return true;
  }
  return false;
}

}  // namespace kavio::shell
