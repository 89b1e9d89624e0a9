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

  std::vector<TrayItem> parsed;
  for (const Json& item : *items) {
    const std::string kind = item.value("kind", "");
    if (kind == "separator") {
      parsed.push_back(TrayItem{});
      continue;
    }
    if (kind != "item" || !item.contains("id") || !item["id"].is_string() || !item.contains("text") ||
        !item["text"].is_string()) {
      return args.argumentError("menu", "each item needs kind \"item\" with id and text, or kind \"separator\"");
    }
    parsed.push_back(TrayItem{true, QString::fromStdString(item["id"].get<std::string>()),
                              QString::fromStdString(item["text"].get<std::string>()), item.value("enabled", true)});
  }

  ownerLabel_ = ownerLabel;
  if (!tray_) {
    tray_ = new QSystemTrayIcon(icon_, this);
    tray_->show();  // without a tray host this shows nothing; the app runs on
  }
  tray_->setToolTip(QString::fromStdString(*tooltip));
  // The page sends the menu again whenever a text or a state changes (the
  // recording clock, once a second). Same items in the same order: update the
  // actions in place, so a menu the user has open stays open.
  if (menu_ && sameStructure(parsed)) {
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      if (!parsed[i].isItem) continue;
      actions_[i]->setText(parsed[i].text);
      actions_[i]->setEnabled(parsed[i].enabled);
    }
    items_ = std::move(parsed);
    return Json(nullptr);
  }

  auto menu = std::make_unique<QMenu>();
  std::vector<QAction*> actions;
  for (const TrayItem& item : parsed) {
    if (!item.isItem) {
      actions.push_back(menu->addSeparator());
      continue;
    }
    QAction* action = menu->addAction(item.text);
    action->setEnabled(item.enabled);
    connect(action, &QAction::triggered, this, [this, id = item.id] { onClick_(ownerLabel_, id); });
    actions.push_back(action);
  }
  tray_->setContextMenu(menu.get());
  menu_ = std::move(menu);  // the old menu goes only after the tray stopped using it
  actions_ = std::move(actions);
  items_ = std::move(parsed);
  return Json(nullptr);
}

bool TrayMenu::sameStructure(const std::vector<TrayItem>& items) const {
  if (items.size() != items_.size()) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].isItem != items_[i].isItem || items[i].id != items_[i].id) return false;
  }
  return true;
}

Result<Json> TrayMenu::remove() {
  delete tray_;
  tray_ = nullptr;
  menu_.reset();
  actions_.clear();
  items_.clear();
  return Json(nullptr);
}

}  // namespace kavio::shell
