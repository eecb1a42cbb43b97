// The tone-curve and target pop-ups of the settings panel with curve and
// target files in folders of the test's own (beside the program and in the
// preferences): the lists, the re-selection from the display object, the
// choices with the custom gamma sheet and the new-curve window, target files
// (valid, removed, corrupt or hostile), the tuning question and Save As.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "broken_targets.h"
#include "curves/CurvesNew.h"
#include "customsettings/modalOtherGammaCurve.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/AppInterface.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc_env.h"
#include "plugin/plugin.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "stages/stages.h"
#include "stages_env.h"
#include "tune/TavrelTune.h"

namespace {

namespace fs = std::filesystem;
using plugins::LumtraProperty;
using TavrelUI::OmbrixPopupMenu;

const std::string kReadError = "Sorry, there was a problem reading the Target file.";

using QuietApp = test_world::TestApp;

// The shell, whose Save As runs what the test gives it.
class SavingShell : public stages_test::Shell {
 public:
  void SaveTarget() override {
    ++saves;
    if (onSave) onSave();
  }
  int64_t SaveCurve(std::string& name, std::string& path) override {
    return onSaveCurve ? onSaveCurve(name, path) : 0;
  }
  int saves = 0;
  std::function<void()> onSave;
  std::function<int64_t(std::string&, std::string&)> onSaveCurve;
};

class ToneCurveTargetsTest : public stages_test::StagesTest {
 protected:
  void SetUp() override {
    StagesTest::SetUp();
    SetRunningShell(&saving);
    SetRunningApp(&app);
    fw::SetApplicationFolders(folder_ + "/bin", folder_ + "/app");
    appCurves = folder_ + "/app/Curves";
    appTargets = folder_ + "/app/Targets";
    userCurves = calibrationSettingsChooser::CurveFolders()[1].Path();
    userTargets = calibrationSettingsChooser::TargetFolders()[1].Path();
    for (const std::string& f : {appCurves, appTargets, userCurves, userTargets}) fs::create_directories(f);
    Globals::gGamma.SetMonitorType(0);
    Baseline();
    stage = &Embed(std::make_unique<stageCalibrationSettings>(fw::JSONItem()));
    panel = &stage->calibrationSettings();
  }
  void TearDown() override {
    fw::SetUserLocale("");
    fw::SetApplicationFolders("", "");
    StagesTest::TearDown();
    SetRunningApp(nullptr);
  }

