#include "shell/qt/tray_menu.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <map>

#include "shell/qt/app_icon.h"

namespace kavio::shell {

namespace {

const std::map<std::string, IconLook>& iconLooks() {
  static const std::map<std::string, IconLook> looks{
      {"idle", IconLook::idle}, {"recording", IconLook::recording}, {"paused", IconLook::paused}};
  return looks;
}

}  // namespace

TrayMenu::TrayMenu(ClickHandler onClick, QObject* parent) : QObject(parent), onClick_(std::move(onClick)) {}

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

  auto look = args.string("look");
  if (!look) return std::move(look).takeError();
  const auto knownLook = iconLooks().find(*look);
  if (knownLook == iconLooks().end()) return args.argumentError("look", "expected idle, recording or paused");
  auto menuOnLeftClick = args.boolean("menuOnLeftClick");
  if (!menuOnLeftClick) return std::move(menuOnLeftClick).takeError();

  ownerLabel_ = ownerLabel;
  menuOnLeftClick_ = *menuOnLeftClick;
  if (!tray_) {
    tray_ = new QSystemTrayIcon(makeAppIcon(knownLook->second), this);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      onActivated(reason);
    });
    tray_->show();  // without a tray host this shows nothing; the app runs on
  } else if (QString::fromStdString(*look) != look_) {
    tray_->setIcon(makeAppIcon(knownLook->second));
  }
  look_ = QString::fromStdString(*look);
  tray_->setToolTip(QString::fromStdString(*tooltip));
  updateMenu(std::move(parsed));
  return Json(nullptr);
}

void TrayMenu::updateMenu(std::vector<TrayItem> parsed) {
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
    return;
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
}

// The right click opens the context menu by itself; a plain (left) click only
// activates the icon, which opens the same menu where the page wants that.
void TrayMenu::onActivated(int reason) {
  if (reason != QSystemTrayIcon::Trigger || !menuOnLeftClick_ || !menu_ || menu_->isVisible()) return;
  menu_->popup(QCursor::pos());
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
  look_.clear();
  return Json(nullptr);
}

}  // namespace kavio::shell
