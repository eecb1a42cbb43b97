// The classic target and curve pop-ups on a virtual display, with installed
// data and a preference folder of their own: what they list and in which
// order, the other section, the choices and what they remember, and the
// damaged files they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "broken_targets.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "test_world/world.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardtargets/Popups.h"
#include "wizardtargets/TargetFiles.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// This only names a path. Nothing has to exist there yet: WriteTarget and WriteCurve pass paths
// they are about to create.
plugins::VaridexTarget TargetAt(const std::string& path) {
  plugins::VaridexTarget t = plugins::VaridexTarget::New();
  t.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
  return t;
}

// Each test starts with the four listing folders present, the row counters at zero, one pop-up in
// a window and the Baseline target in force. The calibration object is the global one, so whatever
// a test does to it lasts until the next Baseline call.
class FilePopupsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .translations = true, .plugins = true, .tracker = true,
            .prefs = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    app_ = std::make_unique<App>();
    const std::string installed = world().Folder() + "/installed";
    fs::create_directories(installed + "/bin");
    // The application folders are pointed into the test world before TargetFiles::Folders is
    // asked, because its first entry is built from the resources folder.
    fw::SetApplicationFolders(installed + "/bin", installed + "/share/tavrel");
    appTargets = TargetFiles::Folders("Targets")[0].Path();
    userTargets = TargetFiles::Folders("Targets")[1].Path();
    appCurves = TargetFiles::Folders("Curves")[0].Path();
    userCurves = TargetFiles::Folders("Curves")[1].Path();
    for (const std::string& f : {appTargets, userTargets, appCurves, userCurves}) fs::create_directories(f);
    // These counters belong to Popups and not to a pop-up, so a new menu doesn't reset them;
    // without this line a test would start with the previous test's values.
    Popups::mOriginalTargetCount = Popups::mFirstOtherTarget = 0;
    Popups::mOriginalCurveCount = Popups::mFirstOtherCurve = 0;
    window_ = fw::NewWindow<fw::Window>();
    menu = &window_->Add<fw::PopupMenu>("menu", 10, 10, 240, 24);
    menu->onChange = [this] { changes.push_back(menu->Visible()); };
    Baseline();
  }
  // Undoes SetUp roughly backwards: windows first, then the App, then the application folders, and
  // the test world last, since the others were set up inside it.
  void TearDown() override {
    fw::testing::CloseAllWindows();
    window_.reset();
    app_.reset();
    fw::SetApplicationFolders("", "");
    WorldTest::TearDown();
  }
  // The known state that tests start from. WriteTarget and WriteCurve call it after saving, so
  // making fixture files doesn't leave their white point or gamma in the global object.
  static void Baseline() {
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.SetUserWhiteLuminance(-1);
    g.SetTargetName("Untitled.tgt");
  }
  static void WriteTarget(const std::string& path, int64_t kelvin) {
    Globals::gGamma.SetTargetWhitePoint(kelvin);
    // A failed ASSERT returns from this helper only: Baseline is then skipped and the calling test
    // goes on with the test already marked as failed.
    ASSERT_EQ(Globals::gGamma.SaveTargetFile(TargetAt(path)), 0) << path;
    Baseline();
  }
  static void WriteCurve(const std::string& path, double gamma) {
    Globals::gGamma.SetTargetGammaExt(gamma);
    ASSERT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(path)), 0) << path;
    Baseline();
  }
  // The current target as the library writes it, less what tells when it
  // was written (the header's date and the profile ID computed over it).
  std::vector<uint8_t> TargetBytes() {
    const std::string file = world().Folder() + "/current.tgt";
    // Removed first, so that bytes left by an earlier call can't pass for the result of a save
    // that failed.
    fs::remove(file);
    EXPECT_EQ(Globals::gGamma.SaveTargetFile(TargetAt(file)), 0);
    std::vector<uint8_t> bytes = Bytes(file);
    if (bytes.size() >= 128) {
      // The end iterators are exclusive: bytes 24 to 35 and 84 to 99 become zero. A file shorter
      // than 128 bytes is returned unmasked.
      std::fill(bytes.begin() + 24, bytes.begin() + 36, 0);
      std::fill(bytes.begin() + 84, bytes.begin() + 100, 0);
    }
    return bytes;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < menu->RowCount(); ++i) rows.push_back(menu->RowText(i));
    return rows;
  }
  std::string Tag(int row) const { return menu->RowTag(row).StringValue(); }
  // Gives the first row with exactly this text. When there is none the failure isn't fatal, and
  // the caller carries on with -1.
  int Row(const std::string& text) const {
    for (int i = 0; i < menu->RowCount(); ++i)
      if (menu->RowText(i) == text) return i;
    ADD_FAILURE() << "no row " << text;
    return -1;
  }
  // What the preference file on disk holds under the key.
  static std::string OnDisk(const std::string& key) {
    // A separate preferences object reads the file anew, so the answer shows what was really
    // written and not what the application holds in memory.
    XmlPreferences fresh("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), "Preferences.xml");
    fresh.ReadFile();
    return fresh.GetValue(key);
  }

  std::string appTargets, userTargets, appCurves, userCurves;
  fw::PopupMenu* menu = nullptr;
  std::vector<bool> changes;  // the pop-up's visibility at each change
  std::unique_ptr<App> app_;
  std::shared_ptr<fw::Window> window_;
};