  // The display object's target before each test: gamma 2.2, 6500 K, no
  // luminance target.
  static void Baseline() {
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.Set(LumtraProperty::mLuminanceMode, 0);
    g.SetUserWhiteLuminance(-1);
    g.SetTargetFileWhiteLuminance(-1);
    g.SetTargetFileBlackLuminance(-1);
    g.SetTargetName("Untitled.tgt");
  }
  static plugins::VaridexTarget TargetAt(const std::string& path) {
    plugins::VaridexTarget t = plugins::VaridexTarget::New();
    t.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
    return t;
  }
  // A curve file of the gamma, written by the calibration library.
  static void WriteCurve(const std::string& path, double gamma) {
    Globals::gGamma.SetTargetGammaExt(gamma);
    ASSERT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(path)), 0) << path;
    Baseline();
  }
  // A target file: white at `kelvin`, white luminance, tone-curve gamma.
  static void WriteTarget(const std::string& path, int64_t kelvin, double luminance, double gamma) {
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetTargetGammaExt(gamma);
    g.SetTargetWhitePoint(kelvin);
    g.SetUserWhiteLuminance(luminance);
    g.Set(LumtraProperty::mLuminanceMode, 1);
    ASSERT_EQ(g.SaveTargetFile(TargetAt(path)), 0) << path;
    Baseline();
  }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  // The usual fixtures of both folders.
  void Fixtures() {
    WriteCurve(appCurves + "/Print.crv", 1.8);
    WriteCurve(userCurves + "/Soft.CRV", 2.0);
    WriteCurve(userCurves + "/Gamma 2.crv", 2.0);
    WriteCurve(appCurves + "/blue.crv", 1.6);
    std::ofstream(userCurves + "/readme.txt") << "not a curve";
    fs::create_directories(folder_ + "/elsewhere/Deep.crv");
    fs::create_symlink(folder_ + "/elsewhere", userCurves + "/Linked.crv");
    fs::create_symlink(folder_ + "/elsewhere/Deep.crv", userCurves + "/Folder.crv");
    fs::create_symlink(appCurves + "/blue.crv", userCurves + "/Alias.crv");
    WriteTarget(appTargets + "/Warm.tgt", 5000, 100, 1.8);
    WriteTarget(userTargets + "/photo.print.tgt", 6500, 120, 2.2);
    Put(userTargets + "/Broken.icc", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'});
    fs::create_symlink(folder_ + "/elsewhere", userTargets + "/Linked.tgt");
    std::ofstream(userTargets + "/notes.txt") << "x";
  }

  std::vector<std::string> Texts(const OmbrixPopupMenu& menu) const {
    std::vector<std::string> texts;
    for (int i = 0; i <= menu.LastItemIndex(); ++i) texts.push_back(menu.ItemAt(i)->Text());
    return texts;
  }
  std::string Shown(const OmbrixPopupMenu& menu) const {
    return menu.SelectedItem() ? menu.SelectedItem()->Text() : "(none)";
  }
  OmbrixPopupMenu::Item Named(const OmbrixPopupMenu& menu, const std::string& text) const {
    for (int i = 0; i <= menu.LastItemIndex(); ++i)
      if (menu.ItemAt(i)->Text() == text) return menu.ItemAt(i);
    ADD_FAILURE() << "no entry " << text;
    return nullptr;
  }
  static std::string PathTag(const OmbrixPopupMenu::Item& item) {
    return item->Tag().DictionaryValue().Value("path").StringValue();
  }
  // A user's pick: the entry is selected with the pop-up unlocked.
  void Pick(OmbrixPopupMenu& menu, const std::string& text) { menu.SetSelectedItem(Named(menu, text)); }
  // A press on the pop-up, then a click on the row of its open list.
  void Click(OmbrixPopupMenu& menu, const std::string& text) {
    const int row = menu.IndexOf(Named(menu, text));
    RunFor(200);
    fw::testing::Click(menu);
    RunFor(200);
    ASSERT_TRUE(menu.IsMenuOpen());
    fw::testing::Click(*menu.MenuListbox(), 40, row * OmbrixPopupMenu::kRowHeight + 16);
    fw::testing::ProcessEvents();
  }
  struct Error {
    std::string message, where, what;
  };
  // The next error window is read and closed.
  void ExpectError() {
    fw::testing::QueueModalStep([this](fw::Window& w) {
      auto& d = dynamic_cast<DisplayErrorDial&>(w);
      errors.push_back({d.msg.Text(), d.where.Text(), d.what.Text()});
      fw::testing::Click(d.PB_OK1);
    });
  }
  void Answer(bool yes) {
    fw::testing::QueueModalStep([this, yes](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      ++questions;
      fw::testing::Click(yes ? box.m_OK() : box.m_Cancel());
    });
  }
  void Tune() {
    const auto plain = icc_test::Vcgt16(256, [](int, int i) { return static_cast<uint32_t>(i * 257); });
    const auto tuned = icc_test::Vcgt16(256, [](int, int i) { return static_cast<uint32_t>(i * 200); });
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", tuned}, {"MV00", plain}}), Globals::gGamma.GetMonitorHandle(),
                      "Tuned.icc");
    TavrelTune tune;
    ASSERT_EQ(tune.TuneValuesSave(Globals::gGamma, {90, 50, 50, 50}, {0.9, 0, 1, 1, 1}), 0);
    ASSERT_TRUE(TavrelTune::Active(Globals::gGamma));
  }
  std::string Label() const { return panel->labelGammaCurve->Text(); }

  QuietApp app;
  SavingShell saving;
  stageCalibrationSettings* stage = nullptr;
  calibrationSettingsChooser* panel = nullptr;
  std::string appCurves, appTargets, userCurves, userTargets;
  std::vector<Error> errors;
  int questions = 0;
};

const std::vector<std::string> kBasic = {"Gamma 1.0", "Gamma 1.2", "Gamma 1.4",
                                         "Gamma 1.6", "Gamma 1.8", "Gamma 2.0",
                                         "Gamma 2.2 (Recommended)", "Gamma 2.4 (Rec709/2020/BT.1886)", "Gamma 2.6"};

TEST_F(ToneCurveTargetsTest, TheFoldersAreBesideTheProgramAndInThePreferences) {
  EXPECT_EQ(calibrationSettingsChooser::CurveFolders()[0].Path(), appCurves);
  EXPECT_EQ(userCurves, folder_ + "/config/Morvaleen/Tavrel X2/Curves");
  EXPECT_EQ(userTargets, folder_ + "/config/Morvaleen/Tavrel X2/Targets");
}

