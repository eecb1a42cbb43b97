// The classic wizard's make-and-model page (51) and display technology page
// (52): the pre-fill of maker and model, the maker rows, the refusals, what
// leaving writes into the record, the backlight rows and codes, the kept
// OLED and Mini-LED codes, the skip for displays without a backlight, and
// the product-page link. In the sheet of a wizard window, on a virtual
// display whose EDID names it "DELL U2410", with temporary records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "settingsdialogs/ManufDialog.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_DisplayTechnology.h"
#include "wizardpages/TGT_MakeModel.h"

namespace {

namespace fs = std::filesystem;
using wizard_test::WizardTest;

// Read in binary so that the bytes are compared unchanged. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// These two work on the record of the display in gGamma. Tests that are about the file call Write
// afterwards, or look at RecordBytes, which reads from disk.
std::string Recorded(const std::string& key) { return DisplayInfo::GetValue(Globals::gGamma, key); }
void Record(const std::string& key, const std::string& value) { DisplayInfo::SetValue(Globals::gGamma, key, value); }

// One virtual display, the colorimeter on it, whose EDID is the given JSON object.
std::string OneDisplayWithEdid(const std::string& edid) {
  // The EDID is pasted in as it stands, so it must be a complete JSON object. The colorimeter
  // refers to the display by its id, 1.
  return R"({"displays": [{"id": 1, "connector": "SIM-1",
      "bounds": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "capacity": 256,
      "edid": )" + edid + R"(,
      "model": {"primaries": {"red": [0.64, 0.33], "green": [0.3, 0.6], "blue": [0.15, 0.06]},
                "white": [0.3127, 0.329], "black": 0.25, "peak": 160, "response": {"gamma": 2.2}},
      "controls": {"brightness": 100, "contrast": 100, "gains": [100, 100, 100]}}],
      "colorimeters": [{"kind": "H", "serial": "00000001", "display": 1}], "room": {"lux": 120}})";
}

// Shared by the tests of both pages. A derived fixture can put another display in place by
// overriding Description.
class DisplayPagesTest : public WizardTest {
 protected:
  std::string Description() const override {
    return OneDisplayWithEdid(R"({"vendor": "DEL", "product": 41003, "serial": 77, "name": "DELL U2410", "widthCm": 52, "heightCm": 32})");
  }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    // Maker and model are emptied so that what the page shows must come from the display's name,
    // unless a test records something else.
    Record("Manufacturer", "");
    Record("Model", "");
    Write();
  }
  static void Write() {
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  template <typename Page>
  Page& Enter(int64_t index) {
    // The wizard is opened only on the first call. Entering again is therefore a second visit to
    // the same page object, which is how tests see what a page keeps between visits.
    if (!wizard_) Open();
    wizard_->sheet.SetValue(index);
    auto* page = dynamic_cast<Page*>(wizard_->sheet.CurrentPage());
    EXPECT_NE(page, nullptr);
    page->OnSetActive();
    return *page;
  }
  // Next as the frame asks it: the button-click event, then the leave.
  static bool Next(WizardPage& page) {
    // Returns what the page answers to being left; false means it refuses. The sheet itself is not
    // moved, so the page stays current and can be asked again. A page without a click handler goes
    // straight to the leave.
    bool handled = false;
    if (page.OnButtonClick) page.OnButtonClick(handled, Enums::ButtonClickType::Next);
    return page.OnKillActive();
  }
  // The record file's bytes.
  std::string RecordBytes() const {
    // Collects path and content of each matching file under the test's own folder. With the paths
    // included, a new or renamed file changes the result as well as an edited one.
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(world_->Folder()))
      if (entry.is_regular_file() && entry.path().extension() == ".xml" &&
          entry.path().string().find("Morvaleen") != std::string::npos)
        all += entry.path().string() + "\n" + ReadAll(entry.path());
    return all;
  }
  // The next error window is closed; its message is kept.
  void CloseError() {
    // Has to be queued before the Next that raises the error, as the error window is modal. The
    // bar between the two texts makes an empty second one visible in the comparison.
    fw::testing::QueueModalStep([this](fw::Window& w) {
      if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
        errors_.push_back(error->msg.Text() + "|" + error->what.Text());
        fw::testing::Click(error->PB_OK1);
      }
    });
  }
  std::vector<std::string> errors_;
};

// ------------------------------------------------------------------ page 51

using MakeModelPageTest = DisplayPagesTest;

