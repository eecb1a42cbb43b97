/*
 * Runs the wizard application in the test process against a simulated display and colorimeter, and
 * drives it with clicks. SetUp builds the simulated world first, then sets the preferences, starts
 * the application and installs the factory profiles. ShowWizard must come before any helper that
 * presses a button or reads a page, since they all go through wizard_. Button presses drain the
 * event queue before returning, while the measuring steps move on only as Wait runs the driven
 * clock.
 */
#include "classic_road.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "classicmeasuring/PreCalDialog.h"
#include "colorsync/device_profiles.h"
#include "displays/displays.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "prefs/XmlPreferences.h"
#include "sim_testing/xvfb.h"

namespace classic_road {

fw::Control* FindShown(fw::ControlHost& host, const std::function<bool(fw::Control&)>& test) {
  for (int i = 0; i < host.ControlCount(); ++i) {
    fw::Control* control = host.ControlAt(i);
    // A hidden container is skipped with everything in it, so a match inside it is not returned
    // even if that control itself counts as shown.
    if (!control->IsShown()) continue;
    if (test(*control)) return control;
    if (auto* inner = dynamic_cast<fw::ContainerControl*>(control))
      if (fw::Control* found = FindShown(*inner, test)) return found;
  }
  return nullptr;
}

void ClassicRoad::SaveProfileAs(const std::string& name) {
  WizardPage& page = *sheet().CurrentPage();
  auto* field = FindShown<fw::TextField>(page);
  ASSERT_NE(field, nullptr) << "the page has a name field";
  fw::testing::Click(*field);
  // The keys are sent to the window, not to the field, so the click comes first; emptying the
  // field keeps an earlier name from mixing with the typed one.
  field->SetText("");
  fw::testing::Type(*wizard_, name);
  auto* save = FindShown<fw::PushButton>(page, [](fw::PushButton& b) { return b.Caption() == "Save"; });
  ASSERT_NE(save, nullptr) << "the page has a Save button";
  fw::testing::Click(*save);
  fw::testing::ProcessEvents();
}

// Green starts at 94 and blue at 88, below red's 100, which leaves AdjustTheGains room to turn
// them up: from these values its steps of 2 and 4 bring both to 100 after three changes.
std::string ClassicRoad::Description() const {
  return R"({ "displays": [ { "id": 1, "connector": "SIM-1", "main": true,
      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 }, "capacity": 256,
      "edid": { "vendor": "TVR", "product": 4097, "serial": 1001, "name": "Tavrel Sim 24", "widthCm": 53, "heightCm": 30 },
      "model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                 "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 },
                 "noise": { "sigma": 0.001, "seed": 7 } },
      "controls": { "brightness": 100, "contrast": 100, "gains": [100, 94, 88], "preset": "9300K" },
      "presets": { "6500K": { "white": [0.3127, 0.3290] }, "9300K": { "white": [0.2848, 0.2932] } } } ],
    "colorimeters": [ { "kind": "H", "serial": "00000001", "display": 1 } ],
    "room": { "lux": 120 }, "usb": { "trace": "usb-trace.txt" } })";
}

void ClassicRoad::SetUp() {
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = Description(), .startUp = true});
  ASSERT_TRUE(world_->ok());
  Globals::gNewPrefs->SetValue("firstRun", "False", true);
  Globals::gNewPrefs->SetValue("SU_Check", "False", true);
  // The display's RGB gains are offered (the preferences' own switch).
  Globals::gNewPrefs->SetValue("showRGBSliders", "True", true);
  StartApplication();
  // As on any installed system, every display has a profile before its
  // first calibration: "Factory.icc" on the first, "Factory N.icc" on the
  // others.
  for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
    const plugins::Lumtra display = Globals::gGammaTracker.GetGammaObject(i);
    const std::string name = i == 0 ? "Factory" : "Factory " + std::to_string(i + 1);
    icc_test::Install(icc_test::NamedDisplayProfile(name), display.GetMonitorHandle(), name + ".icc");
  }
}

bool ClassicRoad::Until(const std::function<bool()>& done, double seconds) {
  // The limit is real time, but each round also moves the driven clock by one tick, so work
  // waiting on either can finish.
  return sim_testing::WithinRealTime(seconds, [&] {
    fw::testing::ProcessEvents();
    Wait(1);
    return done();
  });
}