TEST_F(ToneCurveTargetsTest, TheToneCurveListHoldsTheGammasAndTheCurveFilesOfBothFolders) {
  Fixtures();
  panel->Update();
  std::vector<std::string> expected = kBasic;
  for (const char* t : {"-", "Other", "-", "Alias.crv", "blue.crv", "Gamma 2.crv", "Print.crv", "Soft.CRV", "-",
                        "Select Curve"})
    expected.push_back(t);
  EXPECT_EQ(Texts(*panel->menuGammaCurve), expected);
  const OmbrixPopupMenu& menu = *panel->menuGammaCurve;
  // Tags: the gammas as doubles, the fixed entries as texts, the files as
  // dictionaries with their POSIX paths.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(menu.ItemAt(i)->Tag().GetType(), fw::Variant::Type::Double) << i;
    EXPECT_DOUBLE_EQ(menu.ItemAt(i)->Tag().DoubleValue(), 1.0 + 0.2 * i);
  }
  EXPECT_TRUE(menu.ItemAt(9)->Tag().IsNull());
  EXPECT_EQ(menu.ItemAt(10)->Tag().StringValue(), "Other");
  EXPECT_EQ(menu.ItemAt(menu.LastItemIndex())->Tag().StringValue(), "Non-Gamma");
  const struct {
    const char* text;
    std::string path;
  } kFiles[] = {{"Alias.crv", userCurves + "/Alias.crv"},
                {"blue.crv", appCurves + "/blue.crv"},
                {"Print.crv", appCurves + "/Print.crv"},
                {"Soft.CRV", userCurves + "/Soft.CRV"}};
  for (const auto& f : kFiles) {
    const auto item = Named(menu, f.text);
    EXPECT_EQ(PathTag(item), f.path);
    EXPECT_FALSE(item->Tag().DictionaryValue().Value("other").BooleanValue());
  }
  EXPECT_EQ(Shown(menu), "Gamma 2.2 (Recommended)");
  EXPECT_EQ(Label(), "Gamma");

  // Empty folders: the two separators of the curve group meet.
  for (const std::string& f : {appCurves, userCurves}) fs::remove_all(f);
  panel->gammaPopupInit();
  expected = kBasic;
  for (const char* t : {"-", "Other", "-", "-", "Select Curve"}) expected.push_back(t);
  EXPECT_EQ(Texts(menu), expected);
}

TEST_F(ToneCurveTargetsTest, UnderADecimalCommaTheGammasReadWithACommaAndStayNumbers) {
  fw::SetUserLocale("de_DE");
  Globals::gGamma.SetTargetGammaExt(2.3);
  panel->gammaPopupInit();
  const OmbrixPopupMenu& menu = *panel->menuGammaCurve;
  EXPECT_EQ(menu.ItemAt(6)->Text(), "Gamma 2,2 (Recommended)");
  EXPECT_EQ(menu.ItemAt(0)->Text(), "Gamma 1,0");
  EXPECT_EQ(Shown(menu), "Gamma 2,3");
  EXPECT_EQ(menu.SelectedItem()->Tag().GetType(), fw::Variant::Type::Double);
  EXPECT_DOUBLE_EQ(menu.SelectedItem()->Tag().DoubleValue(), 2.3);
  EXPECT_DOUBLE_EQ(menu.ItemAt(6)->Tag().DoubleValue(), 2.2);
}

