// The soft-proof start page (55) and the colour-temperature pages (5 and 6)
// in the sheet with the real routing, on a temporary preference file and
// profile folder, with the scripted open dialog, browser and alerts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/folders.h"
#include "dialogs/AlertDialog.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc_env.h"
#include "mainwindow/AppDialog.h"
#include "prefs/XmlPreferences.h"
#include "settings/Settings.h"
#include "wizard_env.h"
#include "wizardpages/CLR_KelvinPreset.h"
#include "wizardpages/CLR_KelvinSlider.h"
#include "wizardpages/INF_SoftProofStart.h"
#include "wizardpages/RegisterPages.h"

namespace {

namespace fs = std::filesystem;
using wizard_test::WizardTest;

// Binary mode keeps the profile bytes as they are on disk. A file that cannot be opened reads as
// an empty string, so two missing files would compare equal; the install test therefore also
// checks the folder's file names.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the missing folders above the file first, which the tests need because the user's profile
// folder may not exist yet. An existing file is overwritten. The unnamed stream closes at the end
// of its statement, so the bytes can be read back as soon as this returns.
void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The string is built from a pair of iterators, so zero bytes inside the profile are kept and do
// not end it early.
std::string ProfileBytes(const std::string& name) {
  const std::vector<uint8_t> bytes = icc_test::NamedDisplayProfile(name).Serialize();
  return std::string(bytes.begin(), bytes.end());
}

// Base of both page suites: the pages come from the program's own registration, made once the
// wizard environment is up, so that indexes such as 55 lead to the real page classes.
class PageTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  // Index and page type must belong together, as 55 and INF_SoftProofStart do: a page of another
  // class gives a null pointer here, and the next step goes through it.
  template <class Page>
  Page& Enter(int64_t index) {
    sheet().SetValue(index);
    auto* page = dynamic_cast<Page*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr) << "page " << index;
    // Called by hand so that the page's captions, positions and texts are up to date when the test
    // looks at them; entering the same page again refreshes them for a changed target.
    page->OnSetActive();
    return *page;
  }
};

// ---------------------------------------------------------------- page 55

class SoftProofStartPage : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The application object: its alerts and soft-proof services.
    mainApp_ = std::make_unique<App>();
    downloads_ = fs::path(world().Folder()) / "Downloads";
    fs::create_directories(downloads_);
    // Only the path is asked for here. The folder itself is not made, which the test of the
    // missing folder relies on.
    userFolder_ = colorsync::ProfileFolder(colorsync::Domain::kUser);
  }
  // The order matters: the dialog is closed and its pending events run while mainApp_ still
  // exists, then the fixture's own app_ and shell_ become the running ones again, and only then is
  // mainApp_ destroyed. Otherwise late events could reach an application that is gone.
  void TearDown() override {
    if (auto open = fw::detail::FindOpenWindow(typeid(AppDialog))) open->Close();
    fw::testing::ProcessEvents();
    SetRunningApp(&app_);
    SetRunningShell(&shell_);
    mainApp_.reset();
    settings::UseFile("");
    PageTest::TearDown();
  }

  // Picks the paths in the open dialog, answers the alert with OK and
  // returns its text ("" when none showed).
  std::string Install(INF_SoftProofStart& page, const std::vector<fs::path>& picked,
                      const std::function<void()>& afterPicking = {}) {
    std::string answer;
    // One path to a line, each ended by a newline: picking /d/a.icc and /d/b.icc gives
    // "/d/a.icc\n/d/b.icc\n".
    for (const fs::path& p : picked) answer += p.string() + "\n";
    world().Services().QueueDialogAnswer(answer);
    std::string message;
    // Must be queued before the click, because the alert runs modally inside it. The step writes
    // to message by reference, so the text is there when Click returns; a window of another kind
    // leaves it empty.
    fw::testing::QueueModalStep([&](fw::Window& w) {
      if (auto* alert = dynamic_cast<AlertDialog*>(&w)) {
        message = alert->AlertText().Text();
        fw::testing::Click(alert->OKButton());
      }
    });
    // The answer is already queued as text at this point, so a file removed here still counts as
    // picked when the page comes to copy it.
    if (afterPicking) afterPicking();
    fw::testing::Click(page.InstallProfilesButton());
    return message;
  }
  fs::path Download(const std::string& name, const std::string& bytes) {
    WriteAll(downloads_ / name, bytes);
    return downloads_ / name;
  }
  std::vector<std::string> UserFiles() const { return icc_test::FileNames(userFolder_); }
  // The value is pasted into the JSON unescaped, so it must hold no quotes or backslashes. Each
  // call rewrites the same file and then names it again to the settings.
  void UseSetting(const std::string& value) {
    const fs::path file = fs::path(world().Folder()) / "settings.json";
    WriteAll(file, R"({"printerProfilingPage": ")" + value + R"("})");
    settings::UseFile(file.string());
  }

  // Lives only between this fixture's SetUp and TearDown; its counters of offers and views start
  // afresh with each test.
  std::unique_ptr<App> mainApp_;
  fs::path downloads_;
  std::string userFolder_;
};