TEST_F(MakeModelPageTest, TheMakerRowsStandInTheirFixedPlaces) {
  auto& page = Enter<TGT_MakeModel>(51);
  const HelpPopupMenu& popup = page.ManufPopup;
  // 68 rows are the placeholder (0), 64 makers (1 to 64), a separator, "Other" and a second
  // separator. The first maker added at run time so gets row 68.
  ASSERT_EQ(popup.RowCount(), 68);
  EXPECT_EQ(popup.RowText(0), "Please Make Selection");
  EXPECT_EQ(popup.RowText(1), "Acer");
  EXPECT_EQ(popup.RowText(64), "Zenith");
  EXPECT_EQ(popup.RowText(65), "-");
  EXPECT_EQ(popup.RowText(66), "Other");
  EXPECT_EQ(popup.RowText(67), "-");
  EXPECT_EQ(page.ScreenTitle.Text(), "Make and Model");
}

TEST_F(MakeModelPageTest, FromTheEdidNameNextWritesMakeModelAndTheUserName) {
  const std::string name = Recorded("DisplayName");
  // The rest of the test depends on the record name having come from the EDID, so it stops here if
  // it did not.
  ASSERT_NE(name.find("U2410"), std::string::npos) << name;
  // With -1 recorded, a user name found afterwards must have been put there by Next.
  Record("DisplayNameUser", "-1");
  Write();
  auto& page = Enter<TGT_MakeModel>(51);
  EXPECT_EQ(page.ManufPopup.Text(), "Dell");
  EXPECT_EQ(page.ModelField.Text(), "U2410");
  EXPECT_TRUE(page.ModelField.Visible());
  EXPECT_TRUE(Next(page));
  EXPECT_EQ(Recorded("Manufacturer"), "Dell");
  EXPECT_EQ(Recorded("Model"), "U2410");
  // The user name is rebuilt from them, with the record name's numbering.
  EXPECT_EQ(Recorded("DisplayNameUser"),
            DisplayInfo::UserNameForMakeModel(name, "-1", "Dell", "U2410").value_or("?"));
  // Looks for the model itself, since the comparison above takes its expected text from the same
  // library.
  EXPECT_NE(Recorded("DisplayNameUser").find("U2410"), std::string::npos);
  // Shows that leaving writes the record file too, not just the values held in memory.
  EXPECT_NE(RecordBytes().find("<Manufacturer>Dell</Manufacturer>"), std::string::npos);
}

TEST_F(MakeModelPageTest, AnUnlistedRecordMakeIsAppendedOnceOverVisits) {
  // A recorded maker and model go before those the EDID name would give.
  Record("Manufacturer", "Acme");
  Record("Model", "Vision 9");
  auto& page = Enter<TGT_MakeModel>(51);
  EXPECT_EQ(page.ManufPopup.ListIndex(), TGT_MakeModel::kFirstAddedRow);
  EXPECT_EQ(page.ManufPopup.Text(), "Acme");
  EXPECT_EQ(page.ModelField.Text(), "Vision 9");
  Record("Manufacturer", "ACME");  // letter case does not make a new row
  // The second visit finds the row added on the first one, although the spelling now differs. The
  // count stays at 68 + 1 = 69.
  Enter<TGT_MakeModel>(51);
  EXPECT_EQ(page.ManufPopup.RowCount(), 69);
  EXPECT_EQ(page.ManufPopup.ListIndex(), TGT_MakeModel::kFirstAddedRow);
}

TEST_F(MakeModelPageTest, AnIncompleteEntryIsRefusedAndNothingIsWritten) {
  Record("DisplayNameUser", "-1");
  Write();
  auto& page = Enter<TGT_MakeModel>(51);
  const std::string before = RecordBytes();
  // An empty result would make the later comparisons meaningless, as nothing would always equal
  // nothing.
  ASSERT_FALSE(before.empty());
  const struct {
    int row;
    const char* model;
  } table[] = {{TGT_MakeModel::kPlaceholderRow, "U2410"}, {12, ""}};
  // Each case lacks one half: first the maker, then the model. After a refusal neither the file,
  // the maker nor the user name may have changed.
  for (const auto& c : table) {
    page.ManufPopup.SetListIndex(c.row);
    page.ModelField.SetText(c.model);
    CloseError();
    EXPECT_FALSE(Next(page)) << c.row;
    EXPECT_EQ(RecordBytes(), before) << c.row;
    EXPECT_EQ(Recorded("Manufacturer"), "") << c.row;
    EXPECT_EQ(Recorded("DisplayNameUser"), "-1") << c.row;
  }
  ASSERT_EQ(errors_.size(), 2u);
  // Code 0: the message alone.
  EXPECT_EQ(errors_[0], "Please be sure you have specified both Manufacturer and Model|");
  // Corrected, Next moves on.
  page.ModelField.SetText("U2410");
  // The pop-up still stands on row 12 from the last case, so filling in the model is all that was
  // missing.
  EXPECT_TRUE(Next(page));
  EXPECT_EQ(Recorded("Manufacturer"), page.ManufPopup.RowText(12));
}

