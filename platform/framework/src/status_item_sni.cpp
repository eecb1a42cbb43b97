// The status item as a StatusNotifierItem on the session bus: the item's
// object (/StatusNotifierItem, its properties, Activate and ContextMenu), its
// menu as a com.canonical.dbusmenu object (/MenuBar), and the registration
// with org.kde.StatusNotifierWatcher. Each item has a connection of its own
// (dbus_link.h), so calls reach it on the main thread from the event loop.
#include <QCoreApplication>
#include <QImage>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dbus_link.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/status_item.h"
#include "graphics_internal.h"

namespace fw::detail {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// The most a reply of the menu may take: well within what buses and their
// peers take in one message (libdbus takes 32 MiB by default), and far
// beyond any menu's.
constexpr uint64_t kMostReplyBytes = uint64_t{16} << 20;

struct Pixmap {
  int32_t width = 0, height = 0;
  std::vector<unsigned char> argb;  // ARGB32 in network byte order
};

// The 1× and 2× representations of the named resource picture.
std::vector<Pixmap> PixmapsOf(const std::string& name) {
  std::vector<Pixmap> out;
  if (name.empty()) return out;
  Picture picture;
  try {
    picture = PictureOpenFromApp(name);
  } catch (...) {
    return out;  // a name that is no resource shows no icon
  }
  if (!picture) return out;
  for (const Picture& rep : picture.Representations()) {
    if (rep.ScaleFactor() > 2) continue;
    const QImage image = ImageOf(rep).convertToFormat(QImage::Format_ARGB32);
    Pixmap p;
    p.width = image.width();
    p.height = image.height();
    p.argb.reserve(static_cast<size_t>(p.width) * p.height * 4);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        p.argb.insert(p.argb.end(), {static_cast<unsigned char>(qAlpha(c)), static_cast<unsigned char>(qRed(c)),
                                     static_cast<unsigned char>(qGreen(c)), static_cast<unsigned char>(qBlue(c))});
      }
    out.push_back(std::move(p));
  }
  return out;
}

// libdbus refuses text that is not UTF-8.
const char* Utf8(const std::string& s) { return dbus_validate_utf8(s.c_str(), nullptr) ? s.c_str() : "?"; }

void AppendString(DBusMessageIter* it, const std::string& s) {
  const char* c = Utf8(s);
  dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &c);
}

void AppendPixmaps(DBusMessageIter* it, const std::vector<Pixmap>& pixmaps) {
  DBusMessageIter array;
  dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "(iiay)", &array);
  for (const Pixmap& p : pixmaps) {
    DBusMessageIter st, bytes;
    dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &st);
    dbus_message_iter_append_basic(&st, DBUS_TYPE_INT32, &p.width);
    dbus_message_iter_append_basic(&st, DBUS_TYPE_INT32, &p.height);
    dbus_message_iter_open_container(&st, DBUS_TYPE_ARRAY, "y", &bytes);
    const unsigned char* data = p.argb.data();
    dbus_message_iter_append_fixed_array(&bytes, DBUS_TYPE_BYTE, &data, static_cast<int>(p.argb.size()));
    dbus_message_iter_close_container(&st, &bytes);
    dbus_message_iter_close_container(&array, &st);
  }
  dbus_message_iter_close_container(it, &array);
}

// A variant holding one value, written by `fill` into the variant's iterator.
template <class Fill>
void AppendVariant(DBusMessageIter* it, const char* signature, Fill fill) {
  DBusMessageIter v;
  dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature, &v);
  fill(&v);
  dbus_message_iter_close_container(it, &v);
}

void AppendStringVariant(DBusMessageIter* it, const std::string& s) {
  AppendVariant(it, "s", [&](DBusMessageIter* v) { AppendString(v, s); });
}

void AppendBoolVariant(DBusMessageIter* it, bool b) {
  dbus_bool_t value = b;
  AppendVariant(it, "b", [&](DBusMessageIter* v) { dbus_message_iter_append_basic(v, DBUS_TYPE_BOOLEAN, &value); });
}

