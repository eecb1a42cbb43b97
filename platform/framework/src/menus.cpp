// Menu items and the Qt menu bars built from them. Each bar shown starts
// with a menu named after the application that holds the bar's
// application-kind items, then its preferences item, then its quit item;
// those items leave their own menus, unless that would leave a shown menu
// empty (a File menu holding only Quit keeps it). A bar with no such item
// to move has no application menu. Menus are filled when the bar is built
// (so shortcuts work at once) and again each time one is about to show,
// after auto-enable. A hidden menu is not shown, but its items' shortcuts
// stay active on the window.
#include "fw/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "fw/application.h"
#include "ui_internal.h"

namespace fw {

struct MenuItem::Data {
  std::string name, text, shortcut;
  Kind kind = Kind::Ordinary;
  bool autoEnabled = true, enabled = true, checked = false, visible = true;
  Variant tag;
  std::vector<MenuItem> children;
};

struct MenuAccess {
  static MenuItem::Data& D(const MenuItem& item) {
    if (!item.d_) throw NilObjectException("fw: the menu item is nil");
    return *item.d_;
  }
};

namespace {
MenuItem::Data& D(const MenuItem& item) { return MenuAccess::D(item); }
}  // namespace

MenuItem::MenuItem(const std::string& name, const std::string& caption, const std::string& shortcut, Kind kind)
    : d_(std::make_shared<Data>()) {
  d_->name = name;
  d_->text = caption;
  d_->shortcut = shortcut;
  d_->kind = kind;
}

std::string MenuItem::Name() const { return D(*this).name; }
std::string MenuItem::Text() const { return D(*this).text; }
void MenuItem::SetText(const std::string& caption) { D(*this).text = caption; }
std::string MenuItem::Shortcut() const { return D(*this).shortcut; }
void MenuItem::SetShortcut(const std::string& shortcut) { D(*this).shortcut = shortcut; }
MenuItem::Kind MenuItem::ItemKind() const { return D(*this).kind; }
bool MenuItem::AutoEnabled() const { return D(*this).autoEnabled; }
void MenuItem::SetAutoEnabled(bool on) { D(*this).autoEnabled = on; }
bool MenuItem::Enabled() const { return D(*this).enabled; }
void MenuItem::SetEnabled(bool on) { D(*this).enabled = on; }
bool MenuItem::Checked() const { return D(*this).checked; }
void MenuItem::SetChecked(bool on) { D(*this).checked = on; }
bool MenuItem::Visible() const { return D(*this).visible; }
void MenuItem::SetVisible(bool on) { D(*this).visible = on; }
Variant MenuItem::Tag() const { return D(*this).tag; }
void MenuItem::SetTag(const Variant& tag) { D(*this).tag = tag; }

int MenuItem::Count() const { return static_cast<int>(D(*this).children.size()); }

MenuItem MenuItem::Item(int index) const {
  auto& c = D(*this).children;
  if (index < 0 || index >= static_cast<int>(c.size()))
    throw OutOfBoundsException("fw: menu item index " + std::to_string(index) + " out of range");
  return c[index];
}

void MenuItem::Append(const MenuItem& child) {
  D(child);
  D(*this).children.push_back(child);
}

void MenuItem::Insert(int index, const MenuItem& child) {
  D(child);
  auto& c = D(*this).children;
  if (index < 0 || index > static_cast<int>(c.size()))
    throw OutOfBoundsException("fw: menu insert index " + std::to_string(index) + " out of range");
  c.insert(c.begin() + index, child);
}

void MenuItem::Remove(int index) {
  auto& c = D(*this).children;
  if (index < 0 || index >= static_cast<int>(c.size()))
    throw OutOfBoundsException("fw: menu item index " + std::to_string(index) + " out of range");
  c.erase(c.begin() + index);
}

void MenuItem::RemoveAll() { D(*this).children.clear(); }

MenuItem MenuItem::Child(const std::string& name) const {
  for (const MenuItem& c : D(*this).children)
    if (c.d_->name == name) return c;
  return MenuItem();
}

MenuItem MenuItem::FindItem(const std::string& name) const {
  for (const MenuItem& c : D(*this).children) {
    if (c.d_->name == name) return c;
    if (MenuItem found = c.FindItem(name)) return found;
  }
  return MenuItem();
}

namespace detail {

QKeySequence ShortcutSequence(const std::string& shortcut) {
  if (shortcut.empty()) return QKeySequence();
  QString s = Q(shortcut);
  // The framework writes the Command key; here it is Ctrl, and the Control
  // key is Meta (Qt's own mapping on other platforms).
  s.replace("Control+", "Meta+", Qt::CaseInsensitive);
  s.replace("Cmd+", "Ctrl+", Qt::CaseInsensitive);
  s.replace("Command+", "Ctrl+", Qt::CaseInsensitive);
  s.replace("Option+", "Alt+", Qt::CaseInsensitive);
  return QKeySequence(s, QKeySequence::PortableText);
}

QtMenuBar::QtMenuBar(QWidget* parent, Window* owner) : bar_(new QMenuBar(parent)), owner_(owner) {}
QtMenuBar::~QtMenuBar() = default;  // the bar goes with its window's widgets

std::unique_ptr<QtMenuBar> MakeQtMenuBar(QWidget* parent, Window* owner) {
  return std::make_unique<QtMenuBar>(parent, owner);
}

QWidget* QtMenuBarWidget(QtMenuBar& bar) { return bar.bar_; }

namespace {

bool OfApplicationMenuKind(const MenuItem& item) { return item.ItemKind() != MenuItem::Kind::Ordinary; }

// A shown menu whose every shown item is of the application menu's kinds
// would be left empty by the move: it keeps its items where they are.
bool KeepsItsItems(const MenuItem& menu) {
  if (!menu.Visible()) return false;
  bool any = false;
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem c = menu.Item(i);
    if (!c.Visible() || c.IsSeparator()) continue;
    if (!OfApplicationMenuKind(c)) return false;
    any = true;
  }
  return any;
}

// Whether `item`, a child of `menu`, goes to the application menu.
bool MovedToApplicationMenu(const MenuItem& menu, const MenuItem& item) {
  return OfApplicationMenuKind(item) && !KeepsItsItems(menu);
}

// The items of `kind` below `item` that go to the application menu; those
// directly on the bar always do.
void CollectKind(const MenuItem& item, MenuItem::Kind kind, std::vector<MenuItem>& out, bool isBar = true) {
  for (int i = 0; i < item.Count(); ++i) {
    MenuItem c = item.Item(i);
    if (c.ItemKind() == kind && c.Visible() && (isBar || MovedToApplicationMenu(item, c))) out.push_back(c);
    CollectKind(c, kind, out, false);
  }
}

void AddAction(QtMenuBar& bar, QMenu* menu, const MenuItem& item) {
  QAction* action = menu->addAction(Q(item.Text()));
  action->setShortcut(ShortcutSequence(item.Shortcut()));
  action->setEnabled(item.Enabled());
  action->setCheckable(item.Checked());
  action->setChecked(item.Checked());
  action->setObjectName(Q(item.Name()));
  Window* owner = bar.owner_;
  const std::string name = item.Name();
  const MenuItem source = bar.source_;
  QObject::connect(action, &QAction::triggered, action, [owner, name, source, item] {
    // The owner may have closed while its menu was open.
    Window* w = owner && !owner->IsClosed() ? owner : nullptr;
    // A shortcut opens no menu: the bar is prepared here, and an item that
    // the preparation disabled is not run.
    PrepareMenuBarFor(w, source, true);
    if (!item.Enabled()) return;
    Raise([&] { DispatchMenuItem(w, name); });
  });
}

void FillMenu(QtMenuBar& bar, QMenu* menu, const MenuItem& source);

QMenu* AddSubmenu(QtMenuBar& bar, QWidget* parent, const MenuItem& item) {
  QMenu* menu = new QMenu(Q(item.Text()), parent);
  menu->setObjectName(Q(item.Name()));
  FillMenu(bar, menu, item);
  QtMenuBar* b = &bar;
  MenuItem source = item;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [b, menu, source] {
    PrepareMenuBarFor(b->owner_ && !b->owner_->IsClosed() ? b->owner_ : nullptr, b->source_, true);
    FillMenu(*b, menu, source);
  });
  return menu;
}

void FillMenu(QtMenuBar& bar, QMenu* menu, const MenuItem& source) {
  // Submenus are rebuilt with their parent.
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) DeleteWhenIdle(sub);
  }
  menu->clear();
  for (int i = 0; i < source.Count(); ++i) {
    MenuItem item = source.Item(i);
    if (!item.Visible() || MovedToApplicationMenu(source, item)) continue;
    if (item.IsSeparator()) {
      menu->addSeparator()->setObjectName(Q(item.Name()));
    } else if (item.Count() > 0) {
      menu->addMenu(AddSubmenu(bar, menu, item));
    } else {
      AddAction(bar, menu, item);
    }
  }
}