TEST_F(MakeModelPageTest, OtherAsksTheMakerAndAddsIt) {
  auto& page = Enter<TGT_MakeModel>(51);
  // The maker list is longer than the opened pop-up shows: the row is
  // chosen as the list's selection, which raises the same change event.
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& dialog = dynamic_cast<ManufDialog&>(w);
    dialog.m_Value().SetText("Eizo");
    fw::testing::Click(dialog.PB_OK1());
  });
  // The change event opens the dialog, so this call returns only when the queued step has closed
  // it. That is why the step is queued first.
  page.ManufPopup.SetListIndex(TGT_MakeModel::kOtherRow);
  EXPECT_EQ(page.ManufPopup.RowCount(), 69);
  EXPECT_EQ(page.ManufPopup.Text(), "Eizo");
  // Remembers the row to go back to when a separator is picked, here the added row 68.
  EXPECT_EQ(page.mOldManufIndex, 68);
  // A separator returns to that choice; cancelling the dialog returns to
  // the row last selected by name ("Dell").
  page.ManufPopup.SetListIndex(TGT_MakeModel::kFirstSeparatorRow);
  EXPECT_EQ(page.ManufPopup.Text(), "Eizo");
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<ManufDialog&>(w).PB_Cancel1()); });
  page.ManufPopup.SetListIndex(TGT_MakeModel::kOtherRow);
  // Cancelling goes by another memory than the separators: the row last selected by name, not the
  // one in mOldManufIndex. The added maker keeps its row, so the count stays at 69.
  EXPECT_EQ(page.ManufPopup.Text(), "Dell");
  EXPECT_EQ(page.ManufPopup.RowCount(), 69);
}

TEST_F(MakeModelPageTest, TheTextsFollowTheDisplayKind) {
  const struct {
    int64_t kind;
    const char* instruction;
    const char* make;
    const char* model;
  } table[] = {
      {0, "Identify the manufacturer and model of your desktop display", "Select the desktop display Manufacturer",
       "Enter the desktop display Model"},
      {3, "Identify the manufacturer and model of your laptop", "Select the laptop Manufacturer",
       "Enter the laptop Model"},
      {2, "Identify the manufacturer and model of your projector", "Select the projector Manufacturer",
       "Enter the projector Model"},
      // Not determined: the texts of the visit before stay.
      {-1, "Identify the manufacturer and model of your projector", "Select the projector Manufacturer",
       "Enter the projector Model"},
  };
  for (const auto& c : table) {
    // The kind is set before the page is entered, as the texts are chosen on activation. The order
    // of the table matters: -1 must follow the projector, whose texts it expects to find
    // unchanged.
    Globals::gGamma.SetMonitorType(c.kind);
    auto& page = Enter<TGT_MakeModel>(51);
    EXPECT_EQ(page.MakeModel_.Text(), c.instruction) << c.kind;
    EXPECT_EQ(page.Make_.Text(), c.make) << c.kind;
    EXPECT_EQ(page.Model_.Text(), c.model) << c.kind;
  }
}

// A display whose maker nothing names: an unknown vendor code, a name
// without a maker word, not in the make-and-model list.
class UnknownMakerTest : public DisplayPagesTest {
 protected:
  std::string Description() const override {
    return OneDisplayWithEdid(R"({"vendor": "ZQX", "product": 17, "serial": 5, "name": "Vision 9", "widthCm": 52, "heightCm": 32})");
  }
};

