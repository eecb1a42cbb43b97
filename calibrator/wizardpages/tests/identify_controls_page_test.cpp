// The classic wizard's identify-controls page (15): the boxes shown for the
// current display's flags by kind, the subtitle and picture of the kind,
// the RGB row and its question, what leaving (Next and Back) writes into
// the display object and its record, and a record that cannot be written.
// In the sheet of a wizard window, on the virtual display, a temporary
// record and preference file and the driven clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/files.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_IdentifyControls.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

class IdentifyControlsPageTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  WizardSheet& sheet() { return wizard_->sheet; }
  TGT_IdentifyControls& Enter() {
    if (!wizard_) Open();
    sheet().SetValue(15);
    auto* page = dynamic_cast<TGT_IdentifyControls*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr);
    page->OnSetActive();
    return *page;
  }
  static void Flags(int64_t contrast, int64_t brightness, int64_t backlight, int64_t presets, int64_t slider,
                    int64_t rgb) {
    const plugins::Lumtra& g = Globals::gGamma;
    g.Set(LumtraProperty::mHasContrast, contrast);
    g.Set(LumtraProperty::mHasBrightness, brightness);
    g.Set(LumtraProperty::mHasBacklight, backlight);
    g.Set(LumtraProperty::mHasKelvinPresets, presets);
    g.Set(LumtraProperty::mHasKelvinSlider, slider);
    g.Set(LumtraProperty::mHasRGBSliders, rgb);
  }
  static std::vector<int64_t> Flags() {
    const plugins::Lumtra& g = Globals::gGamma;
    return {g.Get(LumtraProperty::mHasContrast),      g.Get(LumtraProperty::mHasBrightness),
            g.Get(LumtraProperty::mHasBacklight),     g.Get(LumtraProperty::mHasKelvinPresets),
            g.Get(LumtraProperty::mHasKelvinSlider),  g.Get(LumtraProperty::mHasRGBSliders)};
  }
  static std::string Recorded(const std::string& key) { return DisplayInfo::GetValue(Globals::gGamma, key); }
  // The next question box is answered; its text is kept.
  void Answer(bool ok) {
    fw::testing::QueueModalStep([this, ok](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      questions_.push_back(box.m_Message().Text());
      fw::testing::Click(ok ? box.m_OK() : box.m_Cancel());
    });
  }
  std::vector<std::string> questions_;
};

// Records that cannot be kept, as the user has been told: the preference
// folder is the program's own (the configuration folder's company level is
// a file), whose record folder is a file too.
void MakeRecordsUnkept(test_world::World& world) {
  const std::string app = world.Folder() + "/program";
  ASSERT_TRUE(fw::FolderItem(app).CreateFolders());
  fw::SetApplicationFolders(app, fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path());
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  ASSERT_TRUE(company.DeleteTree());
  { std::ofstream(company.Path()) << "not a folder"; }
  { std::ofstream(app + "/" + DisplayInfo::RecordFolderName()) << "not a folder"; }
  PreferencesUtils::SetUnkeptFilesTold();
}

// The rows are members of the page's classes; one made without an index is
// member 0 with its form and the page's handler.
TEST_F(IdentifyControlsPageTest, RowMembersAreThePagesClassesAndOneWithoutIndexIsMemberZero) {
  using Row = class TGT_IdentifyControls::m_controlTypeRect;
  using Box = class TGT_IdentifyControls::m_ControlType;
  TGT_IdentifyControls& page = Enter();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(page.Find<Row>("m_controlTypeRect", i), &page.m_controlTypeRect(i)) << i;
    EXPECT_EQ(page.Find<Box>("m_ControlType", i), &page.m_ControlType(i)) << i;
  }
  auto& row = page.Add<Row>("m_controlTypeRect", 171, 169, 450, 90, page);
  EXPECT_EQ(row.Index(), 0);
  EXPECT_EQ(row.FillColor(), fw::ColorFromHex(0x4D4D4D));
  EXPECT_EQ(row.BorderThickness(), 1);
  const bool ticked = page.m_ControlType(0).Value();
  EXPECT_FALSE(row.onMouseDown(5, 5));
  EXPECT_EQ(page.m_ControlType(0).Value(), !ticked);
  auto& box = page.Add<Box>("m_ControlType", 336, 205, 18, 18, page);
  EXPECT_EQ(box.Index(), 0);
  page.m_ControlType(0).SetValue(true);
  page.m_controlTypeRect(0).SetFillColor(ClassicColours::kLighterRect);
  box.onAction();
  EXPECT_EQ(page.m_controlTypeRect(0).FillColor(), ClassicColours::kRect);
}

