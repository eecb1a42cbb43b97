// The analysis application's globals and services in its own kind: the
// names, the shared folders, the report font, keys, alerts, prompts and
// backlight maps.
#include "analysis/globals.h"

#include <gtest/gtest.h>

#include "dialogs/AlertDialog.h"
#include "dialogs/TextPromptWindowModal.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Utils.h"
#include "test_world/world.h"

namespace {

// Runs each test in a simulated world with one display, translations and a gamma tracker. The
// report font is kept in a static that outlives a test, so it is cleared on both sides: before,
// against a name left by earlier tests, and after, so that a lookup set here does not reach later
// ones.
class AnalysisGlobals : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .translations = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    globals::ResetDefaultLangFontForTesting();
  }
  void TearDown() override {
    globals::ResetDefaultLangFontForTesting();
    WorldTest::TearDown();
  }
  std::string Config() const { return world_->sandbox().ConfigFolder(); }
};

TEST(AnalysisNames, TheMainApplicationsNameFromTheBundleName) {
  // The expected names hold only for this kind of application, so another identity ends the test
  // here.
  ASSERT_EQ(Utils::kApplicationIdentity.kind, Utils::ApplicationKind::Analysis);
  struct Case {
    const char *bundle, *main;
  } cases[] = {
      {"Tavrel X2 PXR", "Tavrel X2"},       {"Tavrel X2 PXR.app", "Tavrel X2"},
      {"Tavrel X2 pxr.app", "Tavrel X2"},   {"PXR Tavrel X2 PXR ", " Tavrel X2 PXR"},
      {"", ""},                             {"Tavrel X2.1 PXR.app", "Tavrel X21"},
      {"Tavrel X2.app", "Tavrel X2"},       {"Tavrel X2 \t", "Tavrel X2 \t"},  // ends with no blank
      {"Tavrel X2\t PXR", "Tavrel X2"},
  };
  // MainApplicationName itself takes out no dot and no ".app", so those changes come from
  // DeriveApplicationName. The case with two PXR shows that only the first one goes: the leading
  // blank stays, and so does the second PXR.
  for (const Case& c : cases) EXPECT_EQ(globals::MainApplicationName(c.bundle), c.main) << '"' << c.bundle << '"';
  EXPECT_EQ(globals::GetApplicationName(), "Tavrel X2");
  EXPECT_EQ(globals::GetApplicationNameForPXRPrefsFolder(), "Tavrel X2");
  EXPECT_EQ(globals::GetApplicationNameForTitle(), "Tavrel X2");
  // The shared modules' folder is the same one.
  EXPECT_EQ(Utils::GetApplicationNameForPrefsFolder(), "Tavrel X2");
}

TEST(AnalysisGlobalsStart, TheStartValues) {
  // Addresses are compared, not values: the names in globals must be the very objects of Globals,
  // so that a change through one is seen through the other.
  EXPECT_EQ(&globals::gGamma, &Globals::gGamma);
  EXPECT_EQ(&globals::gGammaTracker, &Globals::gGammaTracker);
  EXPECT_EQ(&globals::gNewPrefs, &Globals::gNewPrefs);
  EXPECT_EQ(globals::gSensorMode, 2);
  EXPECT_EQ(globals::currentthread, 0);
  EXPECT_FALSE(globals::gbFirstPage);
  EXPECT_FALSE(globals::MeasureLuminanceOnlyOnce);
  EXPECT_FALSE(globals::MeasureOSDonce);
  EXPECT_FALSE(globals::stopThread);
  EXPECT_TRUE(globals::Displayname.empty());
  EXPECT_FALSE(globals::gMath);
  EXPECT_FALSE(globals::gmeasure);
  EXPECT_FALSE(globals::gReportXML);
  EXPECT_FALSE(globals::gammut);
  EXPECT_FALSE(globals::mCalibrationAccuracyFile);
}

