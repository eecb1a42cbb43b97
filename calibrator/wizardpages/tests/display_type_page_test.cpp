// The classic wizard's display type page (25): the rows it offers and how
// they are laid out, the kind shown for the current display, the refusal
// without a kind, and what leaving it stores: the kind, that kind's
// defaults after a change, "CalibrationMode" in the record file and
// "suctionCup". In the sheet of a wizard window, on the virtual display, a
// temporary record and preference file and the driven clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/STRs.h"
#include "card_members.h"
#include "wizard_env.h"
#include "wizardpages/RegisterPages.h"
#include "wizardpages/TGT_MonitorType.h"

namespace {

using plugins::LumtraProperty;
using wizard_test::WizardTest;

// Reads the bytes unchanged, so two readings of an untouched record compare equal. A file that
// cannot be opened gives an empty string, not an error; RecordFile's own expectation is what
// reports a record that is not there.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the defaults of a kind set on a display object.
struct Defaults {
  // The order of these fields is a contract: Read fills them by position and the table of kinds
  // lists its values by position. Neighbours of the same type can change places without a compile
  // error, so a new or moved field must be changed in all three places, and PrintTo given it too.
  int64_t displayType, technology, backlightTechnology, contrast, brightness, backlight, rgb, kelvinSlider,
      kelvinPresets, grayBalanced, ambient, kelvin, mode;
  // The defaulted comparison takes these exactly, with no tolerance: a luminance of 0.3 has to
  // come back from the display object as the very double that the table's literal gives.
  double gamma, black, white;
  std::string name;
  bool operator==(const Defaults&) const = default;
};

// GoogleTest finds this by its name and argument type when an EXPECT_EQ on two Defaults fails.
// Without it the failure would show raw bytes instead of the settings that differ.
void PrintTo(const Defaults& d, std::ostream* os) {
  *os << "type " << d.displayType << " tech " << d.technology << "/" << d.backlightTechnology << " flags "
      << d.contrast << d.brightness << d.backlight << d.rgb << d.kelvinSlider << d.kelvinPresets << " grey "
      << d.grayBalanced << " room " << d.ambient << " " << d.kelvin << " K " << d.black << "/" << d.white
      << " mode " << d.mode << " gamma " << d.gamma << " \"" << d.name << "\"";
}

// Takes a snapshot by value, so a test can keep it, let the page work on the same display object
// and compare afterwards.
Defaults Read(const plugins::Lumtra& g) {
  return {g.Get(LumtraProperty::mDisplayType),      g.Get(LumtraProperty::mDisplayTechnology),
          g.Get(LumtraProperty::mBacklightTechnology), g.Get(LumtraProperty::mHasContrast),
          g.Get(LumtraProperty::mHasBrightness),    g.Get(LumtraProperty::mHasBacklight),
          g.Get(LumtraProperty::mHasRGBSliders),    g.Get(LumtraProperty::mHasKelvinSlider),
          g.Get(LumtraProperty::mHasKelvinPresets), g.Get(LumtraProperty::mGrayBalanced),
          g.Get(LumtraProperty::mAmbientLight),     g.GetTargetKelvin(),
          g.Get(LumtraProperty::mLuminanceMode),    g.GetTargetGamma(),
          g.GetTargetFileBlackLuminance(),          g.GetTargetFileWhiteLuminance(),
          g.GetTargetName()};
}

// Settings unlike every kind's defaults.
void Scramble(const plugins::Lumtra& g) {
  // The value 7 stands in no kind's row of the table, whose values for these properties run from 0
  // to 3. A property that the defaults fail to set therefore still reads 7.
  for (LumtraProperty p : {LumtraProperty::mDisplayType, LumtraProperty::mDisplayTechnology,
                           LumtraProperty::mBacklightTechnology, LumtraProperty::mHasContrast,
                           LumtraProperty::mHasBrightness, LumtraProperty::mHasBacklight, LumtraProperty::mHasRGBSliders,
                           LumtraProperty::mHasKelvinSlider, LumtraProperty::mHasKelvinPresets,
                           LumtraProperty::mGrayBalanced, LumtraProperty::mAmbientLight})
    g.Set(p, 7);
  // Kinds 2 and 3 have mode 0 in the table, so for them a 1 left here shows that the mode was not
  // set.
  g.Set(LumtraProperty::mLuminanceMode, 1);
  g.SetTargetGamma(1.8);
  g.SetTargetWhitePoint(int64_t{9300});
  g.SetTargetFileBlackLuminance(0.7);
  g.SetTargetFileWhiteLuminance(200);
  // The monitor type itself is left alone, as it is held apart from mDisplayType. That is why
  // SetDefaults, called after a Scramble, still finds the kind whose row it has to give.
  g.SetTargetName("Studio.tgt");
}

// The tests prepare Globals::gGamma first and then call Enter, because the page takes the kind it
// shows from there when it becomes active. What leaving the page did is read back from the same
// global object, from the record file and from the preference file.
class DisplayTypePageTest : public WizardTest {
 protected:
  bool Translations() const override { return true; }
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
  }
  // Needs an open wizard window: call it after Open or Enter only.
  WizardSheet& sheet() { return wizard_->sheet; }
  // Opens the window on first use only, so a second call returns to the same page object and
  // references from an earlier call stay usable. OnSetActive is called directly to make the page
  // read the stored kind again, even when the sheet already stands at 25; a row chosen but not
  // stored is dropped by this.
  TGT_MonitorType& Enter() {
    if (!wizard_) Open();
    sheet().SetValue(25);
    auto* page = dynamic_cast<TGT_MonitorType*>(sheet().CurrentPage());
    EXPECT_NE(page, nullptr);
    page->OnSetActive();
    return *page;
  }
  // The record file of the current display as written now.
  std::string RecordFile() {
    // Writes before it looks, so the file reflects the display object at this moment. A test that
    // wants to know whether the page wrote the record must keep the path and read it with ReadAll,
    // not call this again.
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
    const std::string folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // The last match wins and the directory's order is unspecified, so this counts on a single
      // display's record in the folder.
      if (DisplayInfo::IsRecordFileName(entry.path().filename().string())) found = entry.path().string();
    }
    EXPECT_FALSE(found.empty());
    return found;
  }
  // The text the preference file holds (the store itself answers
  // "suctionCup" False whatever the file says).
  static std::string Pref(const std::string& key) {
    // Each call builds its own Preferences on the file, so the answer is the stored text, "True"
    // or "False", and not what Globals::gNewPrefs holds in memory.
    const fw::FolderItem file =
        PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder())
            .Child(STRs::IDS_PrefsFileName());
    return Preferences(file, Preferences::DeferOpen{}).GetValue(key);
  }
};