TEST_F(UnknownMakerTest, NoMakerShowsThePlaceholderOrTheAppleRowAndCancelledOtherGoesBackToRowZero) {
  // The flag is set explicitly in both halves, so that the result does not depend on what the
  // property held before.
  Globals::gGamma.Set(plugins::LumtraProperty::mIsAppleDisplay, 0);
  auto& page = Enter<TGT_MakeModel>(51);
  EXPECT_EQ(page.ManufPopup.ListIndex(), TGT_MakeModel::kPlaceholderRow);
  // Flagged as an Apple display: the "Apple" row, though no name gave it,
  // so a cancelled "Other" returns to the row last selected by name (none).
  Globals::gGamma.Set(plugins::LumtraProperty::mIsAppleDisplay, 1);
  Enter<TGT_MakeModel>(51);
  EXPECT_EQ(page.ManufPopup.Text(), "Apple");
  // Still 68: the flag selects a row of the fixed list and adds none.
  EXPECT_EQ(page.ManufPopup.RowCount(), 68);
  fw::testing::QueueModalStep([](fw::Window& w) { fw::testing::Click(dynamic_cast<ManufDialog&>(w).PB_Cancel1()); });
  page.ManufPopup.SetListIndex(TGT_MakeModel::kOtherRow);
  EXPECT_EQ(page.ManufPopup.ListIndex(), TGT_MakeModel::kPlaceholderRow);
}

// ------------------------------------------------------------------ page 52

class DisplayTechnologyPageTest : public DisplayPagesTest {
 protected:
  // The page works with an App object, so one is made after the common set-up and its backlight
  // pop-up index is prepared before a page is entered.
  void SetUp() override {
    DisplayPagesTest::SetUp();
    mainApp_ = std::make_unique<App>();
    mainApp_->IndexBacklightPopupsInit();
  }
  void TearDown() override {
    // The order matters. Events still waiting run while mainApp_ exists, then app_ becomes the
    // running application again, and only then is mainApp_ destroyed, so nothing is left pointing
    // at it.
    fw::testing::ProcessEvents();
    SetRunningApp(&app_);
    mainApp_.reset();
    settings::UseFile("");
    DisplayPagesTest::TearDown();
  }
  void UseSetting(const std::string& value) {
    const fs::path file = fs::path(world().Folder()) / "settings.json";
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete when UseFile names it. The value goes in unescaped and must not hold quotes or
    // backslashes.
    std::ofstream(file) << R"({"displayTechnologyPage": ")" + value + R"("})";
    settings::UseFile(file.string());
  }
  std::unique_ptr<App> mainApp_;
};

TEST_F(DisplayTechnologyPageTest, FiveRowsAndTheStoredCodeSelectsItsRow) {
  // Codes 0 to 4 have rows. A fraction is cut off, so "2.9" counts as 2, and text that is no
  // number counts as 0. Numbers without a row, such as -1 and 7, are shown as "Wide LED", while
  // the application keeps the number itself.
  const struct {
    const char* stored;
    const char* shown;
    int64_t previous;
  } table[] = {{"0", "General", 0},  {"1", "Standard LED", 1}, {"3", "GB LED", 3},
               {"4", "High Brightness Mode", 4}, {"2.9", "Wide LED", 2}, {"-1", "Wide LED", -1},
               {"abc", "General", 0}, {"", "General", 0}, {"7", "Wide LED", 7}};
  for (const auto& c : table) {
    Record("Backlight", c.stored);
    auto& page = Enter<TGT_DisplayTechnology>(52);
    // Checked on each visit, so rows added again on activation would show as 10 on the second.
    EXPECT_EQ(page.BacklightPopup.RowCount(), 5) << c.stored;
    EXPECT_EQ(page.BacklightPopup.Text(), c.shown) << c.stored;
    EXPECT_EQ(mainApp_->m_prev_displayType, c.previous) << c.stored;
  }
  auto& page = Enter<TGT_DisplayTechnology>(52);
  EXPECT_FALSE(page.GamutPopup.Visible());
  EXPECT_FALSE(page.Manufacturer.Visible());
  // The gamut pop-up is filled although it is hidden.
  EXPECT_EQ(page.GamutPopup.RowCount(), 4);
  // The explanation ends with the high-brightness paragraph after a blank line.
  EXPECT_NE(page.StaticText14.Text().find("Dell UP2716D.\n\nHigh Brightness Mode"), std::string::npos);
}

TEST_F(DisplayTechnologyPageTest, NextStoresTheChosenCodeAndTheColorimeterMode) {
  Record("Backlight", "0");
  Record("Gamut", "1");
  auto& page = Enter<TGT_DisplayTechnology>(52);
  fw::testing::ChooseRow(page.BacklightPopup, 3);
  ASSERT_EQ(page.BacklightPopup.Text(), "GB LED");
  EXPECT_TRUE(Next(page));
  EXPECT_EQ(Recorded("Backlight"), "3");
  // The hidden gamut pop-up must not write: the recorded value comes through Next unchanged.
  EXPECT_EQ(Recorded("Gamut"), "1");
  EXPECT_NE(RecordBytes().find("<Backlight>3</Backlight>"), std::string::npos);
  EXPECT_EQ(mainApp_->m_displayType, 3);
}