TEST_F(AnalysisGlobals, TheResultsFolderIsCreatedOnceInTheMainApplicationsFolder) {
  const std::string expected = Config() + "/Morvaleen/Tavrel X2/PXR";
  // Makes sure that the folder found below is the work of the call and not a leftover.
  ASSERT_FALSE(fw::FolderItem(expected).Exists());
  const fw::FolderItem first =
      globals::GetFolderItemForPXRReports("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
  EXPECT_EQ(first.Path(), expected);
  EXPECT_TRUE(first.IsFolder());
  // A file put in between the two calls shows that the second one neither empties nor replaces the
  // folder.
  fw::WriteFileAtomically(expected + "/kept.xml", "<PXR/>");
  EXPECT_EQ(globals::GetFolderItemForPXRReports("Morvaleen", "Tavrel X2").Path(), expected);
  EXPECT_TRUE(fw::FolderItem(expected + "/kept.xml").Exists());
  // The name with PXR must not have produced a folder of its own beside the main application's.
  EXPECT_FALSE(fw::FolderItem(Config() + "/Morvaleen/Tavrel X2 PXR").Exists());
}

TEST_F(AnalysisGlobals, TheReportFontByLanguage) {
  struct Case {
    const char* language;
    const char* code;
    const char* font;
  } cases[] = {
      {"ko", "KOR", "Nanum"},
      {"ja", "JPN", "Gothic64"},
      {"zh_CN", "CHS", "Gothic64"},
      {"ru", "RUS", "LiberationSans-Regular.ttf"},  // the system font's file
      {"fr", "fr", "LiberationSans-Regular.ttf"},   // a malformed code: "ENU"
  };
  // LANG_FONT is "Nanum" in each case, so the "ru" and "fr" rows also show that the system font
  // goes before it when the language has no font of its own.
  for (const Case& c : cases) {
    world_->UseTranslations(
        c.language, {{"globals.kLanguage", c.code}, {"globals.LANG_FONT", "Nanum"}, {"globals.LANG_FONT64", "Gothic64"}});
    // Without this the name found for "ko" would be returned for the languages after it.
    globals::ResetDefaultLangFontForTesting();
    EXPECT_EQ(globals::DefaultLangFont(), c.font) << c.code;
  }
  // Worked out once: a change of language later changes nothing.
  world_->UseTranslations("ko", {{"globals.kLanguage", "KOR"}, {"globals.LANG_FONT", "Nanum"}});
  // There is no reset before this call, so the name kept from the last case, "fr", is returned
  // although KOR would now give "Nanum".
  EXPECT_EQ(globals::DefaultLangFont(), "LiberationSans-Regular.ttf");
}

TEST_F(AnalysisGlobals, TheReportFontWithoutASystemFont) {
  // Each answer fails a different part of the check in DefaultLangFont: no value, an empty path,
  // and a path to a file that does not exist.
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>(""),
                                                   std::optional<std::string>("/no/such/Font.ttf")}) {
    // The answer is captured by value because the function stays in the font state after this turn
    // of the loop.
    globals::ResetDefaultLangFontForTesting([answer] { return answer; });
    EXPECT_EQ(globals::DefaultLangFont(), "System") << answer.value_or("<none>");
  }
  world_->UseTranslations("ru", {{"globals.kLanguage", "RUS"}, {"globals.LANG_FONT", "PT Sans"}});
  globals::ResetDefaultLangFontForTesting([] { return std::nullopt; });
  EXPECT_EQ(globals::DefaultLangFont(), "PT Sans");
}

