// The status item: the scripted area's transcript, rebuild and choice; the
// StatusNotifierItem backend on a bus of the test's own, with a stand-in
// watcher, read and clicked as a desktop's panel does.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fw/events.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/status_area_testing.h"
#include "fw/status_item.h"
#include "private_bus.h"
#include "temp_dir.h"
#include "ui_env.h"

namespace {

using fw::StatusItem;
using fw::StatusMenuRow;

StatusMenuRow Row(const std::string& caption, const std::string& tag, bool enabled, std::function<void()> action) {
  StatusMenuRow r;
  r.caption = caption;
  r.tag = tag;
  r.enabled = enabled;
  r.action = std::move(action);
  return r;
}

std::vector<std::string> KindsAndTexts(const fw::ScriptedServices& s) {
  std::vector<std::string> out;
  for (const auto& e : s.Transcript()) out.push_back(e.kind + " " + e.text);
  return out;
}

class StatusItemScripted : public ui_env::UiTest {};

TEST_F(StatusItemScripted, RecordsIconAndToolTipOnlyWhenTheyChange) {
  auto s = fw::ScriptedServices::Install();
  StatusItem item;
  EXPECT_TRUE(item.Available());
  item.SetIcon("TavrelXTrayIconOK");
  item.SetIcon("TavrelXTrayIconOK");
  item.SetToolTip("All displays calibrated");
  item.SetToolTip("All displays calibrated");
  item.SetIcon("TavrelXTrayIconWarning");
  item.SetToolTip("");
  EXPECT_EQ(KindsAndTexts(*s),
            (std::vector<std::string>{"status-icon TavrelXTrayIconOK", "status-tooltip All displays calibrated",
                                      "status-icon TavrelXTrayIconWarning", "status-tooltip "}));
  s->statusAreaPresent = false;
  EXPECT_FALSE(item.Available());
}

TEST_F(StatusItemScripted, AClickRebuildsTheMenuAndARowIsChosenByTag) {
  auto s = fw::ScriptedServices::Install();
  StatusItem item;
  std::vector<std::string> ran;
  int rebuilds = 0;
  item.SetClickAction([&] {
    ++rebuilds;
    item.SetMenu({Row("Calibrate " + std::to_string(rebuilds), "calibrate", true, [&] { ran.push_back("calibrate"); }),
                  StatusMenuRow::Separator(),
                  Row("Validate", "validate", false, [&] { ran.push_back("validate"); }),
                  Row("Quit", "quit", true, [&] { ran.push_back("quit"); })});
  });
  // Before the first opening nothing is shown: nothing can be chosen.
  EXPECT_FALSE(s->ChooseStatusRow("quit"));
  ASSERT_TRUE(s->ClickStatusItem());
  EXPECT_EQ(rebuilds, 1);
  ASSERT_EQ(s->Transcript().size(), 1u);
  EXPECT_EQ(s->Transcript()[0].kind, "status-menu");
  EXPECT_EQ(s->Transcript()[0].details,
            (std::vector<std::string>{"calibrate: Calibrate 1", "-", "validate: Validate (disabled)", "quit: Quit"}));
  EXPECT_FALSE(s->ChooseStatusRow("validate"));  // disabled
  EXPECT_FALSE(s->ChooseStatusRow(""));          // the separator has no tag
  EXPECT_FALSE(s->ChooseStatusRow("missing"));
  EXPECT_TRUE(s->ChooseStatusRow("quit"));
  EXPECT_EQ(ran, std::vector<std::string>{"quit"});
  ASSERT_TRUE(s->ClickStatusItem());
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(s->Transcript().back().details.front(), "calibrate: Calibrate 2");
  item.Remove();
  EXPECT_FALSE(s->ClickStatusItem());
  EXPECT_EQ(s->CurrentStatusItem(), nullptr);
}

TEST_F(StatusItemScripted, RowsPublishedBetweenOpeningsAreShownAtOnceAndOnlyWhenTheyDiffer) {
  auto s = fw::ScriptedServices::Install();
  StatusItem item;
  int rebuilds = 0;
  std::vector<StatusMenuRow> rows = {Row("Calibrate", "calibrate", true, nullptr), Row("Quit", "quit", true, nullptr)};
  item.SetClickAction([&] {
    ++rebuilds;
    item.SetMenu(rows);
    item.Publish();  // the opening shows them itself, once
  });
  item.SetMenu(rows);
  item.Publish();
  ASSERT_EQ(s->Transcript().size(), 1u);
  EXPECT_EQ(s->Transcript()[0].details, (std::vector<std::string>{"calibrate: Calibrate", "quit: Quit"}));
  item.Publish();  // the same rows: nothing
  item.SetMenu(rows);
  item.Publish();
  EXPECT_EQ(s->Transcript().size(), 1u);
  rows.insert(rows.begin() + 1, Row("Validate", "validate", false, nullptr));
  item.SetMenu(rows);
  item.Publish();
  ASSERT_EQ(s->Transcript().size(), 2u);
  EXPECT_EQ(s->Transcript()[1].details,
            (std::vector<std::string>{"calibrate: Calibrate", "validate: Validate (disabled)", "quit: Quit"}));
  EXPECT_TRUE(s->ChooseStatusRow("quit"));
  ASSERT_TRUE(s->ClickStatusItem());
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(s->Transcript().size(), 3u);
}

// Hosts that report the click and then ask for the menu, or only ask, or
// say when it closed: one rebuild per opening in each case.
TEST_F(StatusItemScripted, OneRebuildPerOpeningWhateverTheHostsCues) {
  fw::ScriptedServices::Install();
  StatusItem item;
  int rebuilds = 0;
  item.SetClickAction([&] { ++rebuilds; });
  using Cue = StatusItem::OpeningCue;
  struct Case {
    std::vector<Cue> cues;
    int rebuilds;
  };
  const Case cases[] = {
      {{Cue::kClick, Cue::kAboutToShow}, 1},
      {{Cue::kClick, Cue::kAboutToShow, Cue::kClosed}, 1},
      {{Cue::kAboutToShow}, 1},
      {{Cue::kAboutToShow, Cue::kClosed, Cue::kAboutToShow}, 2},
      {{Cue::kClick, Cue::kClosed, Cue::kAboutToShow}, 2},
      {{Cue::kClick, Cue::kAboutToShow, Cue::kAboutToShow}, 2},
      {{Cue::kClick, Cue::kClick}, 2},
      {{Cue::kOpened, Cue::kAboutToShow}, 1},
      {{Cue::kAboutToShow, Cue::kOpened}, 1},
      {{Cue::kAboutToShow, Cue::kOpened, Cue::kClosed, Cue::kAboutToShow, Cue::kOpened}, 2},
      {{Cue::kAboutToShow, Cue::kOpened, Cue::kAboutToShow, Cue::kOpened}, 2},
      {{Cue::kOpened, Cue::kOpened}, 2},
      {{Cue::kClick, Cue::kOpened}, 1},
  };
  for (const Case& c : cases) {
    rebuilds = 0;
    item.Opening(Cue::kClosed);
    for (Cue cue : c.cues) item.Opening(cue);
    EXPECT_EQ(rebuilds, c.rebuilds) << "case of " << c.cues.size() << " cues";
  }
}

// --- the StatusNotifierItem backend ---------------------------------------------------

using Watcher = fw::testing::StatusWatcher;
using Panel = fw::testing::StatusPanel;
using MenuEntry = fw::testing::StatusPanel::MenuEntry;
using fw::testing::AsPanel;
using fw::testing::EventsUntil;

struct Pixmap {
  int w = 0, h = 0;
  std::vector<unsigned char> bytes;
};

std::vector<Pixmap> ReadPixmaps(DBusMessageIter* array) {
  std::vector<Pixmap> out;
  DBusMessageIter a;
  dbus_message_iter_recurse(array, &a);
  while (dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRUCT) {
    DBusMessageIter st, bytes;
    dbus_message_iter_recurse(&a, &st);
    Pixmap p;
    dbus_message_iter_get_basic(&st, &p.w);
    dbus_message_iter_next(&st);
    dbus_message_iter_get_basic(&st, &p.h);
    dbus_message_iter_next(&st);
    dbus_message_iter_recurse(&st, &bytes);
    const unsigned char* data = nullptr;
    int n = 0;
    dbus_message_iter_get_fixed_array(&bytes, &data, &n);
    p.bytes.assign(data, data + n);
    out.push_back(std::move(p));
    dbus_message_iter_next(&a);
  }
  return out;
}

class StatusItemNotifier : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    fw::SetApplicationFolders(dir_.Path(), dir_.Path());
  }
  void TearDown() override {
    fw::SetApplicationFolders("", "");
    UiTest::TearDown();
  }
  TempDir dir_;
};

