// The advanced settings and ICC settings dialogs on the main preference
// file of the test's world, with the application object running: what
// they show for fresh and odd preferences, what OK stores and Cancel
// leaves, the refresh of the classic Identify Controls page, and the title
// rule after a move (and not after the opening's placement).
#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "dialogs_test/dialog_env.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "settingsdialogs/AdvancedSettings.h"
#include "settingsdialogs/ICC_Settings.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "stages/stageDisplaySetup.h"
#include "test_world/world.h"

namespace {

class SettingsDialogTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The base class runs first, then app_ takes the place of its application object, so that the
    // dialogs act on the App whose fields the tests read.
    SetRunningApp(&app_);
  }
  void TearDown() override {
    // The base's own application object goes back before its teardown, because app_ is a member of
    // this fixture and must not stay registered once the fixture is destroyed.
    SetRunningApp(&fakeApp_);
    DialogTest::TearDown();
  }

  // Every preference file of the world, path → bytes.
  std::map<std::string, std::string> PreferenceFiles() const {
    // Keyed by path, so comparing two of these maps catches a file that was added or removed as
    // well as one whose bytes changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
      if (entry.is_regular_file() && entry.path().extension() == ".xml")
        files[entry.path().string()] = test_world::ReadText(entry.path().string());
    return files;
  }

  // Shows a new dialog of class T modally; `step` runs while it is shown.
  template <class T>
  static void Show(std::function<void(T&)> step) {
    auto dialog = fw::NewWindow<T>();
    // Queued before ShowModal, which blocks until the dialog ends. The step therefore has to end
    // the dialog itself, usually by clicking OK or Cancel. A failed ASSERT inside it leaves only
    // the lambda, not the test.
    fw::testing::QueueModalStep([step](fw::Window& w) {
      fw::testing::ProcessEvents();
      auto* d = dynamic_cast<T*>(&w);
      ASSERT_NE(d, nullptr);
      step(*d);
    });
    dialog->ShowModal();
    dialog->Close();
  }
  // Queues the step of a nested modal dialog of class T.
  template <class T>
  static void WhenShown(std::function<void(T&)> step) {
    // This only queues; it neither creates nor closes a window. Call it before the click that
    // opens the nested dialog, since that click does not return until the nested dialog has ended.
    fw::testing::QueueModalStep([step](fw::Window& w) {
      fw::testing::ProcessEvents();
      auto* d = dynamic_cast<T*>(&w);
      ASSERT_NE(d, nullptr);
      step(*d);
    });
  }

  App app_;
};

using AdvancedSettings = SettingsDialogTest;
using ICCSettings = SettingsDialogTest;