std::vector<MenuItem> ApplicationMenuItems(const MenuItem& source) {
  std::vector<MenuItem> items;
  CollectKind(source, MenuItem::Kind::Application, items);
  CollectKind(source, MenuItem::Kind::Preferences, items);
  CollectKind(source, MenuItem::Kind::Quit, items);
  return items;
}

void FillApplicationMenu(QtMenuBar& bar, QMenu* menu) {
  menu->clear();
  for (const MenuItem& item : ApplicationMenuItems(bar.source_)) AddAction(bar, menu, item);
}

// Puts the leaf actions of a hidden menu on the window, where their
// shortcuts are reached although the menu never shows.
void HoldShortcuts(QWidget* window, QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) {
      HoldShortcuts(window, sub);
    } else if (!a->isSeparator()) {
      a->setEnabled(true);  // whether it runs is decided when it is triggered
      window->addAction(a);
    }
  }
}

void ReleaseShortcuts(QWidget* window, QMenu* menu) {
  for (QAction* a : menu->actions()) {
    if (QMenu* sub = a->menu()) ReleaseShortcuts(window, sub);
    window->removeAction(a);
  }
}

}  // namespace

void RebuildQtMenuBar(QtMenuBar& bar, const MenuItem& source) {
  bar.source_ = source;
  for (QAction* a : bar.bar_->actions()) {
    if (QMenu* m = a->menu()) DeleteWhenIdle(m);
  }
  bar.bar_->clear();
  QWidget* window = bar.bar_->parentWidget();
  for (const QPointer<QWidget>& hidden : bar.hidden_) {
    if (auto* m = qobject_cast<QMenu*>(hidden.data())) {
      if (window) ReleaseShortcuts(window, m);
      DeleteWhenIdle(m);
    }
  }
  bar.hidden_.clear();
  if (source.IsNil()) return;
  if (!ApplicationMenuItems(source).empty()) {
    Application* app = Application::Current();
    QMenu* appMenu = new QMenu(Q(app ? app->Name() : "tavrel"), bar.bar_);
    appMenu->setObjectName("fw.application");
    FillApplicationMenu(bar, appMenu);
    QtMenuBar* b = &bar;
    QObject::connect(appMenu, &QMenu::aboutToShow, appMenu, [b, appMenu] {
      PrepareMenuBarFor(b->owner_ && !b->owner_->IsClosed() ? b->owner_ : nullptr, b->source_, true);
      FillApplicationMenu(*b, appMenu);
    });
    bar.bar_->addMenu(appMenu);
  }
  for (int i = 0; i < source.Count(); ++i) {
    MenuItem menu = source.Item(i);
    if (OfApplicationMenuKind(menu)) continue;
    if (!menu.Visible()) {
      if (!window || menu.Count() == 0) continue;
      auto* held = new QMenu(Q(menu.Text()), bar.bar_);
      held->setObjectName(Q(menu.Name()));
      FillMenu(bar, held, menu);
      HoldShortcuts(window, held);
      bar.hidden_.emplace_back(held);
      continue;
    }
    bar.bar_->addMenu(AddSubmenu(bar, bar.bar_, menu));
  }
}