TEST_F(StatusItemNotifier, RegistersShowsItsIconAndToolTipAndServesTheMenuOfTheClick) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  Watcher watcher(bus.address(), true);
  fw::Picture one(16, 16, 24), two(32, 32, 24);
  one.SetPixel(0, 0, fw::RGB(200, 10, 20));
  one.SaveAsPNG(fw::FolderItem(dir_.File("TrayIcon.png")));
  two.SaveAsPNG(fw::FolderItem(dir_.File("TrayIcon@2x.png")));

  auto area = fw::detail::MakeNotifierStatusArea(bus.address());
  StatusItem item(*area);
  ASSERT_TRUE(item.Available());
  const std::vector<std::string> registered = watcher.Registered();
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].rfind("org.kde.StatusNotifierItem-", 0), 0u) << registered[0];
  EXPECT_TRUE(item.Available());
  EXPECT_EQ(watcher.Registered().size(), 1u);  // registered once

  item.SetIcon("TrayIcon");
  item.SetToolTip("Display 1 calibrated_today");
  std::vector<std::string> chosen;
  int clicks = 0;
  item.SetClickAction([&] {
    ++clicks;
    item.SetMenu({Row("Show_Log", "log", true, [&] { chosen.push_back("log"); }), StatusMenuRow::Separator(),
                  Row("Validate", "validate", false, [&] { chosen.push_back("validate"); }),
                  Row("Quit", "quit", true, [&] { chosen.push_back("quit"); })});
  });

  Panel panel(bus.address(), registered[0]);
  std::string tooltip;
  std::vector<Pixmap> pixmaps;
  AsPanel([&] {
    if (DBusMessage* r = panel.Property("ToolTip")) {
      DBusMessageIter it, v, st;
      dbus_message_iter_init(r, &it);
      dbus_message_iter_recurse(&it, &v);
      dbus_message_iter_recurse(&v, &st);
      dbus_message_iter_next(&st);  // icon name
      dbus_message_iter_next(&st);  // icon pixmaps
      const char* title = nullptr;
      dbus_message_iter_get_basic(&st, &title);
      tooltip = title ? title : "";
      dbus_message_unref(r);
    }
    if (DBusMessage* r = panel.Property("IconPixmap")) {
      DBusMessageIter it, v;
      dbus_message_iter_init(r, &it);
      dbus_message_iter_recurse(&it, &v);
      pixmaps = ReadPixmaps(&v);
      dbus_message_unref(r);
    }
    if (DBusMessage* r = panel.Call("/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", [](DBusMessage* m) {
          dbus_int32_t x = 10, y = 10;
          dbus_message_append_args(m, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_INVALID);
        }))
      dbus_message_unref(r);
  });
  EXPECT_EQ(tooltip, "Display 1 calibrated_today");
  ASSERT_EQ(pixmaps.size(), 2u);
  EXPECT_EQ(pixmaps[0].w, 16);
  EXPECT_EQ(pixmaps[0].h, 16);
  ASSERT_EQ(pixmaps[0].bytes.size(), 16u * 16u * 4u);
  EXPECT_EQ(std::vector<unsigned char>(pixmaps[0].bytes.begin(), pixmaps[0].bytes.begin() + 8),
            (std::vector<unsigned char>{255, 200, 10, 20, 255, 255, 255, 255}));  // ARGB, big-endian
  EXPECT_EQ(pixmaps[1].w, 32);
  EXPECT_EQ(pixmaps[1].bytes.size(), 32u * 32u * 4u);
  ASSERT_TRUE(EventsUntil([&] { return clicks == 1; }));

  // The panel opens the menu it was told of: about-to-show of the same
  // opening rebuilds nothing; the layout holds the click's rows.
  std::vector<MenuEntry> layout;
  bool needUpdate = true;
  auto aboutToShow = [&] { needUpdate = panel.AboutToShow(); };
  auto event = [&](int id, const char* name) { panel.Event(id, name); };
  AsPanel([&] {
    aboutToShow();
    layout = panel.Layout();
  });
  EXPECT_FALSE(needUpdate);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(layout.size(), 4u);
  EXPECT_EQ(layout[0].label, "Show__Log");  // the caption's own underscore, not a mnemonic
  EXPECT_TRUE(layout[0].enabled);
  EXPECT_EQ(layout[1].type, "separator");
  EXPECT_EQ(layout[2].label, "Validate");
  EXPECT_FALSE(layout[2].enabled);
  EXPECT_EQ(layout[3].label, "Quit");

  // A click on a disabled row does nothing; on "Quit" it runs its action.
  AsPanel([&] {
    event(layout[2].id, "clicked");
    event(layout[3].id, "clicked");
    event(0, "closed");
  });
  ASSERT_TRUE(EventsUntil([&] { return !chosen.empty(); }));
  fw::testing::ProcessEvents();
  EXPECT_EQ(chosen, std::vector<std::string>{"quit"});

  // The next opening, announced by about-to-show alone, rebuilds once.
  AsPanel(aboutToShow);
  EXPECT_TRUE(needUpdate);
  EXPECT_EQ(clicks, 2);
  item.Remove();
  EXPECT_FALSE(item.Available());
}