// Ten entries go in and seven rows come out: notes.txt, the bare ".tgt" and the link that leads to
// a folder are left out. The names are spread over both folders with mixed case, so a list sorted
// per folder or by byte value would fail.
TEST_F(FilePopupsTest, TargetsOfBothFoldersAreListedInOneOrderIgnoringCase) {
  WriteTarget(appTargets + "/beta.tgt", 6500);
  WriteTarget(userTargets + "/Alpha.TGT", 5000);
  WriteTarget(appTargets + "/alpha2.tgt", 5500);
  WriteTarget(userTargets + "/Same.tgt", 5000);
  WriteTarget(appTargets + "/same.tgt", 6500);
  WriteTarget(userTargets + "/x.ICC", 6500);
  fs::copy_file(appTargets + "/beta.tgt", userTargets + "/Plain");  // no extension, the target type
  std::ofstream(userTargets + "/notes.txt") << "not a target";
  WriteTarget(userTargets + "/.tgt", 6500);                        // would be an empty row
  fs::create_directories(world().Folder() + "/elsewhere");
  fs::create_symlink(world().Folder() + "/elsewhere", userTargets + "/Linked.tgt");  // a folder
  Popups::TargetPopup_Setup(*menu);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Plain", "same", "Same", "x"}));
  EXPECT_EQ(Tag(0), userTargets + "/Alpha.TGT");
  EXPECT_EQ(Tag(4), appTargets + "/same.tgt") << "equal names: the installed file first";
  EXPECT_EQ(Tag(5), userTargets + "/Same.tgt");
  EXPECT_EQ(Tag(3), userTargets + "/Plain");
  EXPECT_EQ(Popups::mOriginalTargetCount, 7);
  EXPECT_TRUE(changes.empty()) << "filling raises no change";
  // This also proves that the handler is connected, without which the empty list checked just
  // above would mean nothing.
  menu->SetListIndex(1);
  EXPECT_EQ(changes, std::vector<bool>{true}) << "selecting from code raises one";
}

// One folder of each kind is taken away, the user's for targets and the installed one for curves,
// so both fills meet a missing folder.
TEST_F(FilePopupsTest, FoldersAreListedNeverCreated) {
  fs::remove_all(userTargets);
  fs::remove_all(appCurves);
  Popups::TargetPopup_Setup(*menu);
  Popups::CurvePopup_Setup(*menu);
  EXPECT_FALSE(fs::exists(userTargets));
  EXPECT_FALSE(fs::exists(appCurves));
}

