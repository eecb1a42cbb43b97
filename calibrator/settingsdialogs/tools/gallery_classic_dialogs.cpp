#include "gallery_classic_dialogs.h"

#include <functional>
#include <memory>
#include <string>

#include "dialogs/OKCancelDialog.h"
#include "dialogs/ShellPictures.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "gallery_custom_settings.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/ToolApp.h"
#include "prefs/T3U_Prefs.h"
#include "settingsdialogs/AdvancedSettings.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "settingsdialogs/CustomValueDialogs.h"
#include "settingsdialogs/ICC_Settings.h"
#include "settingsdialogs/ManufDialog.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "settingsdialogs/RenameDisplay.h"
#include "test_world/world.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

namespace gallery {
namespace {

// The tools' application object with the program icon the dialogs show.
class IconApp : public ToolApp {
 public:
  fw::Picture GetTavrelIcon() const override { return TavrelXIcon(); }
};

// Shows the window, lets `pose` fill it, and writes it.
bool Save(fw::Window& window, const std::function<void()>& pose, const fw::FolderItem& file) {
  window.SetLeft(60);
  window.SetTop(60);
  window.Show();
  fw::AllowEventsFor(1);
  if (pose) pose();
  fw::DoEvents();
  fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
  window.DrawInto(whole.GetGraphics(), 0, 0);
  whole.SaveAsPNG(file);
  window.Close();
  fw::DoEvents();
  return file.Exists();
}

// Runs `show`, which shows a window modally as the application does, and
// writes that window from inside its modal run, then puts it away.
bool SaveModal(const std::function<void()>& show, const fw::FolderItem& file) {
  fw::testing::QueueModalStep([&file](fw::Window& window) {
    fw::DoEvents();
    fw::Picture whole = window.BitmapForCaching(window.Width(), window.Height());
    window.DrawInto(whole.GetGraphics(), 0, 0);
    whole.SaveAsPNG(file);
    window.Hide();
  });
  show();
  fw::DoEvents();
  return file.Exists();
}

}  // namespace

int WriteClassicDialogPictures(const fw::FolderItem& folder) {
  UseCalibrationObject();
  IconApp app;
  test_world::World page({.application = false, .services = false, .app = &app});
  int written = 0;
  {
    auto dialog = fw::NewWindow<CustomGammaDialog>();
    written += Save(*dialog, [&] { dialog->SetValue(2.2); }, folder.Child("classic-dialog-gamma.png"));
  }
  {
    auto dialog = fw::NewWindow<CustomLuminanceDialog>();
    written += Save(*dialog, [&] { dialog->SetValue(120); }, folder.Child("classic-dialog-luminance.png"));
  }
  if (!Globals::gGamma.IsNil()) {
    const int64_t kelvinBefore = Globals::gGamma.GetTargetKelvin();
    plugins::XYZColor whiteBefore;
    Globals::gGamma.GetTargetWhitePoint(whiteBefore);
    Globals::gGamma.SetTargetWhitePoint(-65);
    auto dialog = fw::NewWindow<CustomColorTemperatureDialog>();
    written += Save(*dialog, [&] { dialog->UpdateDeltaAB(true); }, folder.Child("classic-dialog-white-point.png"));
    Globals::gGamma.SetTargetWhitePoint(whiteBefore);
    Globals::gGamma.SetTargetWhitePoint(kelvinBefore);
  }
  {
    auto dialog = fw::NewWindow<ManufDialog>();
    written += Save(*dialog, [&] { dialog->SetValue("Studio Displays"); }, folder.Child("classic-dialog-manufacturer.png"));
  }
  {
    auto dialog = fw::NewWindow<RenameDisplay>();
    written += Save(
        *dialog,
        [&] {
          dialog->m_OldName().SetText("Studio");
          dialog->m_NewName().SetText("Studio Left");
        },
        folder.Child("classic-dialog-rename.png"));
  }
  {
    // The settings dialogs read the main preference file: a fresh one of
    // a world of their own.
    test_world::World prefsPage({.application = false, .services = false, .prefs = true});
    {
      auto dialog = fw::NewWindow<AdvancedSettings>();
      written += Save(*dialog, nullptr, folder.Child("classic-dialog-advanced.png"));
    }
    {
      auto dialog = fw::NewWindow<ICC_Settings>();
      written += Save(*dialog, nullptr, folder.Child("classic-dialog-icc.png"));
    }
    // The question box sized to a one-line notice and to the sensor
    // placement page's brightness notice with its box; the error window for
    // an error with a code.
    written += SaveModal(
        [] {
          OKCancelDialog::DoModal(Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved(), false, "", DialogStrings::IDS_OK(),
                                  false, "", 1, 0, 1);
        },
        folder.Child("classic-box-notice.png"));
    written += SaveModal(
        [] {
          OKCancelDialog::DoModal(Vask3_10_WizardStringsCHANGED::IDS_CAL_PlaceSensor1(), false,
                                  DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), true,
                                  "dontShowAgain_WaitToAdjustBrightness", 1, 0, 1);
        },
        folder.Child("classic-box-brightness.png"));
    written += SaveModal(
        [] {
          Utils::DisplayError("Couldn't locate the ColorSync profiles folder", -1, "CMSSupportMac",
                              "GetColorDirectory_Mac", false, 6);
        },
        folder.Child("classic-error-window.png"));
    {
      // With the utility's file beside it, as it opens without a device.
      Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
      const plugins::Vomerix sensorBefore = Globals::gSensor;
      auto dialog = fw::NewWindow<PreferencesDialog>();
      written += Save(*dialog, nullptr, folder.Child("classic-dialog-preferences.png"));
      Globals::gSensor = sensorBefore;
      Globals::gSensorSerial.clear();
      Globals::gT3U_Prefs.reset();
    }
  }
  return written;
}

}  // namespace gallery