// A panel keeps what it built for an entry's id from one layout to the
// next (a separator's line, an item's row): rows that come, go or move keep
// their ids, and an id never passes from an item to a separator or back,
// however the rows change between layouts.
TEST_F(StatusItemNotifier, ARowKeepsItsIdAndAnIdItsKindWhateverChangesTheRows) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  Watcher watcher(bus.address(), true);
  auto area = fw::detail::MakeNotifierStatusArea(bus.address());
  StatusItem item(*area);
  ASSERT_TRUE(item.Available());
  const auto rows = [](const std::vector<std::string>& tags) {
    std::vector<StatusMenuRow> out;
    for (const std::string& t : tags) out.push_back(t == "--" ? StatusMenuRow::Separator() : Row(t, t, true, [] {}));
    return out;
  };
  // One display, then two, then none: the separators between the lists
  // and the quit entry move.
  const std::vector<std::vector<std::string>> menus = {
      {"status", "--", "profiles", "--", "calibrate A", "--", "recal A", "--", "quit"},
      {"status", "--", "profiles", "--", "calibrate A", "calibrate B", "--", "recal A", "recal B", "--", "quit"},
      {"status", "--", "profiles", "--", "quit"},
      {"status", "--", "profiles", "--", "calibrate B", "--", "recal B", "--", "quit"},
  };
  Panel panel(bus.address(), watcher.Registered().at(0));
  std::map<int, std::string> built;  // what the panel made for each id: "separator" or the item's label
  for (const std::vector<std::string>& menu : menus) {
    SCOPED_TRACE(menu.size());
    item.SetMenu(rows(menu));
    item.Publish();
    std::vector<MenuEntry> layout;
    AsPanel([&] { layout = panel.Layout(); });
    ASSERT_EQ(layout.size(), menu.size());
    std::set<int> ids;
    for (size_t i = 0; i < menu.size(); ++i) {
      const MenuEntry& e = layout[i];
      EXPECT_TRUE(ids.insert(e.id).second) << "id " << e.id << " twice";
      const std::string kind = e.type == "separator" ? "separator" : e.label;
      EXPECT_EQ(kind, menu[i] == "--" ? "separator" : menu[i]);
      if (menu[i] == "--") {
        EXPECT_EQ(e.label, "") << "a separator has no text";
      }
      const auto [was, added] = built.try_emplace(e.id, kind);
      EXPECT_EQ(was->second, kind) << "id " << e.id << " was " << was->second;
    }
  }
  item.Remove();
}