// One entry of an a{sv}, its value written by `fill`.
template <class Fill>
void AppendEntry(DBusMessageIter* dict, const std::string& key, Fill fill) {
  DBusMessageIter e;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
  AppendString(&e, key);
  fill(&e);
  dbus_message_iter_close_container(dict, &e);
}

// The menu's labels take "_" as the mnemonic's mark: a caption's own
// underscores are doubled.
std::string MenuLabel(const std::string& caption) {
  std::string out;
  for (char c : caption) {
    out += c;
    if (c == '_') out += '_';
  }
  return out;
}

// The first string argument of a call; "" when there is none.
std::string StringArgument(DBusMessage* msg, int index = 0) {
  DBusMessageIter it;
  if (!dbus_message_iter_init(msg, &it)) return "";
  for (int i = 0; i < index; ++i)
    if (!dbus_message_iter_next(&it)) return "";
  if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return "";
  const char* s = nullptr;
  dbus_message_iter_get_basic(&it, &s);
  return s ? s : "";
}

int32_t IntArgument(DBusMessage* msg, int index = 0) {
  DBusMessageIter it;
  if (!dbus_message_iter_init(msg, &it)) return 0;
  for (int i = 0; i < index; ++i)
    if (!dbus_message_iter_next(&it)) return 0;
  if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_INT32) return 0;
  int32_t v = 0;
  dbus_message_iter_get_basic(&it, &v);
  return v;
}

// The first argument of a call as an array of int32; empty when it is none.
std::vector<int32_t> IntArrayArgument(DBusMessage* msg) {
  std::vector<int32_t> out;
  DBusMessageIter in, arr;
  if (!dbus_message_iter_init(msg, &in) || dbus_message_iter_get_arg_type(&in) != DBUS_TYPE_ARRAY) return out;
  dbus_message_iter_recurse(&in, &arr);
  while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_INT32) {
    int32_t id = 0;
    dbus_message_iter_get_basic(&arr, &id);
    out.push_back(id);
    dbus_message_iter_next(&arr);
  }
  return out;
}

constexpr const char* kIntrospection = R"(<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node/>
)";

class NotifierHost : public StatusItemHost {
 public:
  NotifierHost(const std::string& busAddress, StatusItem& item)
      : item_(item), busAddress_(busAddress.empty() ? DBusLink::SessionAddress() : busAddress) {
    static std::atomic<int> serial{0};
    serviceName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    Connect();
  }
  ~NotifierHost() override { Remove(); }

  // A status area: a watcher that reports a host, and the item registered with it.
  bool Available() override {
    if (!link_ || !link_->Connected()) return false;
    if (!link_->NameHasOwner(kWatcher) || !WatcherHasHost()) {
      registered_ = false;
      return false;
    }
    if (!registered_) registered_ = Register();
    return registered_;
  }
  void IconChanged() override {
    pixmaps_ = PixmapsOf(item_.Icon());
    Signal(kItemInterface, "NewIcon");
  }
  void ToolTipChanged() override { Signal(kItemInterface, "NewToolTip"); }
  void MenuShown() override {
    ++revision_;
    shownOnce_ = true;
    NumberRows();
    if (!link_) return;
    DBusMessage* s = dbus_message_new_signal(kMenuPath, kMenuInterface, "LayoutUpdated");
    const dbus_uint32_t revision = revision_;
    const dbus_int32_t parent = 0;
    dbus_message_append_args(s, DBUS_TYPE_UINT32, &revision, DBUS_TYPE_INT32, &parent, DBUS_TYPE_INVALID);
    link_->Send(s);
  }
  void Remove() override {
    *alive_ = false;
    DBusLink::Dispose(std::move(link_));  // the watcher drops an item whose connection has gone
  }

