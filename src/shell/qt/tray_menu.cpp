#include "shell/qt/tray_menu.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace kavio::shell {

TrayMenu::TrayMenu(QIcon icon, ClickHandler onClick, QObject* parent)
    : QObject(parent), icon_(std::move(icon)), onClick_(std::move(onClick)) {}

TrayMenu::~TrayMenu() = default;

Result<Json> TrayMenu::set(const QString& ownerLabel, const CommandArgs& args) {
  auto tooltip = args.string("tooltip");
  if (!tooltip) return std::move(tooltip).takeError();
  auto items = args.value("menu");
  if (!items) return std::move(items).takeError();
  if (!items->is_array()) return args.argumentError("menu", "expected an array of menu items");

  auto menu = std::make_unique<QMenu>();
  for (const Json& item : *items) {
    const std::string kind = item.value("kind", "");
    if (kind == "separator") {
      menu->addSeparator();
      continue;
    }
    if (kind != "item" || !item.contains("id") || !item["id"].is_string() || !item.contains("text") ||
        !item["text"].is_string()) {
      return args.argumentError("menu", "each item needs kind \"item\" with id and text, or kind \"separator\"");
    }
    const QString id = QString::fromStdString(item["id"].get<std::string>());
    QAction* action = menu->addAction(QString::fromStdString(item["text"].get<std::string>()));
    action->setEnabled(item.value("enabled", true));
    connect(action, &QAction::triggered, this, [this, id] { onClick_(ownerLabel_, id); });
  }

  ownerLabel_ = ownerLabel;
  if (!tray_) {
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->show();  // without a tray host this shows nothing; the app runs on
  }
  tray_->setToolTip(QString::fromStdString(*tooltip));
  tray_->setContextMenu(menu.get());
  menu_ = std::move(menu);  // the old menu goes only after the tray stopped using it
  return Json(nullptr);
}

Result<Json> TrayMenu::remove() {
  delete tray_;
  tray_ = nullptr;
  menu_.reset();
  return Json(nullptr);
}

}  // namespace kavio::shell
