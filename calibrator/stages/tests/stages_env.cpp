#include "stages_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fw/json.h"
#include "fw/localize.h"
#include "fw/ui_testing.h"

namespace stages_test {

void StagesTest::SetUp() {
  MainWindowTest::SetUp();
  SetRunningShell(&oneClick);
  unsetenv("LANGUAGE");
  std::filesystem::create_directories(folder_ + "/translations");
  fw::SetTranslationsFolder(folder_ + "/translations");
}

void StagesTest::TearDown() {
  host.reset();
  unsetenv("LANGUAGE");
  fw::ReloadTranslations();
  MainWindowTest::TearDown();
}

void StagesTest::MakeHost() {
  host = fw::NewWindow<TavrelUI::OmbrixWindow>();
  host->SetWidth(1216);
  host->SetHeight(551);
  host->Show();
  fw::testing::ProcessEvents();
}

void StagesTest::UseTranslation(const std::string& code, const std::map<std::string, std::string>& texts) {
  fw::JSONItem json;
  for (const auto& [key, text] : texts) json.SetValue(key, fw::Variant(text));
  std::ofstream(folder_ + "/translations/" + code + ".json") << json.ToString();
  setenv("LANGUAGE", code.c_str(), 1);
  fw::ReloadTranslations();
}

void StagesTest::ClickOn(fw::Control& control) {
  fw::testing::MoveMouse(*host, host->Width() - 1, host->Height() - 1);
  fw::testing::ProcessEvents();
  fw::testing::MouseMoveTo(control, control.Width() / 2, control.Height() / 2);
  fw::testing::Click(control);
  fw::testing::ProcessEvents();
}

fw::Picture StagesTest::RenderHost() {
  fw::Picture picture = host->BitmapForCaching(host->Width(), host->Height());
  host->DrawInto(picture.GetGraphics(), 0, 0);
  return picture;
}

}  // namespace stages_test