TEST(AnalysisBacklight, TheMapsSwapZeroAndTwo) {
  const struct {
    int64_t row, code;
  } pairs[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  // Each pair is read in both directions, so the two maps are also shown to undo each other.
  for (const auto& p : pairs) {
    EXPECT_EQ(globals::IndexBacklightPopupToFirmware(p.row), p.code) << p.row;
    EXPECT_EQ(globals::IndexFirmwareToBacklightPopup(p.code), p.row) << p.code;
  }
  // Values outside 0 to 6 give 0 both ways and cannot be turned back into what they were.
  for (int64_t other : {-1, 7, 100}) {
    EXPECT_EQ(globals::IndexBacklightPopupToFirmware(other), 0) << other;
    EXPECT_EQ(globals::IndexFirmwareToBacklightPopup(other), 0) << other;
  }
}

// Push buttons in control order: a plain one, a disabled default, a hidden
// default, a cancel button.
class Buttons : public fw::Window {
 public:
  Buttons() {
    for (const char* name : {"plain", "disabledDefault", "default", "cancel"}) {
      auto& b = Add<fw::PushButton>(name, 10, 10, 80, 22);
      // Each button only notes its name, so the list shows which buttons were pushed, how often
      // and in what order.
      b.onAction = [this, name] { pushed.push_back(name); };
    }
    // The disabled default stands before the usable one: a search that stopped at the first
    // default button would push nothing.
    Find<fw::PushButton>("disabledDefault")->SetDefault(true);
    Find<fw::PushButton>("disabledDefault")->SetEnabled(false);
    Find<fw::PushButton>("default")->SetDefault(true);
    Find<fw::PushButton>("default")->SetVisible(false);
    Find<fw::PushButton>("cancel")->SetCancel(true);
  }
  std::vector<std::string> pushed;
};

TEST_F(AnalysisGlobals, ReturnEnterAndEscapeAndHiddenButtons) {
  struct Case {
    const char* key;
    bool cancelEnabled;
    bool handled;
    std::vector<std::string> pushed;
    bool defaultShown = false;
  } cases[] = {
      {"\r", true, true, {"default"}, true},  // the disabled one is passed over
      {"\x03", true, true, {"default"}, true},
      // The disabled and the hidden default buttons are both passed over:
      // the user cannot press what is not shown.
      {"\r", true, false, {}},
      {"\x03", true, false, {}},
      {"\x1b", true, true, {"cancel"}},
      {"\x1b", false, false, {}},  // the only cancel button disabled
      {"a", true, false, {}},
      {"", true, false, {}},
  };
  for (const Case& c : cases) {
    // A new window for each case starts with an empty list of pushes and with the button states
    // set by the constructor.
    auto w = fw::NewWindow<Buttons>();
    w->Find<fw::PushButton>("cancel")->SetEnabled(c.cancelEnabled);
    w->Find<fw::PushButton>("default")->SetVisible(c.defaultShown);
    // The key is printed as a number because most of them are control characters: 13 for "\r", 27
    // for "\x1b", and 0 for the empty key, whose first character is the terminator.
    EXPECT_EQ(globals::ProcessKeyDown(*w, c.key), c.handled) << int(c.key[0]);
    EXPECT_EQ(w->pushed, c.pushed) << int(c.key[0]);
    w->Close();
  }
  // A window whose one button is neither default nor cancel has nothing to push, and both calls
  // must say so.
  auto none = fw::NewWindow<fw::Window>();
  none->Add<fw::PushButton>("only", 0, 0, 80, 22);
  EXPECT_FALSE(globals::ProcessKeyDown(*none, "\r")) << "no default button";
  EXPECT_FALSE(globals::PushNormalButton(*none, 2));
  none->Close();
}

TEST_F(AnalysisGlobals, TheTextPromptKeepsTwentyCharacters) {
  // One character more than the limit of 20 that DoTextPrompt sets, so the cut can be seen as soon
  // as the window opens.
  std::string text(21, 'x');
  // The step has to be queued first: DoTextPrompt does not return from ShowModal until something
  // ends the dialog.
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& p = dynamic_cast<TextPromptWindowModal&>(w);
    EXPECT_EQ(p.ProfileNameText().Text(), std::string(20, 'x'));
    p.ProfileNameText().SetFocus();
    // The field is full at this point, so the typed letter must be refused and the reply stays at
    // twenty x.
    fw::testing::Type(p, "y");
    fw::testing::PressKey(p, "\r");
  });
  EXPECT_FALSE(globals::DoTextPrompt("Name", "Enter a name:", "", text, true));
  EXPECT_EQ(text, std::string(20, 'x'));

  // Starts with a text so that the empty string afterwards can only come from the cancelling.
  text = "Preset";
  fw::testing::QueueModalStep([](fw::Window& w) {
    fw::testing::Click(dynamic_cast<TextPromptWindowModal&>(w).CancelButton());
  });
  EXPECT_TRUE(globals::DoTextPrompt("Name", "Enter a name:", "", text));
  EXPECT_EQ(text, "") << "cancelled: empty";
}