// The delta E preference is held in tenths: the "45" typed here is stored as 45 and shown as "4.5"
// when the dialog is next opened. Both popups store the index of the chosen row, so row 9, "None",
// is stored as "9".
TEST_F(AdvancedSettings, FreshPreferencesAndWhatOKStores) {
  Show<::AdvancedSettings>([](::AdvancedSettings& d) {
    EXPECT_EQ(d.m_MaxDeltaE().Text(), "3.0");
    EXPECT_FALSE(d.m_ShowRGB().Value());
    EXPECT_FALSE(d.CheckBox_DarkMode().Value());
    EXPECT_TRUE(d.CheckBox_ContinuousMeasuring().Value());
    EXPECT_EQ(d.m_AnimationStyleDialog_popup().RowText(d.m_AnimationStyleDialog_popup().ListIndex()), "Grow");
    EXPECT_EQ(d.m_AnimationStyleWindow_popup().RowText(d.m_AnimationStyleWindow_popup().ListIndex()), "On");
    EXPECT_FALSE(d.PB_Help().Visible() || d.m_ProfileLocation().Visible() || d.CheckBox_GeekLuminance().Visible());
    d.m_MaxDeltaE().SetFocus();
    d.m_MaxDeltaE().SelectAll();
    // With the whole text selected, the backspace empties the field, so the digits typed next
    // replace "3.0" instead of being added to it.
    fw::testing::PressKey(d, "\b");
    fw::testing::Type(d, "45");
    fw::testing::Click(d.StaticTextEX4(), 4, 10);  // the caption ticks its box
    fw::testing::Click(d.CheckBox_ContinuousMeasuring());
    fw::testing::ChooseRow(d.m_AnimationStyleDialog_popup(), 9);
    fw::testing::ChooseRow(d.m_AnimationStyleWindow_popup(), 1);
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Pref("maxDeltaE"), "45");
  EXPECT_EQ(Pref("showRGBSliders"), "True");
  EXPECT_EQ(Pref("Dark_Mode"), "False");
  EXPECT_EQ(Pref("Cont_Meas_Precal"), "False");
  // OK has to update the running application's flag along with the stored preference, so both are
  // checked.
  EXPECT_FALSE(app_.fPrecalContMeas);
  EXPECT_EQ(Pref("ombrixModalAnimationStyle"), "9");
  EXPECT_EQ(Pref("ombrixDisableMainSlide"), "1");
  EXPECT_EQ(Pref("profileLocation"), "1");
  // A second dialog object has nothing left over from the first, so what it shows must come from
  // the stored preferences.
  Show<::AdvancedSettings>([](::AdvancedSettings& d) {
    EXPECT_EQ(d.m_MaxDeltaE().Text(), "4.5");
    EXPECT_TRUE(d.m_ShowRGB().Value());
    fw::testing::Click(d.PB_Cancel1());
  });
}

TEST_F(AdvancedSettings, CancelWritesNothing) {
  // Writing one value makes sure a preference file exists. Without any file, two empty maps would
  // compare equal and the test would prove nothing, which the ASSERT below also guards against.
  Globals::gNewPrefs->SetValue("Dark_Mode", false);
  const auto before = PreferenceFiles();
  ASSERT_FALSE(before.empty());
  // Set to the opposite of what the clicks lead to: the box starts ticked and is unticked below,
  // so an OK would turn this flag false.
  app_.fPrecalContMeas = true;
  Show<::AdvancedSettings>([](::AdvancedSettings& d) {
    fw::testing::Click(d.StaticTextEX7(), 4, 10);
    EXPECT_TRUE(d.CheckBox_DarkMode().Value());
    fw::testing::Click(d.CheckBox_ContinuousMeasuring());
    // None of these keys may act as OK or Cancel; only a click on a button ends this dialog. The
    // key code is printed on failure because the characters themselves are unprintable.
    for (const char* key : {"\r", "\x03", "\x1b"}) {
      fw::testing::PressKey(d, key);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(d.Visible()) << int(key[0]);
    }
    fw::testing::Click(d.PB_Cancel1());
  });
  EXPECT_EQ(PreferenceFiles(), before);
  EXPECT_TRUE(app_.fPrecalContMeas);
}

TEST_F(AdvancedSettings, EveryLabelIsSetAt14Points) {
  Show<::AdvancedSettings>([](::AdvancedSettings& d) {
    int labels = 0;
    for (int i = 0; i < d.ControlCount(); ++i) {
      const auto* label = dynamic_cast<const fw::Label*>(d.ControlAt(i));
      if (!label) continue;
      ++labels;
      EXPECT_EQ(label->FontSize(), 14) << label->Name();
    }
    // The count keeps the loop from passing by finding no labels, and it must be changed when a
    // label is added to or removed from the dialog.
    EXPECT_EQ(labels, 13);
    fw::testing::Click(d.PB_Cancel1());
  });
}

TEST_F(AdvancedSettings, AnimationRowsAndStoredValuesOutsideThem) {
  const std::vector<std::string> names = {"Grow",       "Reveal",     "Window Shade",    "Slide Up",      "Slide Down",
                                          "Slide Left", "Slide Right", "Roll Horizontal", "Roll Vertical", "None"};
  // The valid rows are 0 to 9, so 12 lies above the range and -3 below it. Both must show as row
  // 0, and OK then stores the 0 that is shown in place of the odd value.
  Globals::gNewPrefs->SetValue("ombrixModalAnimationStyle", int64_t{12});
  Globals::gNewPrefs->SetValue("ombrixDisableMainSlide", int64_t{-3});
  Show<::AdvancedSettings>([&](::AdvancedSettings& d) {
    ASSERT_EQ(d.m_AnimationStyleDialog_popup().RowCount(), 10);
    for (int row = 0; row < 10; ++row) EXPECT_EQ(d.m_AnimationStyleDialog_popup().RowText(row), names[row]);
    EXPECT_EQ(d.m_AnimationStyleDialog_popup().ListIndex(), 0);
    EXPECT_EQ(d.m_AnimationStyleWindow_popup().ListIndex(), 0);
    fw::testing::Click(d.PB_OK1());
  });
  EXPECT_EQ(Pref("ombrixModalAnimationStyle"), "0");
  EXPECT_EQ(Pref("ombrixDisableMainSlide"), "0");
}

TEST_F(AdvancedSettings, OKSetsTheIdentifyControlsPageUpAgainOnlyOnItsPanel) {
  auto wizard = fw::NewWindow<AppDialog>();
  app_.AppDialog = wizard.get();
  int activations = 0;
  // Counts how often page 15 is set up. The first round runs while another page is current and
  // expects no call from OK; the second runs on page 15 and expects exactly one.
  wizard->PagePanel1().Page(15).onSetActive = [&] { ++activations; };
  for (bool onPage : {false, true}) {
    SCOPED_TRACE(onPage);
    if (onPage) wizard->PagePanel1().CurrentPage()->WP_Go(15);
    // Going to the page may itself call the handler, so the count is cleared after the move and
    // only calls caused by the dialog are left.
    activations = 0;
    Show<::AdvancedSettings>([](::AdvancedSettings& d) { fw::testing::Click(d.PB_OK1()); });
    EXPECT_EQ(activations, onPage ? 1 : 0);
  }
  // The application's pointer is cleared before the window goes, because app_ outlives the wizard.
  app_.AppDialog = nullptr;
  wizard->Close();
}

// A shell with no colorimeter, enough for the main window to stand.
class QuietShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override { return false; }
  bool SensorSupportsMonitor() override { return false; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
};

TEST_F(AdvancedSettings, OKShowsTheNewerMainWindowsDisplaySetupStageAgain) {
  QuietShell shell;
  // The shell is registered before the main window is built and removed only after the inner block
  // has closed and released that window, so the window never stands without one.
  SetRunningShell(&shell);
  {
    auto main = fw::NewWindow<ombrixMainWindow>();
    ASSERT_NE(main->displaySetupStage, nullptr);
    app_.AppDialogOmbrix = main.get();
    int shown = 0;
    // Attached after the window is built, so showings during its construction are not counted and
    // the single OK must bring the count to exactly 1.
    main->displaySetupStage->onShown = [&] { ++shown; };
    Show<::AdvancedSettings>([](::AdvancedSettings& d) {
      fw::testing::Click(d.m_ShowRGB());
      fw::testing::Click(d.PB_OK1());
    });
    EXPECT_EQ(shown, 1);
    Show<::AdvancedSettings>([](::AdvancedSettings& d) { fw::testing::Click(d.PB_Cancel1()); });
    EXPECT_EQ(shown, 1) << "Cancel refreshes nothing";
    app_.AppDialogOmbrix = nullptr;
    main->Close();
    fw::testing::ProcessEvents();
  }
  SetRunningShell(nullptr);
}

TEST_F(AdvancedSettings, AfterAMoveTheTitleStandsByWhetherItsTextFits) {
  // The two font metrics give text of different widths, to try both title positions. Which one is
  // expected is not assumed: the title is measured with the same Graphics it is drawn into and
  // compared with its label's width.
  for (double advance : {0.5, 2.0}) {
    SCOPED_TRACE(advance);
    fw::SetFontMetrics(std::make_shared<fw::FixedFontMetrics>(advance));
    auto d = fw::NewWindow<::AdvancedSettings>();
    d->DoWindowsWindowMovedMouseUp();
    fw::Picture picture(d->Width(), d->Height());
    fw::Graphics& g = picture.GetGraphics();
    const bool wider = g.TextWidth(d->m_MaxDeltaE_Title().Text()) > d->m_MaxDeltaE_Title().Width();
    // The position is checked only after this drawing, which follows the move handler. By then the
    // pending flag must be cleared and the expansion marked as done.
    d->DrawInto(g, 0, 0);
    EXPECT_EQ(d->m_MaxDeltaE_Title().Top(),
              wider ? ::AdvancedSettings::kWrappedTitleTop : ::AdvancedSettings::kTitleTop);
    EXPECT_FALSE(d->fUpdateControlPosition);
    EXPECT_TRUE(d->fExpansionDone);
    d->Close();
  }
  // The metrics are set for the whole process, so they are reset here to keep the fixed widths out
  // of later tests.
  fw::SetFontMetrics(nullptr);
}

// The world on one display of the size given.
class AdvancedSettingsOnAScreen : public SettingsDialogTest,
                                  public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::string Displays() const override {
    return R"("displays": [ { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": )" +
           std::to_string(GetParam().first) + R"(, "height": )" + std::to_string(GetParam().second) +
           R"( }, "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } } ])";
  }
};