TEST_F(FilePopupsTest, WithoutCurveFilesTheCurrentCurveFollowsASeparatorAtRowTwo) {
  const std::string film = world().Folder() + "/Film.crv";
  WriteCurve(film, 1.8);
  ASSERT_EQ(Globals::gGamma.OpenCurveFile(TargetAt(film)), 0);
  // A target gamma of -1 tells that curves from a file are in force instead of a plain gamma.
  ASSERT_EQ(Globals::gGamma.GetTargetGamma(), -1);
  Popups::CurvePopup_Setup(*menu);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"-", Vask3_10_Strings::IDS_CustomGammaTitle()}));
  EXPECT_EQ(Popups::mOriginalCurveCount, 2);
  Popups::CurvePopup_SetToCurrentCurve(*menu);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"-", "Other...", "-", "Film"}));
  EXPECT_EQ(Tag(3), film);
  EXPECT_EQ(menu->ListIndex(), 3);
  // Rows 0 and 1 come from the fill and row 2 is the separator, so the first file of the other
  // section is row 3.
  EXPECT_EQ(Popups::mFirstOtherCurve, 3);
  EXPECT_EQ(changes, std::vector<bool>{false}) << "selected while hidden";
  EXPECT_TRUE(menu->Visible());

  // Choosing it opens it again; the target is untitled now and shows so in
  // the target pop-up's other section until the next target choice.
  Popups::CurvePopup_Hit(*menu, 3, "Film");
  std::string curve;
  Globals::gGamma.GetCurveName(curve);
  // Only the first four characters are compared, so the name may come with or without an
  // extension.
  EXPECT_EQ(curve.substr(0, 4), "Film");
  EXPECT_EQ(OnDisk("otherCurve"), film);

  WriteTarget(appTargets + "/Alpha.tgt", 5000);
  fw::PopupMenu& targets = window_->Add<fw::PopupMenu>("targets", 10, 40, 240, 24);
  Globals::gGamma.SetTargetName(Vask3_10_Strings::IDS_UntitledTarget());
  Popups::TargetPopup_Setup(targets);
  Popups::TargetPopup_SetToCurrentTarget(targets);
  // One listed file, the separator and the untitled row make three. After the choice below the
  // untitled row is gone, but the separator stays.
  ASSERT_EQ(targets.RowCount(), 3);
  EXPECT_EQ(targets.RowText(2), "Untitled");
  Popups::TargetPopup_Hit(targets, 0, "Alpha");
  std::vector<std::string> after;
  for (int i = 0; i < targets.RowCount(); ++i) after.push_back(targets.RowText(i));
  EXPECT_EQ(after, (std::vector<std::string>{"Alpha", "-"}));
  EXPECT_EQ(targets.Text(), "Alpha");
}

// The name must match without its extension: "Untitled" counts and "Untitled.tgt" doesn't, so a
// caller has to strip the suffix first. Case is ignored, and the French and Japanese names count
// even though the English call comes last.
TEST_F(FilePopupsTest, UntitledTargetNamesOfTheTenLanguages) {
  world().UseTranslations("fr", {{"Vask3_10_Strings.IDS_UntitledTarget", "Sans titre.tgt"}});
  world().UseTranslations("ja", {{"Vask3_10_Strings.IDS_UntitledTarget", "名称未設定.tgt"}});
  world().UseTranslations("en", {});
  const struct {
    const char* name;
    bool untitled;
  } cases[] = {{"Untitled", true},       {"untitled", true},      {"Sans titre", true}, {"名称未設定", true},
               {"Untitled.tgt", false}, {"Sans titre.tgt", false}, {"Office", false},   {"", false}};
  for (const auto& c : cases) EXPECT_EQ(Popups::IsUntitledTargetName(c.name), c.untitled) << c.name;
}