// What one call may ask is bounded: an id named a million times is answered
// once, a reply that would pass the message limit is refused with an
// error, and the item stays on the bus, its rows read as before.
TEST_F(StatusItemNotifier, RepeatedAndOversizedMenuCallsAreAnsweredWithinTheLimitAndTheItemStays) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  Watcher watcher(bus.address(), true);
  auto area = fw::detail::MakeNotifierStatusArea(bus.address());
  StatusItem item(*area);
  ASSERT_TRUE(item.Available());
  item.SetMenu({Row("Show_Log", "log", true, [] {}), Row("Quit", "quit", true, [] {})});
  item.Publish();
  Panel panel(bus.address(), watcher.Registered().at(0));
  std::vector<MenuEntry> before, after;
  // The answer to GetGroupProperties of `ids`: the ids answered, or none
  // for an error reply (`error` set to its name).
  auto group = [&](const std::vector<dbus_int32_t>& ids, std::string& error) {
    std::vector<int> answered;
    error.clear();
    DBusMessage* m = dbus_message_new_method_call(watcher.Registered().at(0).c_str(), "/MenuBar",
                                                  "com.canonical.dbusmenu", "GetGroupProperties");
    const dbus_int32_t* data = ids.data();
    const char* none[] = {nullptr};
    const char** names = none;
    dbus_message_append_args(m, DBUS_TYPE_ARRAY, DBUS_TYPE_INT32, &data, static_cast<int>(ids.size()), DBUS_TYPE_ARRAY,
                             DBUS_TYPE_STRING, &names, 0, DBUS_TYPE_INVALID);
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* conn = dbus_connection_open_private(bus.address().c_str(), &err);
    dbus_bus_register(conn, &err);
    DBusMessage* r = dbus_connection_send_with_reply_and_block(conn, m, 20000, &err);
    if (dbus_error_is_set(&err)) error = err.name;
    dbus_error_free(&err);
    if (r) {
      DBusMessageIter it, a, st;
      dbus_message_iter_init(r, &it);
      dbus_message_iter_recurse(&it, &a);
      while (dbus_message_iter_get_arg_type(&a) == DBUS_TYPE_STRUCT) {
        dbus_message_iter_recurse(&a, &st);
        dbus_int32_t id = 0;
        dbus_message_iter_get_basic(&st, &id);
        answered.push_back(id);
        dbus_message_iter_next(&a);
      }
      dbus_message_unref(r);
    }
    dbus_message_unref(m);
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
    return answered;
  };
  std::vector<int> repeated, distinct;
  std::string repeatedError, distinctError;
  AsPanel([&] {
    before = panel.Layout();
    ASSERT_EQ(before.size(), 2u);
    repeated = group(std::vector<dbus_int32_t>(1000000, before[1].id), repeatedError);
    std::vector<dbus_int32_t> ids(1000000);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<dbus_int32_t>(i);
    distinct = group(ids, distinctError);
    after = panel.Layout();
  });
  EXPECT_EQ(repeatedError, "");
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(repeated, std::vector<int>{before[1].id});
  EXPECT_EQ(distinctError, DBUS_ERROR_LIMITS_EXCEEDED);
  EXPECT_TRUE(distinct.empty());
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].label, "Show__Log");
  EXPECT_EQ(after[1].label, "Quit");
  EXPECT_TRUE(item.Available());
  EXPECT_EQ(watcher.Registered().size(), 1u);
  item.Remove();
}