// Records that cannot be kept, as the user has been told: the preference
// folder is the program's own (the configuration folder's company level is
// a file), whose record folder is a file too.
void MakeRecordsUnkept(test_world::World& world) {
  // The changes outlive this function, and the calling test has to reset the application folders
  // at its end. An ASSERT here leaves only this function; the test itself runs on.
  const std::string app = world.Folder() + "/program";
  ASSERT_TRUE(fw::FolderItem(app).CreateFolders());
  // Only the first folder changes; the resources path is handed back as it is, so the page still
  // finds its resources.
  fw::SetApplicationFolders(app, fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path());
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  // The folder must go first: a file cannot be created under the name of an existing folder.
  ASSERT_TRUE(company.DeleteTree());
  { std::ofstream(company.Path()) << "not a folder"; }
  { std::ofstream(app + "/" + DisplayInfo::RecordFolderName()) << "not a folder"; }
  // This separates the case from ARecordThatCannotBeWrittenIsReportedAndThePageStays, where the
  // user has not been told and the failed write holds the page.
  PreferencesUtils::SetUnkeptFilesTold();
}

TEST_F(DisplayTypePageTest, WithoutAKindNextBeepsShowsTheMessageLaterAndStays) {
  Globals::gGamma.SetMonitorType(-1);
  // Written once, before the page is entered. The later comparison reads this path directly, so a
  // write by the page would show.
  const std::string record = RecordFile();
  const std::string before = ReadAll(record);
  // Leaving with a changed kind such as Laptop turns this to "False"; starting from true makes an
  // unwanted store visible.
  Globals::gNewPrefs->SetValue("suctionCup", true);
  Open();
  wizard_->Show();
  fw::testing::ProcessEvents();
  TGT_MonitorType& page = Enter();
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(page.m_MonitorType(row).Value()) << row;
  EXPECT_EQ(page.m_monitorTypeRect0.FillColor(), ClassicColours::kLighterRect);
  EXPECT_EQ(page.m_monitorTypeRect2.FillColor(), ClassicColours::kLighterRect);
  EXPECT_TRUE(page.m_MonitorType0.HasFocus());
  std::string message;
  // Starts as true so that the check below passes only if the queued step really ran and saw the
  // box without Cancel.
  bool cancelShown = true;
  // Queued before Next, because the box is modal: the step has to be waiting when it opens, to
  // read it and close it.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& box = dynamic_cast<OKCancelDialog&>(w);
    message = box.m_Message().Text();
    cancelShown = box.m_Cancel().Visible();
    fw::testing::Click(box.m_OK());
  });
  const size_t beeps = Beeps();
  page.WP_Next();
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(message, "");  // not yet: the box comes after the handler
  EXPECT_EQ(sheet().CurrentIndex(), 25);
  fw::AllowEventsFor(30);  // 250 ms and more
  EXPECT_EQ(message, "Please select display type before clicking Next");
  EXPECT_FALSE(cancelShown);
  EXPECT_EQ(sheet().CurrentIndex(), 25);
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), -1);
  EXPECT_EQ(ReadAll(record), before);
  EXPECT_EQ(Pref("suctionCup"), "True");
}