// Takes the user's path through the application: wizard, preferences dialog, advanced dialog. Each
// modal dialog is nested in the one before, so the checks on the recorded rectangles run only
// after ShowPreferencesDialog has returned.
TEST_P(AdvancedSettingsOnAScreen, OpenedFromThePreferencesTheTitleStandsBesideItsField) {
  ::AppDialog* wizard = app_.NewClassicWizard();
  wizard->Show();
  fw::testing::ProcessEvents();
  struct Case {
    const char* name;
    int dx, dy;  // where the user has put the wizard
  };
  for (const Case& c : {Case{"the wizard where it opened", 0, 0}, Case{"the wizard moved", 137, -41},
                        Case{"the wizard moved by an odd amount", -251, 63}}) {
    SCOPED_TRACE(c.name);
    // The offsets add up over the cases, since the same wizard is moved each time: the third case
    // stands at 137 - 251 = -114 across and -41 + 63 = 22 down from where it opened.
    wizard->SetLeft(wizard->Left() + c.dx);
    wizard->SetTop(wizard->Top() + c.dy);
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(opening);
      fw::Rect title, field, placed;
      int draggedTop = 0;
      // Steps run in the order queued. This one serves the preferences dialog; its first click
      // opens the advanced dialog, which uses up the next step, and only when that has closed does
      // the click on Cancel follow.
      fw::testing::QueueModalStep([](fw::Window& w) {
        fw::testing::ProcessEvents();
        fw::testing::Click(dynamic_cast<::PreferencesDialog&>(w).PB_AdvSettings());
        fw::testing::Click(dynamic_cast<::PreferencesDialog&>(w).PB_Cancel1());
      });
      WhenShown<::AdvancedSettings>([&](::AdvancedSettings& d) {
        RunFor(500);  // the opening's own placement is long over
        fw::testing::PixelAt(d, 5, 5);
        title = d.m_MaxDeltaE_Title().Bounds();
        field = d.m_MaxDeltaE().Bounds();
        placed = d.Bounds();
        // A drag by the user still re-places the title.
        services_->mouseDown = true;
        // The move is made while the mouse button counts as held, which is what makes it a drag by
        // the user and not a placement by the program.
        d.SetLeft(d.Left() + 30);
        services_->mouseDown = false;
        RunFor(100);
        fw::testing::PixelAt(d, 5, 5);
        draggedTop = d.m_MaxDeltaE_Title().Top();
        fw::testing::Click(d.PB_Cancel1());
      });
      app_.ShowPreferencesDialog();
      EXPECT_EQ(title, (fw::Rect{301, 14, 239, 20})) << "beside the field, as designed";
      // The title's right edge is 301 + 239 = 540, which must lie left of the field, so the two
      // cannot overlap sideways.
      EXPECT_LT(title.left + title.width, field.left);
      EXPECT_LT(title.top, field.top + field.height);
      // Centred over the wizard (the half points cut off towards 0).
      EXPECT_EQ(placed.left, static_cast<int>(wizard->Left() + (wizard->Width() - placed.width) / 2.0));
      // Dividing by 2.0 keeps the half until the whole sum is cut. With the wizard's top at -100
      // and a height difference of 99 the sum is -50.5, cut to -50; an integer division first
      // would give -100 + 49 = -51.
      EXPECT_EQ(placed.top, static_cast<int>(wizard->Top() + (wizard->Height() - placed.height) / 2.0));
      EXPECT_EQ(draggedTop, ::AdvancedSettings::kTitleTop);
    }
  }
  // Both steps of each opening must have been used up; one left in the queue would mean that a
  // dialog never appeared and its checks never ran.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  wizard->Close();
  fw::testing::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(AdvancedSettings, AdvancedSettingsOnAScreen,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{1920, 1200}),
                         [](const auto& info) {
                           // Names each case by its screen size, for example 1024x768, so a
                           // failure shows which display it was.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// The ICC dialog's OK stores its choices at once: the advanced dialog that opened it is cancelled
// afterwards, and both preferences must still be 1.
TEST_F(ICCSettings, FreshChoicesCaptionsAndOKFromTheAdvancedDialog) {
  Show<::AdvancedSettings>([](::AdvancedSettings& d) {
    WhenShown<ICC_Settings>([](ICC_Settings& icc) {
      // The sets' members by index, of the dialog's classes; none beyond.
      EXPECT_EQ(icc.m_ICC_Version(1), &icc.m_ICC_Version1);
      EXPECT_EQ(icc.m_AdaptationMode(1), &icc.m_AdaptationMode1);
      EXPECT_EQ(icc.m_ICC_Version(2), nullptr);
      EXPECT_TRUE(icc.m_ICC_Version0.Value());
      EXPECT_TRUE(icc.m_AdaptationMode0.Value());
      EXPECT_FALSE(icc.PB_Help.Visible());
      fw::testing::Click(icc.StaticTextEX3, 4, 10);  // "XYZ Scaling"
      EXPECT_TRUE(icc.m_AdaptationMode1.Value());
      EXPECT_FALSE(icc.m_AdaptationMode0.Value());
      EXPECT_TRUE(icc.m_ICC_Version0.Value()) << "the groups are independent";
      fw::testing::Click(icc.StaticTextEX2, 4, 10);  // "4.0"
      for (const char* key : {"\r", "\x1b"}) fw::testing::PressKey(icc, key);
      fw::testing::ProcessEvents();
      EXPECT_TRUE(icc.Visible());
      fw::testing::Click(icc.PB_OK);
    });
    fw::testing::Click(d.PB_ICCSettings());
    fw::testing::Click(d.PB_Cancel1());
  });
  EXPECT_EQ(Pref("ICC_FileVersion"), "1");
  EXPECT_EQ(Pref("CAM_Mode"), "1");
  Show<ICC_Settings>([](ICC_Settings& icc) {
    EXPECT_TRUE(icc.m_ICC_Version1.Value());
    EXPECT_TRUE(icc.m_AdaptationMode1.Value());
    // Picks the other version and then cancels, so the stored "1" checked below shows that Cancel
    // left it alone.
    fw::testing::Click(icc.StaticTextEX1, 4, 10);
    fw::testing::Click(icc.PB_Cancel);
  });
  EXPECT_EQ(Pref("ICC_FileVersion"), "1");
}

TEST_F(ICCSettings, StoredValuesOutsideTheRowsShowAndStoreRowZero) {
  // Each group has only rows 0 and 1, so 7 and 2 match no button. The dialog falls back to row 0,
  // and OK replaces the stored values with it.
  Globals::gNewPrefs->SetValue("ICC_FileVersion", int64_t{7});
  Globals::gNewPrefs->SetValue("CAM_Mode", int64_t{2});
  Show<ICC_Settings>([](ICC_Settings& icc) {
    EXPECT_TRUE(icc.m_ICC_Version0.Value());
    EXPECT_TRUE(icc.m_AdaptationMode0.Value());
    fw::testing::Click(icc.PB_OK);
  });
  EXPECT_EQ(Pref("ICC_FileVersion"), "0");
  EXPECT_EQ(Pref("CAM_Mode"), "0");
}

// The profile the calibration library writes next for the current display,
// as Little CMS reads it: its version and whether it has a 'chad' tag.
struct WrittenProfile {
  // These defaults are also the result when no profile could be read; version 0 matches neither
  // version expected by the test, so such a failure cannot pass.
  double version = 0;
  bool chad = false;
};
WrittenProfile WriteAndRead(const std::string& folder, const std::string& name) {
  WrittenProfile result;
  EXPECT_EQ(plugins::SaveProfileToDisk(Globals::gGamma, name, "", 1, false), 0);
  std::string path;
  // Searches the whole folder tree, so the test does not depend on the subfolder the profile is
  // written to.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename() == name + ".icc") path = entry.path().string();
  EXPECT_FALSE(path.empty()) << name;
  // An EXPECT does not stop the function, and an ASSERT cannot be used in one that returns a
  // value, so each failure needs its own return before the path or handle is used.
  if (path.empty()) return result;
  cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
  EXPECT_NE(profile, nullptr) << path;
  if (!profile) return result;
  result.version = cmsGetProfileVersion(profile);
  result.chad = cmsIsTag(profile, cmsSigChromaticAdaptationTag);
  cmsCloseProfile(profile);
  return result;
}

TEST_F(ICCSettings, TheNextProfileWrittenFollowsTheChoice) {
  ASSERT_FALSE(Globals::gGamma.IsNil());
  // Clicks a caption in both groups every time, so the outcome does not depend on what an earlier
  // call left selected.
  auto choose = [](int version, int adaptation) {
    Show<ICC_Settings>([=](ICC_Settings& icc) {
      fw::testing::Click(version ? icc.StaticTextEX2 : icc.StaticTextEX1, 4, 10);
      fw::testing::Click(adaptation ? icc.StaticTextEX3 : icc.StaticTextEX4, 4, 10);
      fw::testing::Click(icc.PB_OK);
    });
  };
  choose(1, 1);
  const WrittenProfile v4 = WriteAndRead(dir_, "Four");
  EXPECT_NEAR(v4.version, 4.0, 1e-9);
  EXPECT_TRUE(v4.chad);
  // Both choices are reversed within the same run, so the second profile can only be right if the
  // preferences are read again for each write. Version 1 with XYZ Scaling gave 4.0 with the tag;
  // row 0 in both groups must give 2.4 without it.
  choose(0, 0);
  const WrittenProfile v2 = WriteAndRead(dir_, "Two");
  EXPECT_NEAR(v2.version, 2.4, 1e-9);
  EXPECT_FALSE(v2.chad);
}

}  // namespace