TEST_F(AnalysisGlobals, AlertsAnswerWhetherTheUserCancelled) {
  // Cancel is clicked only in rows that show the button; the first row has OK alone.
  struct Case {
    bool withBox, showCancel, cancel;
  } cases[] = {{false, false, false}, {false, true, true}, {true, true, true}, {true, true, false}};
  for (const Case& c : cases) {
    // Capturing the row by reference is enough, since DoAlert runs the step before the loop moves
    // on.
    fw::testing::QueueModalStep([&c](fw::Window& w) {
      auto& a = dynamic_cast<AlertDialog&>(w);
      EXPECT_EQ(a.AlertText().Text(), "Measure again?");
      EXPECT_EQ(a.CancelButton().Visible(), c.showCancel);
      EXPECT_EQ(a.DontShowBox().Visible(), c.withBox);
      if (c.withBox) {
        EXPECT_FALSE(a.DontShowBox().Value()) << "unticked";
      }
      // The cast gives both branches the common type fw::Control, which is what Click is handed.
      fw::testing::Click(c.cancel ? static_cast<fw::Control&>(a.CancelButton()) : a.OKButton());
    });
    EXPECT_EQ(globals::DoAlert("Measure again?", c.withBox, c.showCancel), c.cancel);
  }
}

TEST_F(AnalysisGlobals, ErrorsShowTheMessageAlone) {
  // Only the text reaches the user. The code 42, the source, the place and the number 6 do not
  // appear, and the test runs on although fatal is true.
  globals::DisplayError("GetMonitorVIDPID failed", 42, "DisplayInfo", "UpdateRecord", true, 6);
  EXPECT_EQ(world_->TakeMessages(), std::vector<std::string>{"GetMonitorVIDPID failed"});
}

TEST_F(AnalysisGlobals, TheResourcesFolderOfTheBundle) {
  const fw::FolderItem resources = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  const fw::FolderItem folder = resources.Child("Support").Child("Tavrel X2 PXR").Child("Resources");
  // The folder may already be there, so the answer for a missing one is checked only when it is
  // absent. Finding it straight after it is made shows that a miss is not remembered.
  if (!folder.Exists()) {
    EXPECT_FALSE(globals::resourcesFolder());
    ASSERT_TRUE(folder.CreateFolders());
  }
  ASSERT_TRUE(globals::resourcesFolder());
  EXPECT_EQ(globals::resourcesFolder()->Path(), folder.Path());
}

TEST_F(AnalysisGlobals, TheDataFolderOfTheBundle) {
  const fw::FolderItem resources = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  // The data folder lies under the bundle's name with PXR, and has one more level named PXR below
  // "Data".
  const fw::FolderItem folder = resources.Child("Support").Child("Tavrel X2 PXR").Child("Data").Child("PXR");
  if (!folder.Exists()) {
    EXPECT_FALSE(globals::dataFolder());
    // The folder is made with all its parents, since "Support" itself may be absent.
    ASSERT_TRUE(folder.CreateFolders());
  }
  ASSERT_TRUE(globals::dataFolder());
  EXPECT_EQ(globals::dataFolder()->Path(), folder.Path());
}

}  // namespace
