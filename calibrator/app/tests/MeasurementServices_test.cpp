#include "app/App.h"

#include <gtest/gtest.h>

#include "fw/exceptions.h"

namespace {

// An application object that is not the main application's (a tool's).
class OtherApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> HelpFolder() const override { return std::nullopt; }
  fw::Window* MainAppWindow() const override { return nullptr; }
  void Quit(int) override {}
  void DoBeep() override {}
};

TEST(MeasurementServices, TheRunningMainApplicationObjectCarriesThem) {
  AppInterface* previous = HasRunningApp() ? &RunningApp() : nullptr;
  {
    App app;
    EXPECT_EQ(&MainApp(), &app);
    EXPECT_EQ(MainApp().m_displayType, 2);
    EXPECT_FALSE(MainApp().AppDialogExists);
    // Before the backlight lists are set up, and after, the Wide LED entry
    // gives the colorimeter's code 2.
    EXPECT_EQ(app.IndexBacklightPopupToFirmware(app.fIndexWideLED), 2);
    app.IndexBacklightPopupsInit();
    EXPECT_EQ(app.IndexBacklightPopupToFirmware(app.fIndexWideLED), 2);
  }
  OtherApp other;
  SetRunningApp(&other);
  EXPECT_THROW(MainApp(), fw::NilObjectException);
  SetRunningApp(nullptr);
  EXPECT_THROW(MainApp(), fw::NilObjectException);
  SetRunningApp(previous);
}

}  // namespace