// What is remembered depends on where the chosen row lies relative to mFirstOtherTarget. With 0,
// row 0 ("Alpha") counts as an other choice and is written to the preferences; with 3, row 1
// ("Proof:5000") lies before the section, so the stored path stays that of Alpha.
TEST_F(FilePopupsTest, ChoosingATargetLoadsItAndRemembersAnOtherChoice) {
  WriteTarget(userTargets + "/Alpha.tgt", 5000);
  WriteTarget(userTargets + "/Proof:5000.tgt", 5500);
  Popups::TargetPopup_Setup(*menu);
  Popups::TargetPopup_SetToCurrentTarget(*menu);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Proof:5000", "-", "Untitled"}));
  EXPECT_EQ(Popups::mFirstOtherTarget, 3);
  Popups::mFirstOtherTarget = 0;  // as at the start of a run: the first choice always counts
  Popups::TargetPopup_Hit(*menu, Row("Alpha"), "Alpha");
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  std::string name = Globals::gGamma.GetTargetName();
  Popups::RemoveSuffix(name);
  EXPECT_EQ(name, "Alpha");
  EXPECT_EQ(menu->Text(), "Alpha");
  EXPECT_EQ(OnDisk("otherTarget"), userTargets + "/Alpha.tgt");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alpha", "Proof:5000", "-"})) << "the untitled row goes";

  // Now the other section is open: a listed file before it is not remembered.
  Popups::mFirstOtherTarget = 3;
  Popups::TargetPopup_Hit(*menu, Row("Proof:5000"), "Proof:5000");
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5500) << "a name with a colon loads";
  EXPECT_EQ(menu->Text(), "Proof:5000");
  EXPECT_EQ(OnDisk("otherTarget"), userTargets + "/Alpha.tgt");
}

TEST_F(FilePopupsTest, ADamagedOrUnreadableFileIsReportedAndTheTargetStaysByteForByte) {
  WriteTarget(appTargets + "/Warm.tgt", 5000);
  const std::vector<uint8_t> good = Bytes(appTargets + "/Warm.tgt");
  // BrokenTargetFiles relies on both tags. With -1 its offset would come to 132 - 12 = 120, inside
  // the header, and the wrong bytes would be changed.
  ASSERT_GE(target_files_test::TagEntry(good, "rTRC"), 0);
  ASSERT_GE(target_files_test::TagEntry(good, "wtpt"), 0);
  const std::vector<target_files_test::BrokenFile> broken = target_files_test::BrokenTargetFiles(good);
  for (const auto& f : broken) Put(userTargets + "/" + f.name, f.bytes);
  Popups::TargetPopup_Setup(*menu);
  // Warm is loaded first, so the target that must survive has 5000 K and differs from the 6500 K
  // of Baseline; a reset to the defaults would show up too.
  Popups::TargetPopup_Hit(*menu, Row("Warm"), "Warm");
  ASSERT_EQ(menu->Text(), "Warm");
  // Writing the target out names it after its file; the pop-up shows that.
  const std::vector<uint8_t> before = TargetBytes();
  Popups::TargetPopup_SetToCurrentTarget(*menu);
  const std::string shown = menu->Text();
  ASSERT_EQ(shown, "current");

  // A path longer than the library keeps, of a file that exists.
  std::string deep = world().Folder();
  // Each pass adds 201 bytes in one more nested folder, until the path exceeds the limit. The file
  // put there is a good copy, so the length of its path is the only reason to refuse it.
  while (deep.size() <= TargetFiles::kMaxPathBytes) {
    deep += "/" + std::string(200, 'd');
    fs::create_directories(deep);
  }
  Put(deep + "/Long.tgt", good);
  // The deep folder isn't one of the listed ones, so the row is added by hand with the path as its
  // tag.
  Popups::AddToList(*menu, "Long", deep + "/Long.tgt", false);

  std::vector<std::string> names;
  // Dropping four characters is enough because the broken names end in ".icc" or ".tgt"; the
  // result is the row's text.
  for (const auto& f : broken) names.push_back(f.name.substr(0, f.name.size() - 4));
  names.push_back("Long");
  for (const std::string& name : names) {
    std::string message, what;
    // The answer is arranged before the hit, because the error window opens during the hit and has
    // to be answered there.
    test_world::AnswerErrorWindow([&](DisplayErrorDial& d) {
      message = d.msg.Text();
      what = d.what.Text();
    });
    Popups::TargetPopup_Hit(*menu, Row(name), name);
    EXPECT_EQ(message, Vask3_10_Strings::IDS_ErrTargetRead()) << name;
    EXPECT_NE(what.find(" (0x"), std::string::npos) << name << ": " << what;
    EXPECT_EQ(menu->Text(), shown) << name;
    // TargetBytes saves to current.tgt again in each round, so the target keeps the name "current"
    // and `shown` stays right for the next file.
    EXPECT_EQ(TargetBytes(), before) << name;
  }
}

}  // namespace