 private:
  // Connects to the bus, serves the item and its menu under the item's
  // name, and registers with the watcher when there is one.
  void Connect() {
    link_ = DBusLink::Open(busAddress_, busUser_);
    if (!link_) return;
    if (!busUser_) busUser_ = link_->BusUser();
    link_->RegisterObject(kItemPath, [this](DBusMessage* m) { return OnItemCall(m); });
    link_->RegisterObject(kMenuPath, [this](DBusMessage* m) { return OnMenuCall(m); });
    if (!link_->RequestName(serviceName_)) serviceName_ = dbus_bus_get_unique_name(link_->Connection());
    // A panel that starts (or starts again) brings a new watcher: the item
    // registers with it at once, so its icon comes back by itself.
    link_->AddMatch(std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                "member='NameOwnerChanged',arg0='") + kWatcher + "'");
    link_->SetFilter([this](DBusMessage* m) {
      // A connection the bus dropped (or lost) is made again, and the item
      // registers again, from the event loop.
      if (dbus_message_is_signal(m, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        registered_ = false;
        Later([this] { Reconnect(); });
        return;
      }
      if (!dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged")) return;
      registered_ = false;
      if (!StringArgument(m, 2).empty()) Available();
    });
    Available();  // registers with the watcher when there is one
  }
  // Again while the bus cannot be reached, a second apart.
  void Reconnect() {
    if (!*alive_) return;  // removed meanwhile
    DBusLink::Dispose(std::move(link_));
    Connect();
    if (link_ && link_->Connected()) return;
    std::weak_ptr<bool> alive = alive_;
    CallLater(kReconnectMs, [alive, this] {
      if (!alive.expired()) Reconnect();
    });
  }
  static constexpr int kReconnectMs = 1000;
  // The user the bus first reached at the address runs as: a bus started
  // again there is trusted when it runs as the same user, whatever its guid.
  std::optional<uid_t> busUser_;

  bool WatcherHasHost() {
    DBusMessage* call = dbus_message_new_method_call(kWatcher, kWatcherPath, kProperties, "Get");
    const char* iface = kWatcher;
    const char* name = "IsStatusNotifierHostRegistered";
    dbus_message_append_args(call, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessage* reply = link_->Call(call);
    if (!reply) return false;
    bool has = false;
    DBusMessageIter it, v;
    if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN && dbus_message_iter_init(reply, &it) &&
        dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
      dbus_message_iter_recurse(&it, &v);
      if (dbus_message_iter_get_arg_type(&v) == DBUS_TYPE_BOOLEAN) {
        dbus_bool_t b = 0;
        dbus_message_iter_get_basic(&v, &b);
        has = b;
      }
    }
    dbus_message_unref(reply);
    return has;
  }

  bool Register() {
    DBusMessage* call = dbus_message_new_method_call(kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem");
    const char* service = serviceName_.c_str();
    dbus_message_append_args(call, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
    DBusMessage* reply = link_->Call(call);
    if (!reply) return false;
    const bool ok = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    dbus_message_unref(reply);
    return ok;
  }

  void Signal(const char* interface, const char* name) {
    if (link_) link_->Send(dbus_message_new_signal(kItemPath, interface, name));
  }

  // Runs `cue` from the event loop, after the reply has gone: the owner's
  // action may open windows, or remove the item.
  void Later(std::function<void()> fn) {
    std::weak_ptr<bool> alive = alive_;
    CallLater(0, [alive, fn = std::move(fn)] {
      if (!alive.expired()) fn();
    });
  }

  std::string Title() const {
    return QCoreApplication::instance() ? QCoreApplication::applicationName().toStdString() : "tavrel";
  }

  // --- the item object ---------------------------------------------------------------
  void AppendItemProperty(DBusMessageIter* it, const std::string& name) {
    if (name == "Category") return AppendStringVariant(it, "ApplicationStatus");
    if (name == "Id" || name == "Title") return AppendStringVariant(it, Title());
    if (name == "Status") return AppendStringVariant(it, "Active");
    if (name == "WindowId") {
      const dbus_int32_t id = 0;
      return AppendVariant(it, "i", [&](DBusMessageIter* v) { dbus_message_iter_append_basic(v, DBUS_TYPE_INT32, &id); });
    }
    if (name == "IconPixmap") return AppendVariant(it, "a(iiay)", [&](DBusMessageIter* v) { AppendPixmaps(v, pixmaps_); });
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap")
      return AppendVariant(it, "a(iiay)", [&](DBusMessageIter* v) { AppendPixmaps(v, {}); });
    if (name == "ToolTip")
      return AppendVariant(it, "(sa(iiay)ss)", [&](DBusMessageIter* v) {
        DBusMessageIter st;
        dbus_message_iter_open_container(v, DBUS_TYPE_STRUCT, nullptr, &st);
        AppendString(&st, "");
        AppendPixmaps(&st, {});
        AppendString(&st, item_.ToolTip());
        AppendString(&st, "");
        dbus_message_iter_close_container(v, &st);
      });
    // The menu opens on a click: the host asks for it (about-to-show).
    if (name == "ItemIsMenu") return AppendBoolVariant(it, true);
    if (name == "Menu") {
      const char* path = kMenuPath;
      return AppendVariant(it, "o", [&](DBusMessageIter* v) { dbus_message_iter_append_basic(v, DBUS_TYPE_OBJECT_PATH, &path); });
    }
    return AppendStringVariant(it, "");  // the icon names, the theme path, the attention movie
  }

  static const std::vector<std::string>& ItemPropertyNames() {
    static const std::vector<std::string> names = {
        "Category",          "Id",          "Title",     "Status",   "WindowId",          "IconName",
        "IconPixmap",        "IconThemePath", "OverlayIconName", "OverlayIconPixmap", "AttentionIconName",
        "AttentionIconPixmap", "AttentionMovieName", "ToolTip", "ItemIsMenu", "Menu"};
    return names;
  }

  bool OnItemCall(DBusMessage* m) {
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Introspectable", "Introspect")) return Introspect(m);
    if (dbus_message_is_method_call(m, kProperties, "Get")) {
      const std::string name = StringArgument(m, 1);
      const auto& names = ItemPropertyNames();
      if (std::find(names.begin(), names.end(), name) == names.end()) {
        ReplyError(*link_, m, DBUS_ERROR_UNKNOWN_PROPERTY, "no property " + name);
        return true;
      }
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it;
      dbus_message_iter_init_append(reply, &it);
      AppendItemProperty(&it, name);
      link_->Send(reply);
      return true;
    }
    if (dbus_message_is_method_call(m, kProperties, "GetAll")) {
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it, dict;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &dict);
      if (StringArgument(m) == kItemInterface)
        for (const std::string& name : ItemPropertyNames())
          AppendEntry(&dict, name, [&](DBusMessageIter* e) { AppendItemProperty(e, name); });
      dbus_message_iter_close_container(&it, &dict);
      link_->Send(reply);
      return true;
    }
    if (dbus_message_is_method_call(m, kItemInterface, "Activate") ||
        dbus_message_is_method_call(m, kItemInterface, "ContextMenu") ||
        dbus_message_is_method_call(m, kItemInterface, "SecondaryActivate")) {
      ReplyEmpty(*link_, m);
      Later([this] { item_.Opening(StatusItem::OpeningCue::kClick); });
      return true;
    }
    if (dbus_message_is_method_call(m, kItemInterface, "Scroll")) {
      ReplyEmpty(*link_, m);
      return true;
    }
    return false;
  }

  bool Introspect(DBusMessage* m) {
    DBusMessage* reply = dbus_message_new_method_return(m);
    const char* xml = kIntrospection;
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
    link_->Send(reply);
    return true;
  }

  // --- the menu object ---------------------------------------------------------------
  // The root is 0. A row keeps its id from layout to layout (an item by its
  // tag, a separator by its count among the separators), and an id never
  // names another kind of row: a panel keeps what it built for an id when
  // the layout changes, and a separator given the id of an item it had made
  // would show as an empty row.
  void NumberRows() {
    std::vector<int32_t> ids;
    std::map<std::string, int> seen;
    for (const StatusMenuRow& r : item_.Shown()) {
      std::string key = r.separator ? std::string("separator") : "item " + r.tag;
      key += " #" + std::to_string(seen[key]++);
      const auto [at, added] = idOfRow_.try_emplace(key, nextId_);
      if (added) ++nextId_;
      ids.push_back(at->second);
    }
    shownIds_ = std::move(ids);
  }

  // The shown row of an id, or none.
  const StatusMenuRow* RowOf(int32_t id) const {
    const auto at = std::find(shownIds_.begin(), shownIds_.end(), id);
    if (id <= 0 || at == shownIds_.end()) return nullptr;
    return &item_.Shown().at(static_cast<size_t>(at - shownIds_.begin()));
  }

  void AppendMenuProperties(DBusMessageIter* it, int32_t id) {
    DBusMessageIter dict;
    dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, "{sv}", &dict);
    if (id == 0) {
      AppendEntry(&dict, "children-display", [](DBusMessageIter* e) { AppendStringVariant(e, "submenu"); });
    } else if (const StatusMenuRow* row = RowOf(id)) {
      const StatusMenuRow& r = *row;
      if (r.separator) {
        AppendEntry(&dict, "type", [](DBusMessageIter* e) { AppendStringVariant(e, "separator"); });
      } else {
        AppendEntry(&dict, "label", [&](DBusMessageIter* e) { AppendStringVariant(e, MenuLabel(r.caption)); });
        AppendEntry(&dict, "enabled", [&](DBusMessageIter* e) { AppendBoolVariant(e, r.enabled); });
      }
      AppendEntry(&dict, "visible", [](DBusMessageIter* e) { AppendBoolVariant(e, true); });
    }
    dbus_message_iter_close_container(it, &dict);
  }

  // (ia{sv}av): an entry with its children, each a variant of the same.
  void AppendLayout(DBusMessageIter* it, int32_t id, bool children) {
    DBusMessageIter st, kids;
    dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &st);
    dbus_message_iter_append_basic(&st, DBUS_TYPE_INT32, &id);
    AppendMenuProperties(&st, id);
    dbus_message_iter_open_container(&st, DBUS_TYPE_ARRAY, "v", &kids);
    if (children && id == 0)
      for (const int32_t child : shownIds_)
        AppendVariant(&kids, "(ia{sv}av)", [&](DBusMessageIter* v) { AppendLayout(v, child, false); });
    dbus_message_iter_close_container(&st, &kids);
    dbus_message_iter_close_container(it, &st);
  }