TEST_F(DisplayTypePageTest, RowMembersAreThePagesClassesAndTheOneWithoutIndexIsMemberZero) {
  Open();
  TGT_MonitorType& page = Enter();
  // The word "class" is needed: the page has member functions of the same names, which would
  // otherwise hide the nested types.
  card_members::ExpectCardMembersOfTheirClasses<class TGT_MonitorType::m_monitorTypeRect,
                                                class TGT_MonitorType::m_MonitorType>(
      page, {"m_monitorTypeRect", "m_MonitorType", fw::ColorFromHex(0x4D4D4D), false});
}

TEST_F(DisplayTypePageTest, LaptopStoresKindThreeWithTheLaptopDefaultsAndMarksTheRecord) {
  Globals::gGamma.SetMonitorType(0);
  Globals::gNewPrefs->SetValue("suctionCup", true);
  TGT_MonitorType& page = Enter();
  EXPECT_TRUE(page.m_MonitorType0.Value());
  EXPECT_EQ(page.m_monitorTypeRect0.FillColor(), ClassicColours::kRect);
  fw::testing::Click(page.m_monitorTypeRect2, 600, 20);  // a press on the row
  EXPECT_TRUE(page.m_MonitorType2.Value());
  EXPECT_FALSE(page.m_MonitorType0.Value());
  EXPECT_EQ(page.m_monitorTypeRect2.FillColor(), ClassicColours::kRect);
  EXPECT_EQ(page.m_monitorTypeRect0.FillColor(), ClassicColours::kLighterRect);
  ASSERT_TRUE(page.OnKillActive());
  const plugins::Lumtra& g = Globals::gGamma;
  // Row numbers and kinds differ for the last two rows: row 2, Laptop, is kind 3, and row 3, the
  // projector, is kind 2. Rows 0 and 1 have the number of their kind.
  EXPECT_EQ(g.GetMonitorType(), 3);
  EXPECT_EQ(g.GetTargetName(), "2.2-6500");
  EXPECT_EQ(g.Get(LumtraProperty::mLuminanceMode), 0);
  EXPECT_EQ(DisplayInfo::GetValue(g, "CalibrationMode"), "Mandix");
  EXPECT_NE(ReadAll(RecordFile()).find("<CalibrationMode>Mandix</CalibrationMode>"), std::string::npos);
  EXPECT_EQ(Pref("suctionCup"), "False");
}