// A bus of the test's own at a fixed socket, which the test ends and
// starts again there.
class RestartedBus {
 public:
  explicit RestartedBus(std::string path) : path_(std::move(path)) {}
  ~RestartedBus() { Stop(); }
  bool Start() {
    const std::string listen = "--address=unix:path=" + path_;
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", listen.c_str(), "--print-address=1", nullptr};
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string printed;
    char c;
    while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n') printed.push_back(c);
    close(fds[0]);
    if (rc != 0) pid_ = -1;
    if (printed.empty()) return false;
    printed_ = printed;
    return rc == 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string Address() const { return "unix:path=" + path_; }
  // The address as the bus gave it when it last started: with its guid.
  const std::string& Printed() const { return printed_; }

 private:
  std::string path_;
  std::string printed_;
  pid_t pid_ = -1;
};

// A status item whose connection to the bus is lost connects again, and
// registers with the watcher of the bus that comes back at the same place:
// given the address with the first bus's guid in it (as a desktop gives
// it), or without one.
TEST_F(StatusItemNotifier, AnItemWhoseBusConnectionIsLostRegistersAgain) {
  for (const bool withGuid : {true, false}) {
    SCOPED_TRACE(withGuid ? "with a guid" : "without a guid");
    RestartedBus bus(dir_.File(withGuid ? "bus-guid" : "bus"));
    if (!bus.Start()) GTEST_SKIP() << "dbus-daemon could not be started";
    const std::string given = withGuid ? bus.Printed() : bus.Address();
    ASSERT_EQ(given.find("guid=") != std::string::npos, withGuid);
    auto area = fw::detail::MakeNotifierStatusArea(given);
    std::unique_ptr<StatusItem> item;
    {
      Watcher watcher(bus.Address(), true);
      item = std::make_unique<StatusItem>(*area);
      ASSERT_TRUE(item->Available());
      ASSERT_EQ(watcher.Registered().size(), 1u);
    }
    bus.Stop();
    fw::testing::ProcessEvents();
    ASSERT_TRUE(bus.Start());
    ASSERT_NE(bus.Printed(), given);
    Watcher again(bus.Address(), true);
    EXPECT_TRUE(EventsUntil([&] { return again.Registered().size() == 1; }));
    EXPECT_TRUE(item->Available());
    item->Remove();
  }
}

// Each common panel opens the menu with calls of its own: Xfce's asks
// AboutToShowGroup([0]) and then the layout, never saying it closed; KDE's
// asks AboutToShow(0), the layout, and sends opened and closed; GNOME's
// sends opened, then AboutToShow(0), then reads the layout. Every opening
// rebuilds the menu once, with a new revision and one LayoutUpdated.
TEST_F(StatusItemNotifier, EachHostsOpeningRebuildsTheMenuOnceWithANewRevision) {
  enum Step { kGroup, kAbout, kOpened, kLayout, kClosed };
  struct Host {
    const char* name;
    std::vector<Step> opening;
  };
  const Host hosts[] = {
      {"xfce", {kGroup, kLayout}},
      {"kde", {kAbout, kLayout, kOpened, kClosed}},
      {"gnome", {kOpened, kAbout, kLayout, kClosed}},
  };
  for (const Host& host : hosts) {
    SCOPED_TRACE(host.name);
    test_bus::PrivateBus bus;
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
    Watcher watcher(bus.address(), true);
    auto area = fw::detail::MakeNotifierStatusArea(bus.address());
    StatusItem item(*area);
    ASSERT_TRUE(item.Available());
    int rebuilds = 0;
    bool busy = false;  // what the owner's state is at this opening
    item.SetClickAction([&] {
      ++rebuilds;
      item.SetMenu({Row("Open " + std::to_string(rebuilds), "open", true, [] {}),
                    Row("Calibrate", "calibrate", !busy, [] {})});
    });
    Panel panel(bus.address(), watcher.Registered().at(0));

    // At registration the host reads the layout: it holds the rows already.
    std::vector<MenuEntry> layout;
    AsPanel([&] { layout = panel.Layout(); });
    ASSERT_EQ(layout.size(), 2u);
    EXPECT_EQ(layout[0].label, "Open 1");
    unsigned revision = panel.LayoutRevision();
    panel.TakeLayoutUpdates();

    for (int opening = 2; opening <= 4; ++opening) {
      busy = opening % 2 == 0;
      rebuilds = opening - 1;
      bool updateSaid = false;
      AsPanel([&] {
        for (Step step : host.opening) {
          switch (step) {
            case kGroup:
              updateSaid = panel.AboutToShowGroup({0}) == std::vector<int>{0};
              break;
            case kAbout:
              updateSaid = panel.AboutToShow() || updateSaid;
              break;
            case kOpened:
              panel.Event(0, "opened");
              break;
            case kLayout:
              layout = panel.Layout();
              break;
            case kClosed:
              panel.Event(0, "closed");
              break;
          }
        }
      });
      SCOPED_TRACE(opening);
      EXPECT_EQ(rebuilds, opening);
      ASSERT_EQ(layout.size(), 2u);
      EXPECT_EQ(layout[0].label, "Open " + std::to_string(opening));
      EXPECT_EQ(layout[1].enabled, !busy);
      EXPECT_GT(panel.LayoutRevision(), revision);
      EXPECT_EQ(panel.TakeLayoutUpdates(), std::vector<unsigned>{panel.LayoutRevision()});
      // The host that asks before it has the layout is told to update.
      if (host.opening.front() != kOpened) {
        EXPECT_TRUE(updateSaid);
      }
      revision = panel.LayoutRevision();
    }
  }
}

TEST_F(StatusItemNotifier, WithoutAWatcherOrAHostThereIsNoStatusArea) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  auto area = fw::detail::MakeNotifierStatusArea(bus.address());
  {
    StatusItem item(*area);
    item.SetIcon("NoSuchPicture");
    item.SetToolTip("nobody sees this");
    EXPECT_FALSE(item.Available());
    EXPECT_FALSE(item.WaitForStatusArea(300));
  }
  Watcher watcher(bus.address(), false);  // a watcher, but no panel shows items
  StatusItem item(*area);
  EXPECT_FALSE(item.Available());
  EXPECT_TRUE(watcher.Registered().empty());