TEST_F(SoftProofStartPage, OpensWithItsCardsAndRelabelsNext) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  EXPECT_EQ(page.ScreenTitle().Text(), "SoftProof");
  EXPECT_EQ(wizard_->next.Caption(), "SoftProof");
  EXPECT_TRUE(page.InstallProfilesButton().Visible());
  // The page's own buttons stand in one row with the wizard's Next, so their expected top is read
  // from that button instead of being written as a number.
  EXPECT_EQ(page.InstallProfilesButton().Top(), wizard_->next.Top());
  EXPECT_EQ(page.InstructionsButton().Top(), wizard_->next.Top());
  for (HelpRectangle* card : {&page.HelpRectangle1(), &page.HelpRectangle2(), &page.HelpRectangle3()}) {
    EXPECT_EQ(card->FillColor(), ClassicColours::kLighterRect);
    EXPECT_EQ(card->Left(), 174);
  }
  EXPECT_EQ(page.HomePrinterBody2().TextColor(), ClassicColours::kText);
  EXPECT_TRUE(page.HomePrinterBody2().Underline());
  // The link line turns white under the mouse and back after.
  page.HomePrinterBody2_MouseEnter();
  EXPECT_EQ(page.HomePrinterBody2().TextColor(), fw::ColorFromHex(0xFFFFFF));
  page.HomePrinterBody2_MouseExit();
  EXPECT_EQ(page.HomePrinterBody2().TextColor(), ClassicColours::kText);
}

// The missing file stands between two good ones, so the count of 2 also shows that one failure
// does not end the run. The total of 3 is the number picked, not the number found.
TEST_F(SoftProofStartPage, InstallsTheProfilesThatExistAndTellsHowMany) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  const fs::path a = Download("Glossy.icc", ProfileBytes("Glossy"));
  const fs::path b = Download("Matte.icm", ProfileBytes("Matte"));
  const fs::path gone = Download("Gone.icc", ProfileBytes("Gone"));
  // The second file is gone by the time the page copies it.
  const std::string message = Install(page, {a, gone, b}, [&] { fs::remove(gone); });
  EXPECT_EQ(message, "Installed 2 of 3 profiles.");
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"Glossy.icc", "Matte.icm"}));
  EXPECT_EQ(ReadAll(fs::path(userFolder_) / "Glossy.icc"), ReadAll(a));
  // No temporary of the atomic writes is left beside them.
  for (const auto& entry : fs::directory_iterator(userFolder_))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

// When every picked profile is installed the message leaves out the total, and one profile takes
// the singular; "2 of 3" appears only when some failed.
TEST_F(SoftProofStartPage, MessagesByCount) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  EXPECT_EQ(Install(page, {Download("One.icc", ProfileBytes("One"))}), "Installed 1 profile.");
  EXPECT_EQ(Install(page, {Download("Two.icc", ProfileBytes("Two")), Download("Three.icc", ProfileBytes("Three"))}),
            "Installed 2 profiles.");
  // Cancelling the dialog ends it without a message.
  world().Services().QueueDialogAnswer("Cancel");
  // Clicked directly and not through Install, which would queue a step for an alert that is not
  // expected here.
  fw::testing::Click(page.InstallProfilesButton());
  // Each of the two Install calls queued one step, and its alert used it up; the cancelled click
  // queued none, so nothing may be left over.
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
  // The dialog asked for several profiles with the page's captions.
  const std::vector<fw::TranscriptEntry> dialogs = world().Entries("open-files");
  // Stops the test before the first entry is read from an empty list. That entry belongs to the
  // first Install, not to the cancelled dialog.
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs[0].text, "Select one or more profile(s) to install:");
  const std::vector<std::string>& details = dialogs[0].details;
  EXPECT_NE(std::find(details.begin(), details.end(), "options: multiple, files"), details.end());
  EXPECT_NE(std::find(details.begin(), details.end(), "action: Continue"), details.end());
  EXPECT_NE(std::find(details.begin(), details.end(), "cancel: Cancel"), details.end());
}