TEST_F(IdentifyControlsPageTest, TheBrightnessBoxIsTheBacklightForAnLCDOrALaptopAndTheBrightnessOtherwise) {
  const struct {
    int64_t kind;
    bool ticked;  // with the backlight 1 and the brightness 0
    const char* subtitle;
    const char* picture;
  } table[] = {
      {0, true, "Indicate which controls your desktop display offers", "LCD_Controls"},
      {1, false, "Indicate which controls your desktop display offers", "CRT_Controls"},
      {2, false, "Indicate which controls your projector offers", "Projector_Controls"},
      {3, true, "Indicate which controls your laptop offers", "Laptop_Controls"},
  };
  for (const auto& row : table) {
    Globals::gGamma.SetMonitorType(row.kind);
    Flags(1, 0, 1, 2, 1, 0);
    TGT_IdentifyControls& page = Enter();
    EXPECT_EQ(page.m_ControlType1.Value(), row.ticked) << row.kind;
    EXPECT_EQ(page.m_controlTypeRect1.FillColor(), row.ticked ? ClassicColours::kRect : ClassicColours::kLighterRect)
        << row.kind;
    EXPECT_FALSE(page.m_ControlType2.Value()) << row.kind;  // a flag of 2 shows unticked
    EXPECT_EQ(page.ScreenSubTitle.Text(), row.subtitle) << row.kind;
    EXPECT_EQ(TGT_IdentifyControls::ControlsPictureOfKind(row.kind), std::string(row.picture));
    EXPECT_FALSE(page.ControlsIcon.Backdrop().IsNil()) << row.kind;
    // The box goes back into the flag of the kind; the other stays.
    page.m_ControlType1.SetValue(!row.ticked);
    ASSERT_TRUE(page.OnKillActive()) << row.kind;
    const bool backlightKind = row.kind == 0 || row.kind == 3;
    EXPECT_EQ(Flags(), (std::vector<int64_t>{1, backlightKind ? 0 : 1, backlightKind ? 0 : 1, 0, 0, 0})) << row.kind;
    EXPECT_EQ(Recorded("HasKelvinPresets"), "0") << row.kind;
    EXPECT_EQ(Recorded("HasKelvinSlider"), "0") << row.kind;
    EXPECT_EQ(Recorded("HasContrast"), "1") << row.kind;
  }
}

TEST_F(IdentifyControlsPageTest, WithoutAKindTheSubtitleAndPictureStayAndNoQuestionIsAsked) {
  Globals::gGamma.SetMonitorType(-1);
  Flags(0, 1, 0, 0, 0, 1);
  Globals::gNewPrefs->SetValue("showRGBSliders", true);
  TGT_IdentifyControls& page = Enter();
  EXPECT_TRUE(page.ControlsIcon.Backdrop().IsNil());
  EXPECT_EQ(page.ScreenSubTitle.Text(), "Indicate which controls your desktop display offers");
  EXPECT_TRUE(page.m_ControlType1.Value());
  EXPECT_TRUE(page.m_ControlType4.Visible());
  EXPECT_TRUE(page.m_ControlType4.Value());
  EXPECT_TRUE(page.OnKillActive());
  EXPECT_TRUE(questions_.empty());
}

TEST_F(IdentifyControlsPageTest, RGBSlidersOnAnLCDAskFirstCancelStaysWithTheFlagWrittenAndOKGoesOn) {
  Globals::gGamma.SetMonitorType(0);
  Flags(0, 0, 1, 0, 0, 0);
  Globals::gNewPrefs->SetValue("showRGBSliders", true);
  TGT_IdentifyControls& page = Enter();
  ASSERT_TRUE(page.m_ControlType4.Visible());
  fw::testing::Click(page.TextPresets);  // the text ticks its box
  EXPECT_TRUE(page.m_ControlType2.Value());
  EXPECT_EQ(page.m_controlTypeRect2.FillColor(), ClassicColours::kRect);
  fw::testing::Click(page.m_controlTypeRect4, 420, 10);  // a press on the row
  EXPECT_TRUE(page.m_ControlType4.Value());
  Answer(false);
  page.WP_Next();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].rfind("You have an LCD display with RGB controls. ", 0), 0u);
  EXPECT_EQ(sheet().CurrentIndex(), 15);
  EXPECT_EQ(Recorded("HasRGBSliders"), "1");
  EXPECT_EQ(Recorded("HasKelvinPresets"), "1");
  Answer(true);
  page.WP_Next();
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_NE(sheet().CurrentIndex(), 15);
  // The presets ticked here put their adjustment page before the sensor's
  // placement.
  sheet().FillControlsScreenList();
  EXPECT_EQ(sheet().controlsScreensList, (std::vector<int64_t>{1, 5, 1}));
}