void ClassicRoad::StartApplication() {
  wizard_.reset();
  fw::testing::CloseAllWindows();
  // Without this reset, make_unique would build the new application while the old one still
  // existed. The world, pages_ and grabs_ carry over to the next run.
  app_.reset();
  app_ = std::make_unique<RecordingApp>();
  app_->Event_Open();
  fw::testing::ProcessEvents();
}

void ClassicRoad::TearDown() {
  wizard_.reset();
  fw::testing::CloseAllWindows();
  app_.reset();
  world_.reset();
}

AppDialog& ClassicRoad::ShowWizard() {
  app_->SwitchToMode("Calibration Assistant");
  wizard_ = AppDialog::Instance();
  // Attached after the switch, so the opening page is not logged: a walk that opens on 54 and goes
  // on to 12 has 12 as its first entry.
  wizard_->PagePanel1().OnUpdateStatusBar = [this](int64_t page) { pages_.push_back(page); };
  fw::testing::ProcessEvents();
  return *wizard_;
}

std::vector<int64_t> ClassicRoad::TakePages() {
  std::vector<int64_t> taken;
  taken.swap(pages_);
  return taken;
}

void ClassicRoad::Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }

void ClassicRoad::Next() {
  ASSERT_TRUE(wizard_->NextButton().Enabled());
  fw::testing::Click(wizard_->NextButton());
  fw::testing::ProcessEvents();
}

void ClassicRoad::NextTo(int64_t expected) {
  Next();
  ASSERT_EQ(Page(), expected);
  // The running number keeps the pictures in walk order and apart when a page is shown twice: the
  // second one, on page 12, is "2-page-12".
  Grab(std::to_string(++grabs_) + "-page-" + std::to_string(expected));
}

void ClassicRoad::SetControls(uint32_t display, const std::function<void(sim::Controls&)>& change) {
  // The current state is read first so that controls which `change` leaves alone keep their
  // values.
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(display, &state));
  change(state.controls);
  ASSERT_TRUE(sim::SetControls(display, state.controls));
}

void ClassicRoad::AdjustTheGains(fw::Window& w) {
  auto* window = dynamic_cast<PreCalDialog*>(&w);
  ASSERT_NE(window, nullptr) << "the pre-calibration window";
  for (int i = 0; i < 4000 && window->mWithinTolerance != 1 && !window->IsClosed(); ++i) {
    Wait(6);
    // Twenty waits of 6 ticks put 120 ticks, two seconds of driven time, between changes, so
    // readings can follow each one.
    if (i % 20 == 19)
      SetControls(1, [](sim::Controls& c) {
        c.gains[1] = std::min(100.0, c.gains[1] + 2);
        c.gains[2] = std::min(100.0, c.gains[2] + 4);
      });
  }
  ASSERT_EQ(window->mWithinTolerance, 1) << "the band is reached";
  window->ID_Continue().Press();
}

std::string ClassicRoad::AssignedProfile(uint32_t display) {
  colorsync::DeviceProfileRecord record;
  if (!colorsync::DeviceProfileStore().Find(displays::UUIDForDisplayID(display), &record)) return "";
  return record.profilePath;
}

void ClassicRoad::Back() {
  fw::testing::Click(wizard_->BackButton());
  fw::testing::ProcessEvents();
}

void ClassicRoad::Grab(const std::string& name) {
  // Errors are collected even when no pictures are wanted, and being non-fatal they do not stop
  // the picture.
  for (const auto& e : fw::testing::TakeModalErrors()) ADD_FAILURE() << name << ": " << e;
  const char* folder = std::getenv("TAVREL_CLASSIC_ROAD_GRABS");
  if (folder && *folder && wizard_) fw::testing::GrabToPNG(*wizard_, std::string(folder) + "/" + name + ".png");
}

std::string ClassicRoad::ConfigFolder() const { return world_->Folder() + "/config"; }
std::string ClassicRoad::DataFolder() const { return world_->Folder() + "/data"; }

std::vector<int> ClassicRoad::ColorimeterModes() {
  std::vector<int> modes;
  if (!sim::Enabled() || sim::Active().usbTrace.empty()) return modes;
  std::ifstream in(sim::Active().usbTrace);
  const std::string mark = " mode ";
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(mark);
    // In a line such as "colorimeter read mode 0" the mark is found at 16 and the number is read
    // from 22. The whole trace is read on each call, so a caller wanting only later readings
    // remembers the earlier size.
    if (line.rfind("colorimeter ", 0) == 0 && at != std::string::npos) modes.push_back(std::stoi(line.substr(at + mark.size())));
  }
  return modes;
}

}  // namespace classic_road
