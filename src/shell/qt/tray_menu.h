#pragma once
// The tray icon and its menu, built from the page's description. Clicks go
// back to the window that set the menu. The icon shows the recording's state;
// the menu opens on a right click and, where the page asks, on a left click.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "lib/core/command_args.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace kavio::shell {

class TrayMenu : public QObject {
  Q_OBJECT
 public:
  using ClickHandler = std::function<void(const QString& ownerLabel, const QString& itemId)>;
  TrayMenu(ClickHandler onClick, QObject* parent);
  ~TrayMenu() override;

  // args: tooltip (string), menu (array of {kind:"item",id,text,enabled} | {kind:"separator"}),
  // look ("idle", "recording" or "paused"), menuOnLeftClick (boolean).
  Result<Json> set(const QString& ownerLabel, const CommandArgs& args);
  Result<Json> remove();

 private:
  struct TrayItem {
    bool isItem = false;  // false: a separator
    QString id;
    QString text;
    bool enabled = true;
  };
  bool sameStructure(const std::vector<TrayItem>& items) const;
  void updateMenu(std::vector<TrayItem> items);
  void onActivated(int reason);

  QString look_;
  bool menuOnLeftClick_ = true;
  ClickHandler onClick_;
  std::unique_ptr<QMenu> menu_;
  std::vector<QAction*> actions_;  // owned by menu_, one per item (separators included)
  std::vector<TrayItem> items_;
  QSystemTrayIcon* tray_ = nullptr;
  QString ownerLabel_;
};

}  // namespace kavio::shell
