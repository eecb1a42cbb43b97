#include "sheets_env.h"

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fw/clock.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"

namespace sheets_env {
namespace {

constexpr const char* kDescription = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } }
] })";

// A fresh folder holding the description and the XDG folders, taken into use.
std::string UseWorld(const std::string& description) {
  static int run = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("customsettings-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "description.json") << description;
  setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  sim::Reset();
  return dir.string();
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = UseWorld(kDescription);
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::StopApplication();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

std::string SheetTest::DescriptionText() const { return kDescription; }

void SheetTest::SetUp() {
  dir_ = UseWorld(DescriptionText());
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  fw::ScriptedServices::Install();
  fw::SetUserLocale("en_US");
  Globals::gNewPrefs = std::make_shared<XmlPreferences>("Tavrel", "Tavrel X2", "Preferences.xml");
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    FAIL() << e.what();
  }
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 1);
  Globals::gGammaTracker.SetCurrentGammaObject(0);
  Globals::RefreshGammaObject();
  ASSERT_FALSE(Globals::gGamma.IsNil());
  window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetBounds(fw::Rect{100, 100, 800, 560});
  window->Show();
  fw::testing::ProcessEvents();
}

void SheetTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  window.reset();
  Globals::gGamma = plugins::Lumtra();
  Globals::gGammaTracker = plugins::LumtraTracker();
  Globals::gNewPrefs.reset();
  fw::SetUserLocale("");
  fw::ScriptedServices::Uninstall();
  fw::SetClockSource(nullptr);
  sim::Reset();
  std::filesystem::remove_all(dir_);
}

void SheetTest::OpenContent(std::unique_ptr<TavrelUI::OmbrixModalContainer> made) {
  content = made.get();
  made->onOnAction = [this](const fw::JSONItem& result) {
    // The handler is dropped below: nothing of the closure is used after.
    SheetTest* self = this;
    self->content->onOnAction = nullptr;
    self->records.push_back(result);
    self->sheet->Close();
  };
  auto modal = std::make_unique<TavrelUI::OmbrixModal>(std::move(made));
  modal->onHidden = [this] { sheetHidden = true; };
  sheet = TavrelUI::OmbrixModal::ShowIn(std::move(modal), window.get());
  ASSERT_NE(sheet, nullptr);
  RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
}

void SheetTest::RunFor(int64_t ms) {
  fw::Thread::Sleep(ms);
  fw::testing::ProcessEvents();
}

void SheetTest::TypeInto(TavrelUI::OmbrixTextInputSingleLine& field, const std::string& text) {
  field.SetFocus();
  RunFor(TavrelUI::OmbrixTextInputSingleLine::kDeferredFocusMs + 10);
  field.SelectAll();
  if (text.empty()) Press("\b");
  else fw::testing::Type(*window, text);
}

void SheetTest::Press(const std::string& key) {
  fw::testing::PressKey(*window, key);
  fw::testing::ProcessEvents();
}

void SheetTest::PasteByKey(const std::string& text) {
  auto& scripted = dynamic_cast<fw::ScriptedServices&>(fw::InputState());
  scripted.SetClipboardText(text);
  scripted.modifiers.control = true;
  fw::testing::PressKey(*window, "v", true);
  scripted.modifiers.control = false;
  fw::testing::ProcessEvents();
}

void SheetTest::ClickOn(fw::Control& control) {
  // From a corner of the window, so that the pointer enters the control
  // whatever the last move was.
  fw::testing::MoveMouse(*window, window->Width() - 1, window->Height() - 1);
  fw::testing::ProcessEvents();
  fw::testing::MouseMoveTo(control, control.Width() / 2, control.Height() / 2);
  fw::testing::Click(control);
  fw::testing::ProcessEvents();
}

void SheetTest::ClickSurface() {
  fw::testing::Click(content->Surface(), 4, 4);
  fw::testing::ProcessEvents();
}

fw::Color SheetTest::ContentPixel(int x, int y) const {
  return fw::testing::PixelAt(*window, content->Left() + x, content->Top() + y);
}

void SheetTest::ExpectContentMatchesGolden(const std::string& name) const {
  fw::Picture whole = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(whole.GetGraphics(), 0, 0);
  const int w = content->Width(), h = content->Height();
  fw::Picture shot = fw::Picture::ForScale(w, h, 1);
  shot.GetGraphics().DrawPicture(whole, 0, 0, w, h, content->Left(), content->Top(), w, h);
  const char* source = std::getenv("TAVREL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fw::FolderItem golden(std::string(source) + "/calibrator/customsettings/tests/golden/" + name + ".png");
  if (std::getenv("TAVREL_UPDATE_GOLDEN")) shot.SaveAsPNG(golden);
  const fw::Picture expected = fw::Picture::Open(golden);
  ASSERT_EQ(expected.Width(), shot.Width());
  ASSERT_EQ(expected.Height(), shot.Height());
  int differing = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const fw::Color a = shot.Pixel(x, y), b = expected.Pixel(x, y);
      differing += std::abs(a.red - b.red) > 16 || std::abs(a.green - b.green) > 16 || std::abs(a.blue - b.blue) > 16;
    }
  EXPECT_LE(differing, shot.Width() * shot.Height() / 100) << name;
}

std::string SheetTest::Shown(const TavrelUI::OmbrixTextInputSingleLine& field) {
  const std::string text = field.Text();
  return text.find_first_of("0123456789") == std::string::npos ? "" : text;
}

std::string Hex(fw::Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red, c.green, c.blue);
  return s;
}

}  // namespace sheets_env