TEST_F(ToneCurveTargetsTest, TheShownEntryFollowsTheDisplayObjectWithoutCrossingKinds) {
  const plugins::Lumtra& g = Globals::gGamma;
  // A curve without name or path selects nothing.
  plugin::String* none = plugin::NewString("");
  plugin::Proxy<void(plugin::Object*, plugin::String*)>::Method("Lumtra", "SetCurveName( name As String )")(
      g.object(), none);
  plugin::ReleaseString(none);
  g.SetTargetGamma(-1);
  panel->gammaPopupInit();
  EXPECT_EQ(panel->menuGammaCurve->SelectedItem(), nullptr);
  EXPECT_EQ(Label(), "Gamma");
  Fixtures();

  const struct {
    const char* name;
    std::function<void()> set;
    std::string shown;
    std::string label;
    int custom;  // entries added to the list
  } kCases[] = {
      {"2.2", [&] { g.SetTargetGammaExt(2.2); }, "Gamma 2.2 (Recommended)", "Gamma", 0},
      {"2.0 is not the curve Gamma 2", [&] { g.SetTargetGammaExt(2.0); }, "Gamma 2.0", "Gamma", 0},
      {"1.96 rounds to 2.0", [&] { g.SetTargetGammaExt(1.96); }, "Gamma 2.0", "Gamma", 0},
      {"2.25 rounds to 2.3", [&] { g.SetTargetGammaExt(2.25); }, "Gamma 2.3", "Gamma", 2},
      {"0, the native curve", [&] { g.SetTargetGammaExt(0); }, "Gamma 0.0", "Gamma", 2},
      {"-1 with Print", [&] { ASSERT_EQ(g.OpenCurveFile(TargetAt(appCurves + "/Print.crv")), 0); }, "Print.crv",
       "Curve", 0},
      {"the curve Gamma 2 is not Gamma 2.0",
       [&] { ASSERT_EQ(g.OpenCurveFile(TargetAt(userCurves + "/Gamma 2.crv")), 0); }, "Gamma 2.crv", "Curve", 0},
      {"the link is its own entry", [&] { ASSERT_EQ(g.OpenCurveFile(TargetAt(userCurves + "/Alias.crv")), 0); },
       "Alias.crv", "Curve", 0},
  };
  for (const auto& c : kCases) {
    c.set();
    panel->gammaPopupInit();
    const OmbrixPopupMenu& menu = *panel->menuGammaCurve;
    EXPECT_EQ(Shown(menu), c.shown) << c.name;
    EXPECT_EQ(Label(), c.label) << c.name;
    EXPECT_EQ(menu.LastItemIndex() + 1, 19 + c.custom) << c.name;
    EXPECT_FALSE(menu.LockUpdate()) << c.name;
  }
  // The custom gamma carries the rounded value, behind its own separator.
  g.SetTargetGammaExt(2.26);
  panel->gammaPopupInit();
  EXPECT_EQ(panel->menuGammaCurve->ItemAt(9)->Text(), "-");
  EXPECT_EQ(panel->menuGammaCurve->ItemAt(10)->Text(), "Gamma 2.3");
  EXPECT_DOUBLE_EQ(panel->menuGammaCurve->ItemAt(10)->Tag().DoubleValue(), 2.3);
  // A second value joins the block; the first one found again adds nothing.
  g.SetTargetGammaExt(1.7);
  panel->gammaPopupSetSelectionFromGamma();
  g.SetTargetGammaExt(2.3);
  panel->gammaPopupSetSelectionFromGamma();
  EXPECT_EQ(Texts(*panel->menuGammaCurve)[11], "Gamma 1.7");
  EXPECT_EQ(Texts(*panel->menuGammaCurve)[12], "-");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.3");

  // A curve read from outside the lists: a custom entry named after it.
  WriteCurve(folder_ + "/elsewhere/Film.crv", 1.4);
  ASSERT_EQ(g.OpenCurveFile(TargetAt(folder_ + "/elsewhere/Film.crv")), 0);
  panel->gammaPopupInit();
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Film");
  EXPECT_EQ(PathTag(panel->menuGammaCurve->SelectedItem()), folder_ + "/elsewhere/Film.crv");
  EXPECT_EQ(Label(), "Curve");
}

TEST_F(ToneCurveTargetsTest, AChosenCurveFileBecomesTheToneCurveAndIsShownAgain) {
  Fixtures();
  panel->Update();
  Pick(*panel->menuTarget, "Warm");
  ASSERT_EQ(Shown(*panel->menuTarget), "Warm");
  Click(*panel->menuGammaCurve, "Print.crv");
  std::string path;
  Globals::gGamma.GetCurvePath(path);
  EXPECT_EQ(Globals::gGamma.GetTargetGamma(), -1);
  EXPECT_EQ(path, appCurves + "/Print.crv");
  EXPECT_EQ(Label(), "Curve");
  EXPECT_EQ(Shown(*panel->menuTarget), "Custom");
  EXPECT_EQ(panel->gammaTag(), panel->menuGammaCurve->SelectedItem());
  // Showing the stage again finds it again.
  panel->Update();
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Print.crv");
  EXPECT_EQ(Label(), "Curve");

  // A gamma again: the label follows.
  Pick(*panel->menuGammaCurve, "Gamma 1.8");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 1.8);
  EXPECT_EQ(Label(), "Gamma");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ToneCurveTargetsTest, ACurveFileThatCannotBeReadIsReportedAndChangesNothing) {
  Fixtures();
  panel->Update();
  fs::remove(appCurves + "/Print.crv");
  const std::vector<uint8_t> good = Bytes(userCurves + "/Soft.CRV");
  Put(userCurves + "/Soft.CRV", std::vector<uint8_t>(good.begin(), good.begin() + 60));  // truncated
  // Listed as a file, then made a link to a folder before the choice.
  fs::remove(userCurves + "/Alias.crv");
  fs::create_symlink(folder_ + "/elsewhere", userCurves + "/Alias.crv");
  for (const char* text : {"Print.crv", "Soft.CRV", "Alias.crv"}) {
    ExpectError();
    Pick(*panel->menuGammaCurve, text);
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(errors[0].message, kReadError) << text;
    EXPECT_EQ(errors[0].where, "App-OpenCurveFile ") << text;
    EXPECT_NE(errors[0].what.find("(0x"), std::string::npos) << text;
    errors.clear();
    EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2) << text;
    EXPECT_EQ(Label(), "Gamma") << text;
    EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.2 (Recommended)") << text;
  }
}

