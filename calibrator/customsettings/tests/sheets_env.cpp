#include "sheets_env.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fw/files.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"

namespace sheets_env {
namespace {

constexpr const char* kDescription = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } }
] })";

}  // namespace

std::string SheetTest::DescriptionText() const { return kDescription; }

void SheetTest::SetUp() {
  world_ = std::make_unique<test_world::World>(
      test_world::Options{.description = DescriptionText(), .drivenClock = true, .firstDisplay = true});
  dir_ = world_->Folder();
  fw::SetUserLocale("en_US");
  Globals::gNewPrefs = std::make_shared<XmlPreferences>("Tavrel", "Tavrel X2", "Preferences.xml");
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 1);
  window = fw::NewWindow<TavrelUI::OmbrixWindow>();
  window->SetBounds(fw::Rect{100, 100, 800, 560});
  window->Show();
  fw::testing::ProcessEvents();
}

void SheetTest::TearDown() {
  world_.reset();
  window.reset();
  fw::SetUserLocale("");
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