// The defaults depend on a change of kind, so that going through the page again does not overwrite
// settings made since. Marking the record does not depend on it.
TEST_F(DisplayTypePageTest, TheSameKindAppliesNoDefaultsButStillMarksTheRecord) {
  Globals::gGamma.SetMonitorType(0);
  Scramble(Globals::gGamma);
  const Defaults before = Read(Globals::gGamma);
  TGT_MonitorType& page = Enter();
  ASSERT_TRUE(page.OnKillActive());
  EXPECT_EQ(Read(Globals::gGamma), before);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "CalibrationMode"), "Mandix");
  // Leaving with a new kind, then again with it: the defaults once.
  fw::testing::Click(page.m_monitorTypeRect2, 600, 20);
  ASSERT_TRUE(page.OnKillActive());
  Scramble(Globals::gGamma);
  Globals::gGamma.SetMonitorType(3);
  // Taken after SetMonitorType, so whatever that call changes belongs to the baseline and a
  // difference can come only from the page.
  const Defaults scrambled = Read(Globals::gGamma);
  Enter();
  ASSERT_TRUE(page.OnKillActive());
  EXPECT_EQ(Read(Globals::gGamma), scrambled);
}

// The table of each kind's defaults; the page applies them through
// DisplayTypeDefaults::SetDefaults, which must give the same, row for row.
TEST_F(DisplayTypePageTest, EachKindsDefaultsAreTheTablesAndDisplayTypeDefaultsGivesTheSame) {
  const struct {
    int64_t kind;
    // Listed in the order of Defaults. Kind 1 reads: type 1, technology 1, backlight technology 0,
    // contrast and brightness 1, the next five 0, room light 1, 5800 K, mode 1, gamma 2.2, black
    // 0.3, white 90. The target names repeat gamma, kelvin and white as far as these are not -1:
    // "2.2-6500 120" for kind 0, "2.2-6500" for kind 3, plain "2.2" for kind 2.
    Defaults expected;
  } table[] = {
      {0, {1, 2, 1, 0, 0, 1, 0, 0, 0, 1, 1, 6500, 1, 2.2, -1, 120, "2.2-6500 120 - default"}},
      {1, {1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 5800, 1, 2.2, 0.3, 90, "2.2-5800 90 - CRT default"}},
      {3, {2, 2, 1, 0, 0, 1, 0, 0, 0, 1, 0, 6500, 0, 2.2, -1, -1, "2.2-6500"}},
      {2, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 2.2, -1, -1, "2.2"}},
  };
  TGT_MonitorType& page = Enter();
  for (const auto& row : table) {
    // Through the page: another kind before, the row chosen, Next.
    Globals::gGamma.SetMonitorType(row.kind == 0 ? 3 : 0);
    Scramble(Globals::gGamma);
    Globals::gNewPrefs->SetValue("suctionCup", true);
    // The page still shows the row of the previous round; entering again makes it take up the
    // starting kind just set, so the choice below counts as a change.
    Enter();
    // Chosen through the cards rather than by a click, since the rows of kinds 1 and 2 are hidden.
    page.cards.Choose(TGT_MonitorType::RowOfKind(row.kind));
    ASSERT_TRUE(page.OnKillActive()) << row.kind;
    EXPECT_EQ(Globals::gGamma.GetMonitorType(), row.kind);
    EXPECT_EQ(Read(Globals::gGamma), row.expected) << "page, kind " << row.kind;
    // The shared routine on its own.
    Scramble(Globals::gGamma);
    // Takes the kind from the display object, where the page's OnKillActive has just stored it.
    DisplayTypeDefaults::SetDefaults(Globals::gGamma);
    EXPECT_EQ(Read(Globals::gGamma), row.expected) << "DisplayTypeDefaults, kind " << row.kind;
    EXPECT_EQ(Pref("suctionCup"), row.kind == 1 ? "True" : "False") << row.kind;
  }
}