TEST_F(ToneCurveTargetsTest, OtherTakesTheCustomGammaAndSelectCurveOpensTheNewCurveWindow) {
  panel->Update();
  int changed = 0;
  panel->onChanged = [&] { ++changed; };
  auto other = [&](const std::string& value) {
    Pick(*panel->menuGammaCurve, "Other");
    RunFor(1000);
    ASSERT_NE(panel->modalGamma, nullptr);
    auto* sheet = dynamic_cast<modalOtherGammaCurve*>(panel->modalGamma->container());
    ASSERT_NE(sheet, nullptr);
    if (value.empty()) {
      sheet->buttonCancel->Press();
    } else {
      sheet->valueGammaCurve->SetText(value);
      sheet->buttonOK->Press();
    }
    RunFor(1000);
    EXPECT_EQ(panel->modalGamma, nullptr);
  };
  other("2.5");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.5");
  EXPECT_EQ(panel->menuGammaCurve->IndexOf(panel->menuGammaCurve->SelectedItem()), 10);
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.5);
  other("2.4");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.4 (Rec709/2020/BT.1886)");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.4);
  EXPECT_EQ(panel->menuGammaCurve->LastItemIndex() + 1, 16);
  other("");  // Cancel: back to the entry applied last
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.4 (Rec709/2020/BT.1886)");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.4);
  EXPECT_EQ(changed, 3);

  // Select Curve: the new-curve window, modal; the setting stays.
  std::string opened;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    if (dynamic_cast<CurvesNew*>(&w)) opened = w.Title();
    fw::testing::CloseAsUser(w);
  });
  Pick(*panel->menuGammaCurve, "Select Curve");
  EXPECT_EQ(opened, "New Curve");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.4);
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 2.4 (Rec709/2020/BT.1886)");
}

// A curve saved from the new-curve window is a file of the user's folder:
// it is listed and named as at the next start, not as a custom entry.
TEST_F(ToneCurveTargetsTest, ACurveSavedFromTheNewCurveWindowIsListedAsAtTheNextStart) {
  Fixtures();
  panel->Update();
  const std::string saved = userCurves + "/ShadowToe.crv";
  saving.onSaveCurve = [&](std::string& name, std::string& path) -> int64_t {
    EXPECT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(saved)), 0);
    name = "ShadowToe.crv";
    path = saved;
    return 1;
  };
  fw::testing::QueueModalStep([](fw::Window& w) {
    auto& window = dynamic_cast<CurvesNew&>(w);
    // A nudge shapes the target's curve, as a person does before saving.
    auto& arrows = window.m_UpDownArrows(4);
    fw::testing::Click(arrows, arrows.Width() / 2, 3);
    ASSERT_EQ(Globals::gGamma.GetTargetGamma(), -1) << "a curve of its own";
    fw::testing::Click(window.m_OK1);
  });
  Pick(*panel->menuGammaCurve, "Select Curve");
  const std::vector<std::string> inTheRun = Texts(*panel->menuGammaCurve);
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "ShadowToe.crv");
  EXPECT_EQ(PathTag(panel->menuGammaCurve->SelectedItem()), saved);
  EXPECT_EQ(Label(), "Curve");
  panel->gammaPopupInit();  // as the next start builds the list
  EXPECT_EQ(Texts(*panel->menuGammaCurve), inTheRun);
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "ShadowToe.crv");
}