TEST_F(IdentifyControlsPageTest, WithoutThePreferenceOrForAProjectorTheRGBRowIsHiddenAndItsFlagCleared) {
  for (const auto& [kind, preference] : {std::pair<int64_t, bool>{0, false}, std::pair<int64_t, bool>{2, true}}) {
    Globals::gGamma.SetMonitorType(kind);
    Flags(0, 0, 1, 0, 0, 1);
    Globals::gNewPrefs->SetValue("showRGBSliders", preference);
    TGT_IdentifyControls& page = Enter();
    EXPECT_FALSE(page.m_ControlType4.Visible()) << kind;
    EXPECT_FALSE(page.m_controlTypeRect4.Visible()) << kind;
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasRGBSliders), 0) << kind;
    EXPECT_TRUE(page.OnKillActive()) << kind;
    EXPECT_EQ(Recorded("HasRGBSliders"), "0") << kind;
  }
  EXPECT_TRUE(questions_.empty());
}

TEST_F(IdentifyControlsPageTest, BackWritesTheFlagsTooAndTheKelvinSliderIsAlwaysZeroAfterwards) {
  Globals::gGamma.SetMonitorType(3);
  Flags(0, 0, 0, 0, 1, 0);
  DisplayInfo::UpdateRecord(Globals::gGamma);
  TGT_IdentifyControls& page = Enter();
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasKelvinSlider), 0);
  EXPECT_FALSE(page.m_ControlType3.Visible());
  fw::testing::Click(page.TextBrightness);
  EXPECT_TRUE(page.m_ControlType1.Value());
  bool handled = false;
  page.OnButtonClick(handled, Enums::ButtonClickType::Back);
  EXPECT_FALSE(handled);
  EXPECT_EQ(Recorded("HasBacklight"), "1");
  EXPECT_EQ(Recorded("HasKelvinSlider"), "0");
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasKelvinSlider), 0);
}

TEST_F(IdentifyControlsPageTest, TheOpeningHidesContrastAndClosesTheRowsUp) {
  TGT_IdentifyControls& page = Enter();
  EXPECT_FALSE(page.m_controlTypeRect0.Visible());
  EXPECT_FALSE(page.m_ControlType0.Visible());
  EXPECT_EQ(page.m_controlTypeRect1.Bounds(), (fw::Rect{173, 169, 450, 90}));
  EXPECT_EQ(page.m_controlTypeRect2.Bounds(), (fw::Rect{173, 258, 450, 90}));
  EXPECT_EQ(page.m_controlTypeRect4.Bounds(), (fw::Rect{173, 347, 450, 90}));
  // What lies on a row moved with it.
  EXPECT_EQ(page.m_ControlType1.Top(), 293 - 89);
  EXPECT_EQ(page.m_ControlType1.Left(), 338);
  EXPECT_EQ(page.TextSliders.Top(), 473 - 89);
  EXPECT_EQ(page.TextBrightness.TextColor(), std::optional<fw::Color>(ClassicColours::kText));
}

// Once the user was told that records cannot be kept, a record that cannot
// be written is no news: the wizard goes on with the flags it holds.
TEST_F(IdentifyControlsPageTest, RecordsThatCannotBeKeptLetTheWizardGoOnWithTheFlags) {
  Globals::gGamma.SetMonitorType(0);
  TGT_IdentifyControls& page = Enter();
  MakeRecordsUnkept(world());
  page.m_ControlType2.SetValue(true);
  const size_t before = world().Messages().size();
  page.WP_Next();
  EXPECT_NE(sheet().CurrentIndex(), 15);
  EXPECT_EQ(world().Messages().size(), before);
  EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mHasKelvinPresets), 1);
  fw::SetApplicationFolders("", "");
}

TEST_F(IdentifyControlsPageTest, ARecordThatCannotBeWrittenIsReportedAndThePageStays) {
  Globals::gGamma.SetMonitorType(0);
  TGT_IdentifyControls& page = Enter();
  // A file where the record folder should be.
  const fw::FolderItem folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  ASSERT_TRUE(folder.DeleteTree());
  { std::ofstream(folder.Path()) << "not a folder"; }
  page.m_ControlType2.SetValue(true);
  const size_t before = world().Messages().size();
  page.WP_Next();
  EXPECT_EQ(sheet().CurrentIndex(), 15);
  EXPECT_GT(world().Messages().size(), before);
  std::filesystem::remove(folder.Path());
}

}  // namespace