TEST_F(DisplayTypePageTest, TheLayoutOffersDesktopAndLaptopInDoubleRows) {
  TGT_MonitorType& page = Enter();
  EXPECT_EQ(page.LCDMonitorTypeText.Text(), "Desktop");
  EXPECT_EQ(page.LapTopText.Text(), "Laptop");
  struct Row {
    int64_t index;
    bool visible;
    int top;                          // the rectangle's, before the opening's +1
    int buttonTop, textTop, iconTop;  // centred in the row, before the +1
  };
  // The two visible rows are 226 high, twice 113, and adjoin: 169 + 226 = 395, where row 2 begins,
  // and 395 + 226 = 621, where hidden row 3 begins. Hidden row 1 lies inside row 0. The buttons
  // follow from the centring: row 0's middle is 169 + 113 = 282 and its button starts 8 above, at
  // 274; row 2's middle is 508 and its button starts at 500.
  for (const Row& r : {Row{0, true, 169, 274, 270, 240}, Row{1, false, 281, 325, 325, 294},
                       Row{2, true, 395, 500, 496, 466}, Row{3, false, 621, 726, 721, 692}}) {
    HelpRectangle& rect = page.m_monitorTypeRect(r.index);
    EXPECT_EQ(rect.Visible(), r.visible) << r.index;
    EXPECT_EQ(page.m_MonitorType(r.index).Visible(), r.visible) << r.index;
    EXPECT_EQ(rect.Top(), r.top + 1) << r.index;
    EXPECT_EQ(rect.Left(), 173) << r.index;
    EXPECT_EQ(rect.Width(), 800) << r.index;
    EXPECT_EQ(rect.Height(), r.index == 1 ? 113 : 226) << r.index;
    EXPECT_EQ(page.m_MonitorType(r.index).Top(), r.buttonTop + 1) << r.index;
    EXPECT_EQ(page.m_MonitorType(r.index).Left(), 213) << r.index;
  }
  EXPECT_EQ(page.LCDMonitorTypeText.Top(), 271);
  EXPECT_EQ(page.LCDIcon.Top(), 241);
  EXPECT_EQ(page.LapTopText.Top(), 498);
  EXPECT_EQ(page.LCDMonitorTypeText.Left(), 418);  // no RUS shift
  EXPECT_EQ(page.LCDMonitorTypeText.TextColor(), std::optional<fw::Color>(ClassicColours::kText));
  EXPECT_FALSE(page.m_SelectDisplayRect.Visible());
  EXPECT_FALSE(page.m_selectMonitorControl.Visible());
  EXPECT_FALSE(page.Line1.Visible());
  EXPECT_TRUE(page.m_selectMonitorControl.m_switchImmidiately);
  EXPECT_EQ(page.m_selectMonitorControl.m_additionalText, "Uncalibrated");
}

TEST_F(DisplayTypePageTest, InRussianTheRowLabelsStand25PointsFurtherLeft) {
  // The language must be set before Enter opens the window, since the labels get their places
  // during the opening.
  world().UseTranslations("ru", {{"QVN_21_Strings.kLanguage", "RUS"}});
  TGT_MonitorType& page = Enter();
  // This gives 393, which is 25 less than the 418 that the layout test expects without the shift.
  for (fw::Label* label : {&page.LCDMonitorTypeText, &page.CRTMonitorTypeText, &page.LapTopText, &page.ProjectorText})
    EXPECT_EQ(label->Left(), 416 - 25 + 2) << label->Name();
}