TEST_F(ToneCurveTargetsTest, TheTargetListHoldsCustomAndTheTargetFilesOfBothFolders) {
  Fixtures();
  WriteTarget(userTargets + "/A.ICM", 6500, 100, 2.2);
  WriteTarget(appTargets + "/a.tgt", 6500, 100, 2.2);
  WriteTarget(userTargets + "/Warm.tgt", 5000, 100, 1.8);
  Globals::gGamma.SetTargetName(userTargets + "/warm.tgt");  // the name differs in case only
  panel->Update();
  EXPECT_EQ(Texts(*panel->menuTarget),
            (std::vector<std::string>{"Custom", "A", "a", "Broken", "photo.print", "Warm", "Warm"}));
  const OmbrixPopupMenu& menu = *panel->menuTarget;
  EXPECT_EQ(menu.ItemAt(0)->Tag().StringValue(), "Custom");
  EXPECT_EQ(PathTag(menu.ItemAt(1)), userTargets + "/A.ICM");
  EXPECT_EQ(PathTag(menu.ItemAt(2)), appTargets + "/a.tgt");
  EXPECT_EQ(PathTag(menu.ItemAt(4)), userTargets + "/photo.print.tgt");
  EXPECT_FALSE(menu.ItemAt(4)->Tag().DictionaryValue().HasKey("other"));
  // The last of the two "Warm" is selected.
  EXPECT_EQ(menu.SelectedItem(), menu.ItemAt(6));
  EXPECT_EQ(PathTag(menu.ItemAt(6)), userTargets + "/Warm.tgt");

  for (const std::string& f : {appTargets, userTargets}) fs::remove_all(f);
  panel->targetInit();
  EXPECT_EQ(Texts(menu), std::vector<std::string>{"Custom"});
  EXPECT_EQ(Shown(menu), "Custom");
}

TEST_F(ToneCurveTargetsTest, ATargetFileSetsTheThreeSettingsAndCustomReturnsToIt) {
  Fixtures();
  panel->Update();
  ASSERT_EQ(Shown(*panel->menuTarget), "Custom");
  Click(*panel->menuTarget, "Warm");
  const plugins::Lumtra& g = Globals::gGamma;
  EXPECT_EQ(g.GetTargetKelvin(), 5000);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 100);
  EXPECT_NEAR(g.GetTargetGamma(), 1.8, 0.01);  // stored in 1/256
  EXPECT_EQ(Shown(*panel->menuBrightness), "100");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 1.8");
  EXPECT_EQ(Shown(*panel->menuWhitePoint), "5000K");
  EXPECT_EQ(Shown(*panel->menuTarget), "Warm");
  EXPECT_EQ(panel->targetTagPath(), appTargets + "/Warm.tgt");
  for (OmbrixPopupMenu* m : {panel->menuTarget, panel->menuGammaCurve, panel->menuBrightness, panel->menuWhitePoint})
    EXPECT_FALSE(m->LockUpdate()) << m->Name();

  // A change on its own: Custom, the file's other settings in force.
  Pick(*panel->menuGammaCurve, "Gamma 2.0");
  EXPECT_EQ(Shown(*panel->menuTarget), "Custom");
  EXPECT_EQ(g.GetTargetKelvin(), 5000);
  // Custom goes back to the file's entry without reading it (it is gone).
  fs::remove(appTargets + "/Warm.tgt");
  Pick(*panel->menuTarget, "Custom");
  EXPECT_EQ(Shown(*panel->menuTarget), "Warm");
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.0);
  EXPECT_TRUE(errors.empty());
  // After a rebuild without the file, Custom stays.
  panel->Update();
  Pick(*panel->menuTarget, "Custom");
  EXPECT_EQ(Shown(*panel->menuTarget), "Custom");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(questions, 0);
}

// Paths are POSIX paths: ":" is an ordinary character of a name, and a name
// that is no valid UTF-8 is still read from its own file.
TEST_F(ToneCurveTargetsTest, FileNamesWithColonsOrOddBytesAreReadFromTheirOwnFiles) {
  fs::create_directories(userTargets + "/Disk:Proof");
  WriteTarget(userTargets + "/Disk:Proof/x.tgt", 6500, 80, 2.2);  // inside a folder: never listed
  WriteTarget(userTargets + "/Proof:5000.tgt", 5000, 90, 1.8);
  WriteTarget(userTargets + "/Odd\xff.tgt", 7500, 140, 2.4);
  WriteCurve(userCurves + "/Film:Soft.crv", 1.6);
  panel->Update();
  EXPECT_EQ(Texts(*panel->menuTarget), (std::vector<std::string>{"Custom", "Odd\xff", "Proof:5000"}));
  Pick(*panel->menuTarget, "Proof:5000");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  EXPECT_EQ(Globals::gGamma.GetTargetName(), "Proof:5000");
  // Showing the stage again finds the file by its name.
  panel->Update();
  EXPECT_EQ(Shown(*panel->menuTarget), "Proof:5000");
  Pick(*panel->menuTarget, "Odd\xff");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 7500);

  Pick(*panel->menuGammaCurve, "Film:Soft.crv");
  EXPECT_TRUE(errors.empty());
  std::string path;
  Globals::gGamma.GetCurvePath(path);
  EXPECT_EQ(path, userCurves + "/Film:Soft.crv");
  panel->Update();
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Film:Soft.crv");
  EXPECT_EQ(Label(), "Curve");
}

