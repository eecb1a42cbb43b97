/*
 * Drives the display chooser as a user would, on simulated displays and a driven clock. SetUp and
 * TearDown wrap the base fixture in that clock; a test picks its displays, calls OpenPanel, and
 * then clicks, waits with RunFor and reads the panel. Record writes are counted separately:
 * StartCountingWrites opens an inotify watch and TakeWrites empties it, so the first must run
 * before the second.
 */
#include "chooser_env.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "prefs/Utils.h"
#include "toolkit/modal.h"

namespace chooser_env {

void ChooserTest::SetUp() {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  SetupTest::SetUp();
}

void ChooserTest::TearDown() {
  // Closing comes before the check so that exceptions raised while windows close are reported too.
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  window.reset();
  panel = nullptr;
  if (inotify_ >= 0) close(inotify_);
  inotify_ = -1;
  SetupTest::TearDown();
  fw::SetClockSource(nullptr);
}

void ChooserTest::UseThreeDisplays() {
  UseDisplays({{1, "DEL", "", "Dell One", 0, 0, 1920, 1080},
               {2, "SAM", "", "Sam Two", 1920, 0, 1600, 900},
               {3, "GSM", "", "LG Three", 3520, 0, 1280, 1024}});
}

void ChooserTest::OpenPanel() {
  window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetBounds(fw::Rect{100, 100, 600, 520});
  window->Show();
  fw::testing::ProcessEvents();
  panel = &window->Add<displaySetupChooser>("display", 20, 20, displaySetupChooser::kWidth,
                                            displaySetupChooser::kHeight);
  // Connected after the panel is built, so events raised by its constructor are not counted.
  panel->onChanged = [this] { ++changes; };
  fw::testing::ProcessEvents();
}

void ChooserTest::RunFor(int64_t ms) {
  fw::Thread::Sleep(ms);
  fw::testing::ProcessEvents();
}

void ChooserTest::ClickOn(fw::Control& control) { ClickAt(control, control.Width() / 2, control.Height() / 2); }

void ChooserTest::ClickAt(fw::Control& control, int x, int y) {
  // The pointer first goes to the far corner of the window, so each click begins with a fresh move
  // onto the control, even twice in a row on the same one.
  fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
  fw::testing::ProcessEvents();
  fw::testing::MouseMoveTo(control, x, y);
  fw::testing::Click(control, x, y);
  fw::testing::ProcessEvents();
}

void ChooserTest::ChooseRow(int row) {
  TavrelUI::OmbrixPopupMenu& menu = panel->menuDisplay();
  fw::testing::Click(menu);
  RunFor(200);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(menu.IsMenuOpen());
  fw::testing::Click(*menu.MenuListbox(), 40, row * TavrelUI::OmbrixPopupMenu::kRowHeight + 16);
  fw::testing::ProcessEvents();
  // Past the time in which the pop-up refuses a press after closing.
  RunFor(TavrelUI::OmbrixPopupMenu::kReopenDelayMilliseconds + 20);
}

std::vector<std::string> ChooserTest::EntryTexts() const {
  std::vector<std::string> out;
  const TavrelUI::OmbrixPopupMenu& menu = panel->menuDisplay();
  for (int i = 0; i <= menu.LastItemIndex(); ++i) out.push_back(menu.ItemAt(i)->Text());
  return out;
}

int ChooserTest::SelectedIndex() const {
  const TavrelUI::OmbrixPopupMenu& menu = panel->menuDisplay();
  return menu.IndexOf(menu.SelectedItem());
}

TavrelUI::OmbrixModalContainer* ChooserTest::SheetContent() const {
  TavrelUI::OmbrixModal* sheet = panel->modalSwitch ? panel->modalSwitch : panel->modalControl;
  return sheet ? sheet->container() : nullptr;
}

void ChooserTest::Slide() { RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100); }

void ChooserTest::StartCountingWrites() {
  // The watch below needs an existing folder.
  std::filesystem::create_directories(RecordFolderPath());
  if (inotify_ < 0) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify_, 0);
  ASSERT_GE(inotify_add_watch(inotify_, RecordFolderPath().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  // Events from before this point are thrown away, so counting starts at zero even when the
  // descriptor is reused.
  TakeWrites();
}

std::map<std::string, int> ChooserTest::TakeWrites() {
  std::map<std::string, int> out;
  alignas(inotify_event) char buffer[8192];
  while (true) {
    // The descriptor is non-blocking: with nothing queued, read returns -1 and the loop ends
    // instead of waiting.
    const ssize_t n = read(inotify_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len ? event->name : "";
      // A record file is written whole under another name and renamed over
      // the old one; a direct write of the file itself counts as well.
      if (name.size() > 4 && name.substr(name.size() - 4) == ".xml") ++out[name];
      // Events vary in length: the name is padded and len counts the padding, so the next event
      // starts right after it.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return out;
}

std::string ChooserTest::RecordFileOf(const plugins::Lumtra& display) const {
  return DisplayInfo::RecordFileName(Utils::GetComputerName(), DeviceSupport::GetMonitorNameNEW(display.GetMonitorHandle()));
}

}  // namespace chooser_env