TEST_F(DisplayTechnologyPageTest, AnUntouchedOledOrMiniLedCodeIsKept) {
  // These codes have no row and appear as "Wide LED", whose own code is 2. Storing the shown row
  // would turn 5 into 2, so an untouched choice has to keep the recorded code, in the record and
  // in the application.
  for (const char* code : {"5", "6"}) {
    Record("Backlight", code);
    auto& page = Enter<TGT_DisplayTechnology>(52);
    EXPECT_EQ(page.BacklightPopup.Text(), "Wide LED");
    EXPECT_TRUE(Next(page));
    EXPECT_EQ(Recorded("Backlight"), code);
    EXPECT_EQ(mainApp_->m_displayType, std::stoi(code));
  }
  // Choosing a row replaces it; so does an untouched "-1".
  Record("Backlight", "5");
  auto& page = Enter<TGT_DisplayTechnology>(52);
  // Row numbers are not codes: row 2 is "General", stored as 0.
  fw::testing::ChooseRow(page.BacklightPopup, 2);
  EXPECT_TRUE(Next(page));
  EXPECT_EQ(Recorded("Backlight"), "0");
  Record("Backlight", "-1");
  // -1 shows the same row as 5 and 6 but is not kept: Next stores the code of the shown row, 2.
  Enter<TGT_DisplayTechnology>(52);
  EXPECT_TRUE(Next(page));
  EXPECT_EQ(Recorded("Backlight"), "2");
}

TEST_F(DisplayTechnologyPageTest, DisplaysWithoutABacklightSkipThePage) {
  Open();
  for (int64_t kind : {1, 2}) {
    Globals::gGamma.SetMonitorType(kind);
    // Set again in each turn, because the routing replaces both values with -1.
    Record("Backlight", "3");
    Record("Gamut", "2");
    // Asking for the page after 12 does more than answer: for these kinds it also writes -1 for
    // backlight and gamut, to the record and its file. The sheet is not moved by the question.
    EXPECT_EQ(wizard_->sheet.NextPage(12), 4) << kind;
    EXPECT_EQ(Recorded("Backlight"), "-1") << kind;
    EXPECT_EQ(Recorded("Gamut"), "-1") << kind;
    EXPECT_NE(RecordBytes().find("<Backlight>-1</Backlight>"), std::string::npos);
  }
  Globals::gGamma.SetMonitorType(0);
  Record("Backlight", "3");
  // The counter-check with a desktop display: page 52 comes next and the recorded code stays.
  EXPECT_EQ(wizard_->sheet.NextPage(12), 52);
  EXPECT_EQ(Recorded("Backlight"), "3");
}

TEST_F(DisplayTechnologyPageTest, TheLinkLightsUpAndOpensOnlyAWebAddress) {
  auto& page = Enter<TGT_DisplayTechnology>(52);
  EXPECT_EQ(page.FurtherInfoLabel.TextColor(), ClassicColours::kText);
  EXPECT_TRUE(page.FurtherInfoLabel.Underline());
  // The hover handlers are called directly, so the test needs no pointer movement.
  page.FurtherInfoLabel_MouseEnter();
  EXPECT_EQ(page.FurtherInfoLabel.TextColor(), fw::ColorFromHex(0x23A0BF));
  page.FurtherInfoLabel_MouseExit();
  EXPECT_EQ(page.FurtherInfoLabel.TextColor(), ClassicColours::kText);
  // Two schemes other than the web's, and one web scheme with no host behind it. The setting is
  // changed between clicks on the same page, so the address is read at the click.
  for (const char* refused : {"javascript:x", "file:///etc/passwd", "https://"}) {
    UseSetting(refused);
    fw::testing::Click(page.FurtherInfoLabel, 5, 5);
  }
  EXPECT_TRUE(world().Entries("url").empty());
  UseSetting("https://www.morvaleen.example/backlights");
  fw::testing::Click(page.FurtherInfoLabel, 5, 5);
  const std::vector<fw::TranscriptEntry> opened = world().Entries("url");
  // Exactly one entry: the accepted address was opened once and none of the refused ones came
  // through late.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, "https://www.morvaleen.example/backlights");
}

}  // namespace