TEST_F(ToneCurveTargetsTest, CustomBeforeAnyLoadChangesNothing) {
  Fixtures();
  panel->Update();
  Pick(*panel->menuTarget, "Custom");
  EXPECT_EQ(Shown(*panel->menuTarget), "Custom");
  EXPECT_DOUBLE_EQ(Globals::gGamma.GetTargetGamma(), 2.2);
  EXPECT_EQ(panel->targetTagPath(), "");
}

// Corrupt and hostile target files: each is reported with the reader's
// code, and nothing changes.
TEST_F(ToneCurveTargetsTest, ATargetFileThatCannotBeReadIsReportedAndChangesNothing) {
  Fixtures();
  const std::vector<uint8_t> good = Bytes(appTargets + "/Warm.tgt");
  ASSERT_GT(good.size(), 200u);
  ASSERT_GE(target_files_test::TagEntry(good, "rTRC"), 0);
  ASSERT_GE(target_files_test::TagEntry(good, "wtpt"), 0);
  const std::vector<target_files_test::BrokenFile> kFiles = target_files_test::BrokenTargetFiles(good);
  for (const auto& f : kFiles) Put(userTargets + "/" + f.name, f.bytes);
  panel->Update();
  Pick(*panel->menuTarget, "photo.print");
  ASSERT_TRUE(errors.empty());
  const plugins::Lumtra& g = Globals::gGamma;
  for (const auto& f : kFiles) {
    std::string name = f.name;
    name.resize(name.size() - 4);
    const int64_t kelvin = g.GetTargetKelvin();
    const double gamma = g.GetTargetGamma(), luminance = g.GetTargetWhiteLuminance();
    ExpectError();
    Pick(*panel->menuTarget, name);
    ASSERT_EQ(errors.size(), 1u) << f.name;
    EXPECT_EQ(errors[0].message, kReadError) << f.name;
    EXPECT_EQ(errors[0].where, "App-OpenTargetFile ") << f.name;
    EXPECT_NE(errors[0].what.find(" (0x"), std::string::npos) << f.name;
    EXPECT_NE(errors[0].what.substr(0, 1), "0") << f.name;
    errors.clear();
    EXPECT_EQ(g.GetTargetKelvin(), kelvin) << f.name;
    EXPECT_EQ(g.GetTargetGamma(), gamma) << f.name;
    EXPECT_EQ(g.GetTargetWhiteLuminance(), luminance) << f.name;
    EXPECT_EQ(Shown(*panel->menuTarget), "photo.print") << f.name;
    EXPECT_EQ(panel->targetTagPath(), userTargets + "/photo.print.tgt") << f.name;
  }
  // The corrupt profile of the fixtures too.
  ExpectError();
  Pick(*panel->menuTarget, "Broken");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(Shown(*panel->menuTarget), "photo.print");
}