TEST_F(DisplayTypePageTest, AStoredProjectorSelectsTheHiddenRowAndIsKept) {
  Globals::gGamma.SetMonitorType(2);
  Scramble(Globals::gGamma);
  const Defaults before = Read(Globals::gGamma);
  TGT_MonitorType& page = Enter();
  // Kind 2 is row 3, so the selected button is one the user cannot see, and neither visible row
  // may look chosen. Leaving without a new choice then finds the kind unchanged and applies no
  // defaults.
  EXPECT_TRUE(page.m_MonitorType3.Value());
  EXPECT_FALSE(page.m_MonitorType2.Value());
  EXPECT_EQ(page.m_monitorTypeRect2.FillColor(), ClassicColours::kLighterRect);
  ASSERT_TRUE(page.OnKillActive());
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 2);
  EXPECT_EQ(Read(Globals::gGamma), before);
  // A stored CRT likewise, and "suctionCup" stays as it was.
  Globals::gNewPrefs->SetValue("suctionCup", true);
  Globals::gGamma.SetMonitorType(1);
  Enter();
  EXPECT_TRUE(page.m_MonitorType1.Value());
  ASSERT_TRUE(page.OnKillActive());
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 1);
  EXPECT_EQ(Pref("suctionCup"), "True");
}

// Once the user was told that records cannot be kept, a record that cannot
// be written is no news: the wizard goes on with the kind it holds.
TEST_F(DisplayTypePageTest, RecordsThatCannotBeKeptLetTheWizardGoOnWithTheKind) {
  Globals::gGamma.SetMonitorType(0);
  TGT_MonitorType& page = Enter();
  // Done only after the page is open, so that just the write made by Next meets the blocked
  // folders.
  MakeRecordsUnkept(world());
  const size_t before = world().Messages().size();
  page.WP_Next();
  // An EXPECT, like the check after it, so that a failure still reaches the reset of the folders
  // below.
  EXPECT_NE(sheet().CurrentIndex(), 25);
  EXPECT_EQ(world().Messages().size(), before);
  // These folders are held outside the fixture; left as they are, a later test in the same process
  // would start with the blocked ones.
  fw::SetApplicationFolders("", "");
}

TEST_F(DisplayTypePageTest, ARecordThatCannotBeWrittenIsReportedAndThePageStays) {
  Globals::gGamma.SetMonitorType(0);
  TGT_MonitorType& page = Enter();
  const fw::FolderItem folder = DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  // The record folder is replaced by a file of the same name, so no record can be created inside
  // it and the write on Next must fail.
  folder.DeleteTree();
  { std::ofstream(folder.Path()) << "not a folder"; }
  // Counted after the preparations, so only messages that Next causes are compared.
  const size_t before = world().Messages().size();
  page.WP_Next();
  EXPECT_EQ(sheet().CurrentIndex(), 25);
  EXPECT_GT(world().Messages().size(), before);
  // Removes the file that blocks the folder's name, so that the record folder can be created
  // again.
  std::filesystem::remove(folder.Path());
}

TEST_F(DisplayTypePageTest, BackStoresNothing) {
  Globals::gGamma.SetMonitorType(0);
  TGT_MonitorType& page = Enter();
  fw::testing::Click(page.m_monitorTypeRect2, 600, 20);
  bool handled = false;
  page.OnButtonClick(handled, Enums::ButtonClickType::Back);
  // The page does not claim the click, which leaves the step back to the wizard.
  EXPECT_FALSE(handled);
  EXPECT_EQ(Globals::gGamma.GetMonitorType(), 0);
  // Entering again shows that the clicked row was not kept anywhere: the page goes back to the
  // stored kind 0.
  Enter();
  EXPECT_TRUE(page.m_MonitorType0.Value());
  EXPECT_FALSE(page.m_MonitorType2.Value());
}

}  // namespace