// The installed and the downloaded Display.icc share a name but differ in content, so an overwrite
// would show in the bytes. Notes.icc has a profile's extension and only text inside, so refusing
// it must rest on the content.
TEST_F(SoftProofStartPage, NeverReplacesAnInstalledProfileNorCopiesAFileThatIsNoProfile) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  const std::string mine = ProfileBytes("My display");
  WriteAll(fs::path(userFolder_) / "Display.icc", mine);
  const fs::path same = Download("Display.icc", ProfileBytes("Printer"));
  const fs::path text = Download("Notes.icc", "not a profile, only text\n");
  const fs::path good = Download("Good.icc", ProfileBytes("Good"));
  EXPECT_EQ(Install(page, {same, text, good}), "Installed 1 of 3 profiles.");
  EXPECT_EQ(ReadAll(fs::path(userFolder_) / "Display.icc"), mine);
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"Display.icc", "Good.icc"}));
  // With nothing installed the message carries no numbers, even for a single picked file.
  EXPECT_EQ(Install(page, {text}), "Unable to install any profiles.");
}

TEST_F(SoftProofStartPage, MakesAMissingProfileFolderAndFailsWhereAFileStandsInItsPlace) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  ASSERT_FALSE(fs::exists(userFolder_));
  EXPECT_EQ(Install(page, {Download("Made.icc", ProfileBytes("Made"))}), "Installed 1 profile.");
  EXPECT_EQ(UserFiles(), std::vector<std::string>{"Made.icc"});
  fs::remove_all(userFolder_);
  // A regular file at the folder's own path makes creating the folder fail, so both copies fail.
  // The file must still be there afterwards: the install may not clear it away to make room.
  WriteAll(userFolder_, "a file where the folder belongs");
  EXPECT_EQ(Install(page, {Download("A.icc", ProfileBytes("A")), Download("B.icc", ProfileBytes("B"))}),
            "Unable to install any profiles.");
  EXPECT_TRUE(fs::is_regular_file(userFolder_));
}

// Follows the whole round through the real dialog: Next leads from the first page to 55, the click
// there opens the soft-proof window modally, and closing it lands on page 54. The second round
// starts from 54.
TEST_F(SoftProofStartPage, SoftProofOffersTheSamplesShowsTheWindowAndReturnsToPage54) {
  Globals::gNewPrefs->SetValue("SoftproofAtStartup", true);
  // Default content that exists (holding no image): the window opens
  // without telling that there is none.
  Globals::gNewPrefs->SetValue("defaultSPContentPath", world().Folder(), true);
  std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
  wizard->Show();
  wizard->PagePanel1().CurrentPage()->WP_Next();
  ASSERT_EQ(wizard->PagePanel1().CurrentIndex(), 55);
  EXPECT_EQ(wizard->NextButton().Caption(), "SoftProof");
  bool windowShown = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // The title is noted before the window is closed, so a different window in its place would
    // fail the test and not pass unseen.
    windowShown = w.Title() == "SoftProof";
    fw::testing::CloseAsUser(w);
  });
  fw::testing::Click(wizard->NextButton());
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(mainApp_->fSoftProofInstallOffers, 1);
  EXPECT_EQ(mainApp_->fSoftProofViews, 1);
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
  EXPECT_EQ(wizard->NextButton().Caption(), "Next");

  // Once the user has declined the offer for good, only the window shows.
  Globals::gNewPrefs->SetValue("dontShowAgain_Softproof_InstallSampleProfiles", true);
  wizard->PagePanel1().CurrentPage()->WP_Next();
  ASSERT_EQ(wizard->PagePanel1().CurrentIndex(), 55);
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::CloseAsUser(w); });
  fw::testing::Click(wizard->NextButton());
  // The counters add up over both rounds: offers stay at 1 because the second round made none,
  // while views go from 1 to 2.
  EXPECT_EQ(mainApp_->fSoftProofInstallOffers, 1);
  EXPECT_EQ(mainApp_->fSoftProofViews, 2);
  EXPECT_EQ(wizard->PagePanel1().CurrentIndex(), 54);
}