namespace {

// The leaf item of `menu` (at any depth) whose shortcut is `keys`.
MenuItem ItemWithShortcut(const MenuItem& menu, const QKeySequence& keys) {
  for (int i = 0; i < menu.Count(); ++i) {
    MenuItem c = menu.Item(i);
    if (c.Count() > 0) {
      MenuItem found = ItemWithShortcut(c, keys);
      if (!found.IsNil()) return found;
    } else if (!c.IsSeparator() && !c.Shortcut().empty() &&
               ShortcutSequence(c.Shortcut()).matches(keys) == QKeySequence::ExactMatch) {
      return c;
    }
  }
  return MenuItem();
}

}  // namespace

// A window without a bar of its own (an open pop-up menu, a floating tool
// window) takes its shortcuts from the application's bar, else from the bar
// of the frontmost window that has one, which then also handles the command:
// on a desktop with one menu bar that is the bar the user sees.
bool RunShortcutWithoutBar(Window& window, const QKeyEvent& key) {
  if (ShowsMenuBar(window)) return false;
  Application* app = Application::Current();
  Window* target = &window;
  MenuItem bar = window.MenuBar();
  if (bar.IsNil() && app) bar = app->MenuBar();
  if (bar.IsNil()) {
    for (Window* other : WindowsFrontToBack()) {
      if (other == &window || other->IsClosed() || !other->Visible() || other->MenuBar().IsNil()) continue;
      target = other;
      bar = other->MenuBar();
      break;
    }
  }
  if (bar.IsNil()) return false;
  const MenuItem item = ItemWithShortcut(bar, QKeySequence(key.keyCombination()));
  if (item.IsNil()) return false;
  PrepareMenuBarFor(target, bar, true);
  if (!target->IsClosed() && item.Enabled()) Raise([&] { DispatchMenuItem(target, item.Name()); });
  return true;
}

}  // namespace detail
}  // namespace fw