  auto none = fw::detail::MakeNotifierStatusArea("unix:path=/nonexistent/tavrel-no-bus");
  StatusItem lost(*none);
  EXPECT_FALSE(lost.Available());
  lost.SetIcon("TrayIcon");

  // A bus that has stopped, one that takes the connection and never
  // answers and one whose listen queue is full: the item is given up
  // within the bound.
  for (const auto queue : {test_bus::SilentBus::Queue::kTakes, test_bus::SilentBus::Queue::kFull}) {
    test_bus::SilentBus stopped(queue);
    ASSERT_FALSE(stopped.address().empty());
    auto silent = fw::detail::MakeNotifierStatusArea(stopped.address());
    StatusItem unheard(*silent);
    EXPECT_FALSE(unheard.Available());
  }
}

// The area appears late (after login): the wait sees it once the watcher
// has come.
TEST_F(StatusItemNotifier, WaitingFindsAStatusAreaThatAppearsLate) {
  test_bus::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not be started";
  auto area = fw::detail::MakeNotifierStatusArea(bus.address());
  StatusItem item(*area);
  EXPECT_FALSE(item.Available());
  std::unique_ptr<Watcher> watcher;
  fw::CallLater(0, [&] { watcher = std::make_unique<Watcher>(bus.address(), true); });
  EXPECT_TRUE(item.WaitForStatusArea(5000));
  ASSERT_TRUE(watcher);
  EXPECT_EQ(watcher->Registered().size(), 1u);

  // The panel starts again: the item registers with its new watcher by
  // itself, with no one asking.
  watcher.reset();
  watcher = std::make_unique<Watcher>(bus.address(), true);
  EXPECT_TRUE(EventsUntil([&] { return watcher->Registered().size() == 1; }));
  EXPECT_TRUE(item.Available());
  EXPECT_EQ(watcher->Registered().size(), 1u);
}

}  // namespace