// Expected places after widening. Next grows to the left and keeps its right edge at 975: 800 +
// 175 for Italian, 855 + 120 for French, 875 + 100 for English, which is left unchanged.
struct WideningCase {
  const char* locale;
  const char* code;
  int backLeft, nextLeft, nextWidth;
};

TEST_F(SoftProofStartPage, WidensNextOnceForLongCaptionsAndRestoresItOnLeaving) {
  const WideningCase cases[] = {
      {"it", "ITA", 761 - 70, 875 - 75, 175},
      {"fr", "FRA", 761 - 20, 875 - 20, 120},
      {"en", "ENU", 761, 875, 100},
  };
  for (const WideningCase& c : cases) {
    SCOPED_TRACE(c.code);
    // Set before the wizard opens, so that the page finds the language code of this round when it
    // is entered.
    world().UseTranslations(c.locale, {{"QVN_21_Strings.kLanguage", c.code}});
    Open();
    // Gives the button a known caption, which leaving the page must bring back.
    wizard_->next.SetCaption("Next");
    auto& page = Enter<INF_SoftProofStart>(55);
    EXPECT_EQ(wizard_->back.Left(), c.backLeft);
    EXPECT_EQ(wizard_->next.Left(), c.nextLeft);
    EXPECT_EQ(wizard_->next.Width(), c.nextWidth);
    // Shown again before it was left: widened once only.
    page.OnSetActive();
    EXPECT_EQ(wizard_->back.Left(), c.backLeft);
    EXPECT_EQ(wizard_->next.Left(), c.nextLeft);
    EXPECT_EQ(wizard_->next.Width(), c.nextWidth);
    EXPECT_EQ(wizard_->next.Caption(), "SoftProof");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(wizard_->next.Caption(), "Next");
    EXPECT_EQ(wizard_->back.Left(), 761);
    EXPECT_EQ(wizard_->next.Left(), 875);
    EXPECT_EQ(wizard_->next.Width(), 100);
    // Each language gets a fresh wizard, so no position or caption carries over into the next
    // round.
    wizard_->Close();
    wizard_.reset();
  }
}

TEST_F(SoftProofStartPage, TheLinkOpensOnlyAWebAddressFromTheSetting) {
  Open();
  auto& page = Enter<INF_SoftProofStart>(55);
  // As shipped the setting is empty.
  page.HomePrinterBody2_MouseDown(5, 5);
  // The third address begins as a web address but holds a space, so the scheme alone is not enough
  // to have it opened.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https:// spaced.example"}) {
    UseSetting(refused);
    fw::testing::Click(page.HomePrinterBody2(), 5, 5);
  }
  EXPECT_TRUE(world().Entries("url").empty());
  // The page is not entered again after the setting changes, so the address has to be read at the
  // click.
  UseSetting("https://print.morvaleen.example/profiling");
  fw::testing::Click(page.HomePrinterBody2(), 5, 5);
  const std::vector<fw::TranscriptEntry> opened = world().Entries("url");
  // Exactly one entry: the refused values before it left nothing in the transcript.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, "https://print.morvaleen.example/profiling");
}

// ---------------------------------------------------------------- pages 5 and 6

using KelvinPages = PageTest;

void Target(int64_t kelvin) { Globals::gGamma.SetTargetWhitePoint(kelvin); }

TEST_F(KelvinPages, NameTheTargetInKelvin) {
  struct Case {
    std::function<void()> target;
    std::string shown;
  };
  // Both negative targets show 6500K, yet -1 is not simply stripped of its sign, while -6500 shows
  // its magnitude. The XYZ white is built from x 0.34545 and y 0.3585 with Y at 1: X is x / y,
  // about 0.9636, and Z is (1 - x - y) / y, about 0.8258.
  const Case cases[] = {
      {[] { Target(-1); }, "6500K"},
      // A white held as XYZ of about 5000.5 K: its temperature, truncated.
      {[] { Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{0.34545 / 0.3585, 1.0, (1 - 0.34545 - 0.3585) / 0.3585}); },
       "5000K"},
      {[] { Target(-6500); }, "6500K"},
      {[] { Target(9300); }, "9300K"},
      // A white without a temperature.
      {[] { Globals::gGamma.SetTargetWhitePoint(plugins::XYZColor{0, 0, 0}); }, "0K"},
  };
  Open();
  for (const Case& c : cases) {
    c.target();
    SCOPED_TRACE(c.shown + " from " + std::to_string(Globals::gGamma.GetTargetKelvin()));
    auto& preset = Enter<CLR_KelvinPreset>(5);
    // The words before the number and the full stop after it are part of the search, so that 5000K
    // cannot be found inside a longer number.
    EXPECT_NE(preset.m_Instructions().Text().find("White Point of " + c.shown + ". If"), std::string::npos)
        << preset.m_Instructions().Text();
    auto& slider = Enter<CLR_KelvinSlider>(6);
    EXPECT_NE(slider.m_Instructions().Text().find("White Point of " + c.shown + "."), std::string::npos)
        << slider.m_Instructions().Text();
  }
}