// A click on the row a pop-up already shows is no choice: neither the
// tuning question nor the tone curve's own handling (which forgets the
// target file) follows.
TEST_F(ToneCurveTargetsTest, AClickOnTheRowAlreadyChosenChangesNothing) {
  Fixtures();
  // On a tuned profile, the white point shown.
  Tune();
  panel->Update();
  const std::string white = Shown(*panel->menuWhitePoint);
  ASSERT_EQ(white.rfind("6500K", 0), 0u) << white;
  Click(*panel->menuWhitePoint, white);
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no question is asked";
  EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
  EXPECT_EQ(Shown(*panel->menuWhitePoint), white);
  EXPECT_FALSE(panel->menuWhitePoint->MenuWindow()->Visible());

  // With a target file shown, its gamma shown.
  Answer(true);
  Click(*panel->menuTarget, "photo.print");
  ASSERT_EQ(questions, 1);
  ASSERT_FALSE(TavrelTune::Active(Globals::gGamma));
  const std::string gamma = Shown(*panel->menuGammaCurve);
  ASSERT_EQ(gamma.rfind("Gamma 2.2", 0), 0u) << gamma;
  const std::string name = Globals::gGamma.GetTargetName();
  Click(*panel->menuGammaCurve, gamma);
  EXPECT_EQ(Shown(*panel->menuTarget), "photo.print");
  EXPECT_EQ(Globals::gGamma.GetTargetName(), name);
  EXPECT_NE(name, "Untitled");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), gamma);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ToneCurveTargetsTest, NoToTheTuningQuestionKeepsEverythingAndTheTargetEntry) {
  Fixtures();
  Tune();
  panel->Update();
  Answer(true);
  Pick(*panel->menuTarget, "Warm");  // Yes: the tuning goes, the file is applied
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(TavrelTune::Active(Globals::gGamma));
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  EXPECT_FALSE(panel->labelTavrelTune->Visible());

  Tune();
  panel->labelTavrelTune->SetVisible(true);
  // No in the target pop-up: nothing applied, back to the file's entry.
  Answer(false);
  Pick(*panel->menuTarget, "photo.print");
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(Shown(*panel->menuTarget), "Warm");
  EXPECT_EQ(Globals::gGamma.GetTargetKelvin(), 5000);
  EXPECT_EQ(Globals::gGamma.GetTargetWhiteLuminance(), 100);
  EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
  EXPECT_TRUE(panel->labelTavrelTune->Visible());
  // No in the tone-curve pop-up: its entry back, the target pop-up unchanged.
  int raised = 0;
  auto handler = panel->menuGammaCurve->onSelectionChanged;
  panel->menuGammaCurve->onSelectionChanged = [&] {
    ++raised;
    handler();
  };
  Answer(false);
  Pick(*panel->menuGammaCurve, "Print.crv");
  EXPECT_EQ(questions, 3);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Gamma 1.8");
  EXPECT_EQ(Label(), "Gamma");
  EXPECT_NEAR(Globals::gGamma.GetTargetGamma(), 1.8, 0.01);
  EXPECT_EQ(Shown(*panel->menuTarget), "Warm");
  EXPECT_TRUE(TavrelTune::Active(Globals::gGamma));
  for (OmbrixPopupMenu* m : {panel->menuTarget, panel->menuGammaCurve}) EXPECT_FALSE(m->LockUpdate()) << m->Name();
}

// A target saved in the profile form ("Proof.icc", which the display object
// names with its extension) is the entry shown after the save and after
// the pop-ups are built again, as at the next start; the tone curve that
// comes from that file is named as the target list names it.
TEST_F(ToneCurveTargetsTest, ATargetSavedAsAProfileFileIsTheEntryShownAndNamesItsCurveAlike) {
  Fixtures();
  ASSERT_EQ(Globals::gGamma.OpenCurveFile(TargetAt(appCurves + "/Print.crv")), 0);
  panel->Update();
  ASSERT_EQ(Shown(*panel->menuTarget), "Custom");
  saving.onSave = [&] { ASSERT_EQ(Globals::gGamma.SaveTargetFile(TargetAt(userTargets + "/Proof.icc")), 0); };
  panel->buttonSave_Pressed();
  EXPECT_EQ(Shown(*panel->menuTarget), "Proof");
  panel->Update();
  EXPECT_EQ(Shown(*panel->menuTarget), "Proof");
  EXPECT_EQ(Shown(*panel->menuGammaCurve), "Proof");
  EXPECT_EQ(panel->labelGammaCurve->Text(), "Curve");
  // A target file saved in the target form keeps its entry as before.
  saving.onSave = [&] { ASSERT_EQ(Globals::gGamma.SaveTargetFile(TargetAt(userTargets + "/Mine.tgt")), 0); };
  panel->buttonSave_Pressed();
  EXPECT_EQ(Shown(*panel->menuTarget), "Mine");
  EXPECT_TRUE(errors.empty());
}

TEST_F(ToneCurveTargetsTest, SaveAsRebuildsTheTargetListAlsoAfterCancel) {
  Fixtures();
  panel->Update();
  saving.onSave = [&] { WriteTarget(userTargets + "/Mine.tgt", 6500, 120, 2.2); };
  panel->buttonSave_Pressed();
  EXPECT_EQ(saving.saves, 1);
  EXPECT_NE(std::find(Texts(*panel->menuTarget).begin(), Texts(*panel->menuTarget).end(), "Mine"),
            Texts(*panel->menuTarget).end());
  // Cancel: nothing saved, the list is read again all the same.
  saving.onSave = nullptr;
  fs::remove(userTargets + "/Mine.tgt");
  panel->buttonSave_Pressed();
  EXPECT_EQ(saving.saves, 2);
  const auto texts = Texts(*panel->menuTarget);
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Mine"), texts.end());
  // A failure of the save is shown; the list is rebuilt and the panel answers.
  saving.onSave = [] { throw std::runtime_error("cannot create the folder"); };
  ExpectError();
  EXPECT_NO_THROW(fw::testing::Click(*panel->buttonSave));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "cannot create the folder");
  EXPECT_FALSE(panel->menuTarget->LockUpdate());
}

}  // namespace