  // A row's clicked event chooses it; the root's opened event is a cue of
  // an opening, its closed event ends the opening.
  void MenuEvent(int32_t id, const std::string& event) {
    const StatusMenuRow* row = RowOf(id);
    if (event == "clicked" && row) {
      const std::string tag = row->tag;
      Later([this, tag] { item_.Choose(tag); });
    } else if (event == "opened" && id == 0) {
      item_.Opening(StatusItem::OpeningCue::kOpened);
    } else if (event == "closed" && id == 0) {
      item_.Opening(StatusItem::OpeningCue::kClosed);
    }
  }

  // The opened event rebuilds the menu before its reply goes, so the host
  // has LayoutUpdated before it goes on; the others act after the reply.
  static bool BeforeReply(const std::string& event) { return event == "opened"; }

  // The root's about-to-show (alone or in a group): true when the menu was
  // rebuilt for it.
  bool AboutToShowRoot() {
    const uint32_t before = revision_;
    item_.Opening(StatusItem::OpeningCue::kAboutToShow);
    return revision_ != before;
  }

  // What an entry's properties take in a reply, at the most: its id, the
  // names and variants of its properties, and its label.
  uint64_t PropertiesBytes(int32_t id) const {
    const StatusMenuRow* row = RowOf(id);
    return 160 + (row ? MenuLabel(row->caption).size() : 0);
  }
  // A reply past kMostReplyBytes would take the connection with it (a bus
  // drops a connection that sends more than its message limit): the call
  // is refused instead.
  bool RefuseTooLarge(DBusMessage* m) {
    ReplyError(*link_, m, DBUS_ERROR_LIMITS_EXCEEDED, "the reply would pass the message limit");
    return true;
  }