TEST_F(KelvinPages, OpenInTheClassicColours) {
  Open();
  auto& preset = Enter<CLR_KelvinPreset>(5);
  EXPECT_EQ(preset.ScreenTitle().Text(), "Adjust Color Temperature Preset");
  EXPECT_EQ(preset.Canvas2().Left(), 173);
  EXPECT_EQ(preset.Canvas2().FillColor(), ClassicColours::kRect);
  EXPECT_EQ(preset.m_Instructions().TextColor(), ClassicColours::kText);
  EXPECT_EQ(preset.StaticText2().TextColor(), ClassicColours::kText);
  EXPECT_EQ(preset.Canvas3().Bounds(), (fw::Rect{654, 170, 288, 288}));
  auto& slider = Enter<CLR_KelvinSlider>(6);
  EXPECT_EQ(slider.ScreenTitle().Text(), "Adjust Color Temperature Slider");
  EXPECT_EQ(slider.Rectangle1().Name(), "Rectangle1");
  EXPECT_EQ(slider.m_Instructions().Bounds(), (fw::Rect{187, 185, 429, 422}));
  EXPECT_EQ(slider.fHelpFileName, "CLR_AdjustKelvinSlider.htm");
  // The preset page is read here after the sheet has moved on to page 6, so the sheet has to keep
  // its page objects alive.
  EXPECT_EQ(preset.fHelpFileName, "CLR_AdjustKelvinPresets.htm");
}

TEST_F(KelvinPages, RouteFromTheSettingsThroughPresetAndSliderAndShowANewTarget) {
  // Both controls are declared present before the wizard opens, and the route then takes in both
  // pages: 21, 5, 6 and on to 1.
  Globals::gGamma.Set(plugins::LumtraProperty::mHasKelvinPresets, 1);
  Globals::gGamma.Set(plugins::LumtraProperty::mHasKelvinSlider, 1);
  Target(5500);
  Open();
  sheet().SetValue(21);
  // Unlike Enter, this test never calls OnSetActive itself, so the texts it checks are those the
  // sheet's own page change brings up.
  sheet().CurrentPage()->WP_Next();
  ASSERT_EQ(sheet().CurrentIndex(), 5);
  // A cast to a reference throws when the page is of another class, so the test ends here and does
  // not go on with a null pointer.
  auto& preset = dynamic_cast<CLR_KelvinPreset&>(*sheet().CurrentPage());
  EXPECT_NE(preset.m_Instructions().Text().find("5500K"), std::string::npos);
  // Back to change the target, then on again: the new number.
  sheet().CurrentPage()->WP_Back();
  ASSERT_EQ(sheet().CurrentIndex(), 21);
  Target(7500);
  sheet().CurrentPage()->WP_Next();
  ASSERT_EQ(sheet().CurrentIndex(), 5);
  // Read through the reference taken on the first visit, so the sheet must return to the same page
  // object. Its text has to be made anew each time: one filled only once would still say 5500K.
  EXPECT_NE(preset.m_Instructions().Text().find("7500K"), std::string::npos);
  EXPECT_EQ(preset.m_Instructions().Text().find("#1"), std::string::npos);
  EXPECT_EQ(preset.ScreenTitle().Text(), "Adjust Color Temperature Preset");
  sheet().CurrentPage()->WP_Next();
  ASSERT_EQ(sheet().CurrentIndex(), 6);
  auto& slider = dynamic_cast<CLR_KelvinSlider&>(*sheet().CurrentPage());
  EXPECT_NE(slider.m_Instructions().Text().find("7500K"), std::string::npos);
  sheet().CurrentPage()->WP_Next();
  EXPECT_EQ(sheet().CurrentIndex(), 1);
}

}  // namespace
