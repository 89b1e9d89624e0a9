#pragma once
// Which window listens for which event, and delivery to them. Events from
// pages and from the host go through here; all four cross-window events and
// the capture frames reach every listening window, the sender included.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kavio::shell {

class BridgeObject;

class EventHub {
 public:
  // UI thread only, except hasListeners.
  void addWindow(const QString& label, BridgeObject* bridge);
  void listen(const QString& label, const QString& event);
  void unlisten(const QString& label, const QString& event);
  // A page reloaded: its old listeners are gone.
  void forgetListeners(const QString& label);

  void emitToListeners(const QString& event, const QString& payloadJson);
  // Delivers to every listener and runs `consumed` once each of their pages
  // has taken the event, or after kPacedDeliveryTimeoutMs for a page that
  // stopped answering (reloading, hung). At once when nobody listens.
  void emitPaced(const QString& event, const QString& payloadJson, std::function<void()> consumed);
  void pacedEventDone(const QString& label, quint64 deliveryId);
  void emitTo(const QString& label, const QString& event, const QString& payloadJson);
  // For host-to-window messages the page did not subscribe to (tray clicks, hotkeys).
  void sendDirect(const QString& label, const QString& event, const QString& payloadJson);

  bool hasListeners(const std::string& event) const;

  static constexpr int kPacedDeliveryTimeoutMs = 1000;

 private:
  struct PacedDelivery {
    std::set<QString> waitingFor;
    std::function<void()> consumed;
  };
  void settlePaced(quint64 deliveryId);
  std::vector<BridgeObject*> listeningBridges(const QString& event) const;

  std::map<QString, BridgeObject*> bridges_;
  std::map<quint64, PacedDelivery> paced_;  // UI thread only
  quint64 nextDeliveryId_ = 1;
  mutable std::mutex listenersMutex_;  // guards listeners_: hasListeners is read from capture workers
  std::map<QString, std::set<QString>> listeners_;  // label -> events
};

}  // namespace kavio::shell