  bool OnMenuCall(DBusMessage* m) {
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Introspectable", "Introspect")) return Introspect(m);
    if (dbus_message_is_method_call(m, kMenuInterface, "GetLayout")) {
      const int32_t parent = IntArgument(m, 0);
      // A host reads the layout when the item appears and may show it at
      // the first click before its cues: that layout already holds rows.
      if (!shownOnce_) {
        item_.Opening(StatusItem::OpeningCue::kAboutToShow);
        item_.Opening(StatusItem::OpeningCue::kClosed);
        if (!link_) return true;
      }
      uint64_t bytes = PropertiesBytes(parent);
      if (parent == 0)
        for (const int32_t child : shownIds_) bytes += PropertiesBytes(child);
      if (bytes > kMostReplyBytes) return RefuseTooLarge(m);
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it;
      dbus_message_iter_init_append(reply, &it);
      const dbus_uint32_t revision = revision_;
      dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &revision);
      AppendLayout(&it, parent, true);
      link_->Send(reply);
      return true;
    }
    if (dbus_message_is_method_call(m, kMenuInterface, "GetGroupProperties")) {
      // Each id once, however often the call names it.
      std::vector<int32_t> ids;
      std::set<int32_t> seen;
      uint64_t bytes = 0;
      for (const int32_t id : IntArrayArgument(m)) {
        if (!seen.insert(id).second) continue;
        ids.push_back(id);
        bytes += PropertiesBytes(id);
      }
      if (bytes > kMostReplyBytes) return RefuseTooLarge(m);
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it, out;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "(ia{sv})", &out);
      for (int32_t id : ids) {
        DBusMessageIter st;
        dbus_message_iter_open_container(&out, DBUS_TYPE_STRUCT, nullptr, &st);
        dbus_message_iter_append_basic(&st, DBUS_TYPE_INT32, &id);
        AppendMenuProperties(&st, id);
        dbus_message_iter_close_container(&out, &st);
      }
      dbus_message_iter_close_container(&it, &out);
      link_->Send(reply);
      return true;
    }
    if (dbus_message_is_method_call(m, kMenuInterface, "Event")) {
      const int32_t id = IntArgument(m, 0);
      const std::string event = StringArgument(m, 1);
      if (BeforeReply(event)) MenuEvent(id, event);
      if (!link_) return true;  // the owner removed the item meanwhile
      ReplyEmpty(*link_, m);
      if (!BeforeReply(event)) MenuEvent(id, event);
      return true;
    }
    if (dbus_message_is_method_call(m, kMenuInterface, "EventGroup")) {
      DBusMessageIter in, arr;
      std::vector<std::pair<int32_t, std::string>> events;
      if (dbus_message_iter_init(m, &in) && dbus_message_iter_get_arg_type(&in) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&in, &arr);
        while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_STRUCT) {
          DBusMessageIter st;
          dbus_message_iter_recurse(&arr, &st);
          int32_t id = 0;
          const char* name = nullptr;
          if (dbus_message_iter_get_arg_type(&st) == DBUS_TYPE_INT32) dbus_message_iter_get_basic(&st, &id);
          if (dbus_message_iter_next(&st) && dbus_message_iter_get_arg_type(&st) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(&st, &name);
          events.emplace_back(id, name ? name : "");
          dbus_message_iter_next(&arr);
        }
      }
      for (const auto& [id, event] : events)
        if (BeforeReply(event)) MenuEvent(id, event);
      if (!link_) return true;
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it, none;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "i", &none);
      dbus_message_iter_close_container(&it, &none);
      link_->Send(reply);
      for (const auto& [id, event] : events)
        if (!BeforeReply(event)) MenuEvent(id, event);
      return true;
    }
    if (dbus_message_is_method_call(m, kMenuInterface, "AboutToShow")) {
      const dbus_bool_t update = IntArgument(m, 0) == 0 && AboutToShowRoot();
      if (!link_) return true;  // the owner removed the item meanwhile
      DBusMessage* reply = dbus_message_new_method_return(m);
      dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &update, DBUS_TYPE_INVALID);
      link_->Send(reply);
      return true;
    }
    // (ai updatesNeeded, ai idErrors): only the root has children to rebuild.
    if (dbus_message_is_method_call(m, kMenuInterface, "AboutToShowGroup")) {
      const std::vector<int32_t> ids = IntArrayArgument(m);
      const bool update = std::find(ids.begin(), ids.end(), 0) != ids.end() && AboutToShowRoot();
      if (!link_) return true;
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it, a, b;
      dbus_message_iter_init_append(reply, &it);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "i", &a);
      if (update) {
        const int32_t root = 0;
        dbus_message_iter_append_basic(&a, DBUS_TYPE_INT32, &root);
      }
      dbus_message_iter_close_container(&it, &a);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "i", &b);
      dbus_message_iter_close_container(&it, &b);
      link_->Send(reply);
      return true;
    }
    if (dbus_message_is_method_call(m, kProperties, "Get") || dbus_message_is_method_call(m, kProperties, "GetAll")) {
      const bool all = dbus_message_is_method_call(m, kProperties, "GetAll");
      const std::string name = all ? "" : StringArgument(m, 1);
      DBusMessage* reply = dbus_message_new_method_return(m);
      DBusMessageIter it, dict;
      dbus_message_iter_init_append(reply, &it);
      auto property = [](DBusMessageIter* v, const std::string& n) {
        if (n == "Version") {
          const dbus_uint32_t version = 3;
          AppendVariant(v, "u", [&](DBusMessageIter* x) { dbus_message_iter_append_basic(x, DBUS_TYPE_UINT32, &version); });
        } else if (n == "TextDirection") {
          AppendStringVariant(v, "ltr");
        } else if (n == "IconThemePath") {
          AppendVariant(v, "as", [](DBusMessageIter* x) {
            DBusMessageIter a;
            dbus_message_iter_open_container(x, DBUS_TYPE_ARRAY, "s", &a);
            dbus_message_iter_close_container(x, &a);
          });
        } else {
          AppendStringVariant(v, "normal");  // Status
        }
      };
      if (all) {
        dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &dict);
        for (const char* n : {"Version", "TextDirection", "Status", "IconThemePath"})
          AppendEntry(&dict, n, [&](DBusMessageIter* e) { property(e, n); });
        dbus_message_iter_close_container(&it, &dict);
      } else {
        property(&it, name);
      }
      link_->Send(reply);
      return true;
    }
    return false;
  }

  StatusItem& item_;
  std::string busAddress_;
  std::unique_ptr<DBusLink> link_;
  std::string serviceName_;
  bool registered_ = false;
  uint32_t revision_ = 1;
  bool shownOnce_ = false;
  std::map<std::string, int32_t> idOfRow_;  // every row's id since the item began
  int32_t nextId_ = 1;
  std::vector<int32_t> shownIds_;  // the ids of the shown rows, in order
  std::vector<Pixmap> pixmaps_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class NotifierStatusArea : public StatusAreaService {
 public:
  explicit NotifierStatusArea(std::string busAddress) : busAddress_(std::move(busAddress)) {}
  std::unique_ptr<StatusItemHost> Attach(StatusItem& item) override {
    return std::make_unique<NotifierHost>(busAddress_, item);
  }

 private:
  std::string busAddress_;
};

}  // namespace

std::shared_ptr<StatusAreaService> MakeNotifierStatusArea(const std::string& busAddress) {
  return std::make_shared<NotifierStatusArea>(busAddress);
}

}  // namespace fw::detail
