#pragma once
// The tray icon and its menu, built from the page's description. Clicks go
// back to the window that set the menu.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "lib/core/command_args.h"

class QMenu;
class QSystemTrayIcon;

namespace kavio::shell {

class TrayMenu : public QObject {
  Q_OBJECT
 public:
  using ClickHandler = std::function<void(const QString& ownerLabel, const QString& itemId)>;
  TrayMenu(QIcon icon, ClickHandler onClick, QObject* parent);
  ~TrayMenu() override;

  // args: tooltip (string), menu (array of {kind:"item",id,text,enabled} | {kind:"separator"}).
  Result<Json> set(const QString& ownerLabel, const CommandArgs& args);
  Result<Json> remove();

 private:
  QIcon icon_;
  ClickHandler onClick_;
  std::unique_ptr<QMenu> menu_;
  QSystemTrayIcon* tray_ = nullptr;
  QString ownerLabel_;
};

}  // namespace kavio::shell
