// The classic gamma, white-point and luminance pop-ups on a virtual display:
// their rows and the row shown for a target, per display kind; what each
// choice does to the current calibration object; the rows added once per
// run; the custom-value dialogs, scripted or faked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "fw/controls.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "infowindows/Information.h"
#include "settingsdialogs/CustomColorTemperatureDialog.h"
#include "settingsdialogs/CustomValueDialogs.h"
#include "test_world/world.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardtargets/Popups.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// The numbers go to SetMonitorType unchanged, so they can't be renumbered freely.
enum Kind : int64_t { kUnknown = -1, kLCD = 0, kCRT = 1, kProjector = 2, kLaptop = 3 };

// The ten rows of a freshly filled gamma pop-up in English. Tests append the rows added later with
// Plus, and "Other..." stays at index 9.
const Rows kGammaRows = {"Gamma 1.0", "Gamma 1.2", "Gamma 1.4", "Gamma 1.6", "Gamma 1.8", "Gamma 2.0",
                         "Gamma 2.2 - Recommended", "Gamma 2.4 - (Rec709/2020/BT.1886)", "-", "Other..."};

plugins::VaridexTarget TargetAt(const std::string& path) {
  plugins::VaridexTarget t = plugins::VaridexTarget::New();
  t.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
  return t;
}

// A file that can't be opened gives an empty string, so two missing files would compare equal;
// CurveBytes therefore checks its save separately.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `marked` is the row's plain text: WhiteRows("6500K") turns the fourth row into "6500K -
// Recommended". An empty string marks nothing, as no row is empty.
Rows WhiteRows(const std::string& marked) {
  Rows rows = {"4000K", "5000K", "5800K", "6500K", "7500K", "9300K", "-", "Do Not Adjust", "Other..."};
  for (std::string& r : rows)
    if (r == marked) r += " - Recommended";
  return rows;
}

// Works like WhiteRows, with the luminance values as bare numbers: LuminanceRows("90") gives "90 -
// Recommended" as the second row.
Rows LuminanceRows(const std::string& marked) {
  Rows rows = {"80", "90", "100", "120", "140", "160", "180", "-", "Do Not Adjust", "Other..."};
  for (std::string& r : rows)
    if (r == marked) r += " - Recommended";
  return rows;
}

// The first list is taken by value, so a shared constant such as kGammaRows isn't changed by the
// insertion.
Rows Plus(Rows rows, const Rows& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Each test gets one pop-up and a target with known values: an LCD, gamma 2.2, 6500 K, luminance
// 120 and the name "Office". The target lives in the global calibration object and the
// first-addition flags in Popups, so SetUp has to set both again each time.
class ValuePopupsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .translations = true, .plugins = true, .tracker = true,
            .prefs = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    app_ = std::make_unique<App>();
    // These flags cover the whole run and not one pop-up. While a flag is true, the next added row
    // brings a separator with it; a value left by an earlier test would change the expected rows.
    Popups::gammaFirstAddition = Popups::whitePointFirstAddition = Popups::luminanceFirstAddition = true;
    window_ = fw::NewWindow<fw::Window>();
    menu = &window_->Add<fw::PopupMenu>("menu", 10, 10, 240, 24);
    menu->onChange = [this] { changes.push_back(menu->Visible()); };
    const plugins::Lumtra& g = Globals::gGamma;
    g.SetMonitorType(kLCD);
    g.SetTargetGammaExt(2.2);
    g.SetTargetWhitePoint(int64_t{6500});
    g.SetUserWhiteLuminance(120);
    // Luminance mode 1 puts the luminance value in force. With mode 0 the pop-up shows "Do Not
    // Adjust", whatever value is stored.
    g.Set(plugins::LumtraProperty::mLuminanceMode, 1);
    g.SetTargetName("Office");
  }
  void TearDown() override {
    // The fakes capture local variables of the test by reference. They are dropped here, so that a
    // later test can't call into variables that no longer exist.
    Popups::askCustomGamma = nullptr;
    Popups::askCustomLuminance = nullptr;
    Popups::askCustomWhitePoint = nullptr;
    fw::testing::CloseAllWindows();
    window_.reset();
    app_.reset();
    WorldTest::TearDown();
  }
  static Rows RowsOf(const fw::PopupMenu& m) {
    Rows rows;
    for (int i = 0; i < m.RowCount(); ++i) rows.push_back(m.RowText(i));
    return rows;
  }
  // Gives the first row with exactly this text, so a recommended row must be asked for with its
  // suffix. When nothing matches, the failure isn't fatal and -1 is returned.
  int Row(const std::string& text) const {
    for (int i = 0; i < menu->RowCount(); ++i)
      if (menu->RowText(i) == text) return i;
    ADD_FAILURE() << "no row " << text;
    return -1;
  }
  // A curve file written from the gamma, and opened as the current curves.
  std::string OpenCurve(const std::string& name, double gamma) {
    // Leaves the opened curves in force, and GetTargetGamma then gives -1. The returned path is
    // what the curve's row is expected to carry as its tag.
    const std::string path = world().Folder() + "/" + name;
    Globals::gGamma.SetTargetGammaExt(gamma);
    EXPECT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(path)), 0);
    EXPECT_EQ(Globals::gGamma.OpenCurveFile(TargetAt(path)), 0);
    return path;
  }
  // The current curves as the library writes them, without the header's
  // creation time (bytes 24-35), which follows the wall clock.
  std::string CurveBytes() {
    const std::string path = world().Folder() + "/now.crv";
    // Removed first, so that a failed save can't be hidden by the bytes of an earlier call.
    fs::remove(path);
    EXPECT_EQ(Globals::gGamma.SaveCurveFile(TargetAt(path)), 0);
    std::string bytes = Bytes(path);
    if (bytes.size() >= 36) bytes.replace(24, 12, 12, '\0');
    return bytes;
  }
  static std::string Name() { return Globals::gGamma.GetTargetName(); }
  // A step has to be queued before the hit that opens the dialog, because the hit returns only
  // after the dialog has closed. A later check that no step is pending shows that the dialog
  // really opened.
  static void Scripted(std::function<void(fw::Window&)> step) { fw::testing::QueueModalStep(std::move(step)); }

  fw::PopupMenu* menu = nullptr;
  std::vector<bool> changes;  // the pop-up's visibility at each change
  std::unique_ptr<App> app_;
  std::shared_ptr<fw::Window> window_;
};

// Each case fills the pop-up, shows the target and compares rows, selection and tag. The
// recommended white is 6500K for LCD and laptop, 5800K for CRT, "Do Not Adjust" for a projector
// and none for an unknown kind. For luminance it is 120 for LCD, 90 for CRT and "Do Not Adjust"
// for the other two.
TEST_F(ValuePopupsTest, RowsAndTheRowShownForEachKindAndTarget) {
  const plugins::Lumtra& g = Globals::gGamma;
  std::string film;
  // A target that no standard row matches gets a row of its own after a separator. A luminance of
  // 95.6, for example, is shown rounded as "96", and gamma 0 as "Do Not Adjust", which the gamma
  // rows don't contain from the start.
  const struct {
    const char* name;
    void (*fill)(fw::PopupMenu&);
    void (*show)(fw::PopupMenu&);
    int64_t kind;
    std::function<void()> target;
    Rows rows;
    std::string selected;
    std::string tag;  // of the selected row, when one is expected
  } cases[] = {
      {"gamma 2.2", Popups::GammaPopup_Setup, Popups::GammaPopup_SetToCurrentTarget, kCRT,
       [&] { g.SetTargetGammaExt(2.2); }, kGammaRows, "Gamma 2.2 - Recommended", ""},
      {"gamma 2.4", Popups::GammaPopup_Setup, Popups::GammaPopup_SetToCurrentTarget, kLCD,
       [&] { g.SetTargetGammaExt(2.4); }, kGammaRows, "Gamma 2.4 - (Rec709/2020/BT.1886)", ""},
      {"gamma 1.85", Popups::GammaPopup_Setup, Popups::GammaPopup_SetToCurrentTarget, kLCD,
       [&] { g.SetTargetGammaExt(1.85); }, Plus(kGammaRows, {"-", "Gamma 1.85"}), "Gamma 1.85", "Gamma 1.85"},
      {"gamma 0", Popups::GammaPopup_Setup, Popups::GammaPopup_SetToCurrentTarget, kLCD,
       [&] { g.SetTargetGammaExt(0); }, Plus(kGammaRows, {"-", "Do Not Adjust"}), "Do Not Adjust", "Do Not Adjust"},
      {"gamma curve", Popups::GammaPopup_Setup, Popups::GammaPopup_SetToCurrentTarget, kLCD,
       [&] { film = OpenCurve("Film.crv", 1.7); }, Plus(kGammaRows, {"-", "Film"}), "Film", "<film>"},
      {"white LCD 6500", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget, kLCD,
       [&] { g.SetTargetWhitePoint(int64_t{6500}); }, WhiteRows("6500K"), "6500K - Recommended", ""},
      {"white CRT 5800", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget, kCRT,
       [&] { g.SetTargetWhitePoint(int64_t{5800}); }, WhiteRows("5800K"), "5800K - Recommended", ""},
      {"white projector native", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget,
       kProjector, [&] { g.SetTargetWhitePoint(int64_t{-1}); }, WhiteRows("Do Not Adjust"),
       "Do Not Adjust - Recommended", ""},
      {"white unknown 6200", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget, kUnknown,
       [&] { g.SetTargetWhitePoint(int64_t{6200}); }, Plus(WhiteRows(""), {"-", "6200K"}), "6200K", ""},
      {"white laptop D65", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget, kLaptop,
       [&] {
         // Setting -65 as the temperature is what makes the row read "D65". The next case sets
         // coordinates alone and gets its text from them: 0.626 + 0.658 + 0.716 = 2, so x = 0.313
         // and y = 0.329.
         g.SetTargetWhitePoint(plugins::XYZColor{0.3127, 0.3290, 0.3583});
         g.SetTargetWhitePoint(int64_t{-65});
       },
       Plus(WhiteRows("6500K"), {"-", "D65"}), "D65", ""},
      {"white x-y", Popups::WhitePointPopup_Setup, Popups::WhitePointPopup_SetToCurrentTarget, kLCD,
       [&] { g.SetTargetWhitePoint(plugins::XYZColor{0.626, 0.658, 0.716}); },
       Plus(WhiteRows("6500K"), {"-", "x 0.313 y 0.329"}), "x 0.313 y 0.329", ""},
      {"luminance LCD 120", Popups::LuminancePopup_Setup, Popups::LuminancePopup_SetToCurrentTarget, kLCD,
       [&] { g.SetUserWhiteLuminance(120); }, LuminanceRows("120"), "120 - Recommended", ""},
      {"luminance CRT 95.6", Popups::LuminancePopup_Setup, Popups::LuminancePopup_SetToCurrentTarget, kCRT,
       [&] { g.SetUserWhiteLuminance(95.6); }, Plus(LuminanceRows("90"), {"-", "96"}), "96", ""},
      {"luminance projector visual", Popups::LuminancePopup_Setup, Popups::LuminancePopup_SetToCurrentTarget,
       kProjector, [&] { g.Set(plugins::LumtraProperty::mLuminanceMode, 0); }, LuminanceRows("Do Not Adjust"),
       "Do Not Adjust - Recommended", ""},
      {"luminance laptop unset", Popups::LuminancePopup_Setup, Popups::LuminancePopup_SetToCurrentTarget, kLaptop,
       [&] { g.SetUserWhiteLuminance(-1); }, LuminanceRows("Do Not Adjust"), "Do Not Adjust - Recommended", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is rebuilt for each case, because flags, rows and target would carry over. The
    // kind and the target are set only after SetUp, which would overwrite them. The table survives
    // this: its lambdas refer to the global object and to `film`, which belongs to the test.
    TearDown();
    SetUp();
    g.SetMonitorType(c.kind);
    c.target();
    c.fill(*menu);
    c.show(*menu);
    EXPECT_EQ(RowsOf(*menu), c.rows);
    EXPECT_EQ(menu->Text(), c.selected);
    if (!c.tag.empty()) {
      // The path of Film.crv is known only after the case's target function has run, so the table
      // says "<film>" and the real path is put in here.
      EXPECT_EQ(menu->RowTag(menu->ListIndex()).StringValue(), c.tag == "<film>" ? film : c.tag);
    }
    EXPECT_TRUE(menu->Visible());
    // The selection raises a change event, and each one must have come while the pop-up was
    // hidden. By now it has to be visible again.
    for (bool visible : changes) EXPECT_FALSE(visible) << "selected while shown";
    // Shown again, nothing more is added.
    c.show(*menu);
    EXPECT_EQ(RowsOf(*menu), c.rows);
  }
}

// Both starting states are tried, so a fill that simply ends by showing the pop-up would fail for
// the hidden one.
TEST_F(ValuePopupsTest, TheValueFillsKeepThePopupsVisibility) {
  for (bool visible : {false, true}) {
    menu->SetVisible(visible);
    Popups::WhitePointPopup_Setup(*menu);
    EXPECT_EQ(menu->Visible(), visible);
    Popups::LuminancePopup_Setup(*menu);
    EXPECT_EQ(menu->Visible(), visible);
  }
}

// A text that begins with digits is cut down to them: "6500K" gives "6500" and "2020 look" gives
// "2020". Other texts lose only the recommendation, so "Gamma 2.2 - Recommended" keeps its word
// and number.
TEST_F(ValuePopupsTest, JustNumber) {
  const struct {
    const char *in, *out;
  } cases[] = {{"120 - Recommended", "120"},     {"6500K", "6500"}, {"2020 look", "2020"},
               {"Gamma 2.2 - Recommended", "Gamma 2.2"}, {"Do Not Adjust - Recommended", "Do Not Adjust"},
               {"", ""},                          {"x 0.313 y 0.329", "x 0.313 y 0.329"}};
  for (const auto& c : cases) EXPECT_EQ(Popups::JustNumber(c.in), c.out) << c.in;
}

TEST_F(ValuePopupsTest, GammaChoicesSetTheTarget) {
  const plugins::Lumtra& g = Globals::gGamma;
  Popups::GammaPopup_Setup(*menu);
  Popups::GammaPopup_SetToCurrentTarget(*menu);

  Popups::GammaPopup_Hit(*menu, Row("Gamma 1.8"), "Gamma 1.8");
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 1.8);
  EXPECT_EQ(Name(), "Untitled");
  EXPECT_EQ(menu->Text(), "Gamma 1.8");

  const std::string video = "Gamma 2.4 - (Rec709/2020/BT.1886)";
  // The row's text holds more numbers after the gamma, 709, 2020 and 1886 among them; only the 2.4
  // may be used.
  Popups::GammaPopup_Hit(*menu, Row(video), video);
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.4);

  // "Other..." with 1.9 typed into the dialog.
  Scripted([](fw::Window& w) {
    auto& d = dynamic_cast<CustomGammaDialog&>(w);
    // The dialog opens with the gamma in force, here the 2.4 chosen just before.
    EXPECT_EQ(d.m_Value().Text(), "2.4");
    d.m_Value().SetText("1.9");
    fw::testing::Click(d.PB_OK1());
  });
  Popups::GammaPopup_Hit(*menu, Row("Other..."), "Other...");
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 1.9);
  EXPECT_EQ(RowsOf(*menu), Plus(kGammaRows, {"-", "Gamma 1.9"}));
  EXPECT_EQ(menu->Text(), "Gamma 1.9");

  // Showing gamma 0 once adds the "Do Not Adjust" row. The target then goes back to 1.9, so the
  // hit below has something to change. The new row follows "Gamma 1.9" directly, as the separator
  // is added only once.
  g.SetTargetGammaExt(0);
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  g.SetTargetGammaExt(1.9);
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  Popups::GammaPopup_Hit(*menu, Row("Do Not Adjust"), "Do Not Adjust");
  EXPECT_EQ(g.GetTargetGamma(), 0);
  EXPECT_EQ(RowsOf(*menu), Plus(kGammaRows, {"-", "Gamma 1.9", "Do Not Adjust"}));
  EXPECT_EQ(menu->Text(), "Do Not Adjust");
}

TEST_F(ValuePopupsTest, ACurveRowIsOpenedAgainAndAFailingOneChangesNothing) {
  const plugins::Lumtra& g = Globals::gGamma;
  const std::string film = OpenCurve("Film.crv", 1.7);
  Popups::GammaPopup_Setup(*menu);
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  // The index stays valid through the whole test, because showing another target selects a row
  // without removing this one.
  const int filmRow = Row("Film");
  const std::string filmCurves = CurveBytes();

  // A plain gamma and a known name are put in force first, so the comparison with filmCurves
  // proves that the hit loaded the file again.
  g.SetTargetGammaExt(2.2);
  g.SetTargetName("Office");
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  ASSERT_EQ(menu->Text(), "Gamma 2.2 - Recommended");
  Popups::GammaPopup_Hit(*menu, filmRow, "Film");
  EXPECT_EQ(g.GetTargetGamma(), -1);
  EXPECT_EQ(CurveBytes(), filmCurves);
  EXPECT_EQ(menu->Text(), "Film");

  // The file is gone: reported, and the curves, gamma and name stay.
  g.SetTargetGammaExt(2.2);
  g.SetTargetName("Office");
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  const std::string before = CurveBytes();
  // The file goes only after its row was made. The row still carries the path, so the hit tries to
  // open it and fails.
  fs::remove(film);
  std::string message, where;
  test_world::AnswerErrorWindow([&](DisplayErrorDial& d) {
    message = d.msg.Text();
    where = d.where.Text();
  });
  Popups::GammaPopup_Hit(*menu, filmRow, "Film");
  EXPECT_EQ(message, Vask3_10_Strings::IDS_ErrTargetRead());
  EXPECT_NE(where.find("HandleTargetGammaPopupHit-OpenCurveFile"), std::string::npos) << where;
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.2);
  EXPECT_EQ(Name(), "Office");
  EXPECT_EQ(CurveBytes(), before);
  // The selection has to return to the row of the target still in force, and not stay on the curve
  // that failed.
  EXPECT_EQ(menu->Text(), "Gamma 2.2 - Recommended");
}

// With curves in force the gamma reads -1, so writing that number back on cancel would destroy
// them. The bytes, the gamma and the name are all compared for that reason.
TEST_F(ValuePopupsTest, CancellingTheCustomGammaKeepsACurveTarget) {
  const plugins::Lumtra& g = Globals::gGamma;
  OpenCurve("Film.crv", 1.7);
  const std::string curves = CurveBytes();
  const std::string name = Name();
  Popups::GammaPopup_Setup(*menu);
  // The open information window is brought up to date all the same.
  app_->DoMenuItemInformation();
  auto& info = dynamic_cast<Information&>(*Globals::gInfo);
  // The target doesn't change here, so a refresh couldn't be told from the old text. Any refresh
  // replaces "stale", which makes it visible.
  info.m_TxtGammaCtl().SetText("stale");
  Scripted([](fw::Window& w) { fw::testing::Click(dynamic_cast<CustomGammaDialog&>(w).PB_Cancel1()); });
  Popups::GammaPopup_Hit(*menu, Row("Other..."), "Other...");
  EXPECT_EQ(g.GetTargetGamma(), -1);
  EXPECT_EQ(CurveBytes(), curves);
  EXPECT_EQ(Name(), name);
  EXPECT_NE(info.m_TxtGammaCtl().Text(), "stale");
}

// Goes through the forms a white-point row can take: a temperature, x and y coordinates, a
// daylight name, "Do Not Adjust" and the custom dialog. GetTargetKelvin tells them apart: 5000 for
// "5000K", 0 for coordinates, -65 for "D65" and -1 for no adjustment.
TEST_F(ValuePopupsTest, WhitePointChoicesSetTheTarget) {
  const plugins::Lumtra& g = Globals::gGamma;
  Popups::WhitePointPopup_Setup(*menu);
  Popups::WhitePointPopup_SetToCurrentTarget(*menu);

  Popups::WhitePointPopup_Hit(*menu, "5000K");
  EXPECT_EQ(g.GetTargetKelvin(), 5000);
  EXPECT_EQ(Name(), "Untitled");
  EXPECT_EQ(menu->Text(), "5000K");

  // The first hit replaced "Office" by "Untitled". A name that begins with "Gamma" is set here to
  // show that it isn't replaced.
  g.SetTargetName("Gamma 2.2 Office");
  Popups::WhitePointPopup_Hit(*menu, "x 0.313 y 0.329");
  plugins::XYZColor white{};
  g.GetTargetWhitePoint(white);
  // XYZ is compared by its proportions, since x = X / (X + Y + Z) and likewise for y; the overall
  // scale of the white doesn't matter.
  const double sum = white.X + white.Y + white.Z;
  EXPECT_NEAR(white.X / sum, 0.313, 1e-9);
  EXPECT_NEAR(white.Y / sum, 0.329, 1e-9);
  EXPECT_EQ(g.GetTargetKelvin(), 0);
  EXPECT_EQ(Name(), "Gamma 2.2 Office") << "a gamma name stays";
  EXPECT_EQ(menu->Text(), "x 0.313 y 0.329");

  Popups::WhitePointPopup_Hit(*menu, "D65");
  EXPECT_EQ(g.GetTargetKelvin(), -65);
  EXPECT_EQ(menu->Text(), "D65");

  // The text begins with a D, as "D65" does, and carries the recommendation suffix, yet it must be
  // read as no adjustment.
  Popups::WhitePointPopup_Hit(*menu, "Do Not Adjust - Recommended");
  EXPECT_EQ(g.GetTargetKelvin(), -1) << "the do-not-adjust rule comes before the daylight one";
  EXPECT_EQ(menu->Text(), "Do Not Adjust");

  // The custom white, typed as a temperature.
  Popups::WhitePointPopup_Hit(*menu, "7500K");
  EXPECT_EQ(g.GetTargetKelvin(), 7500);

  Scripted([](fw::Window& w) {
    auto& d = dynamic_cast<CustomColorTemperatureDialog&>(w);
    // "7500K" was chosen just before, so a temperature is in force when the dialog opens. The step
    // makes sure that m_Radio0 is chosen before it types 5400.
    ASSERT_TRUE(d.m_Radio0().Value());
    d.m_Kelvin().SetFocus();
    d.m_Kelvin().SetText("5400");
    fw::testing::Click(d.PB_OK1());
  });
  Popups::WhitePointPopup_Hit(*menu, "Other...");
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(g.GetTargetKelvin(), 5400);
  EXPECT_EQ(menu->Text(), "5400K");
}

TEST_F(ValuePopupsTest, LuminanceChoicesSetTheTarget) {
  const plugins::Lumtra& g = Globals::gGamma;
  // These are luminances that came with a target file. The white of 200 is the one shown, not the
  // user's 120, and it gets the first added row. Choosing a value must clear both to -1, or they
  // would go on hiding the user's choice.
  g.SetTargetFileWhiteLuminance(200);
  g.SetTargetFileBlackLuminance(0.5);
  Popups::LuminancePopup_Setup(*menu);
  Popups::LuminancePopup_SetToCurrentTarget(*menu);

  Popups::LuminancePopup_Hit(*menu, "140");
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 140);
  EXPECT_EQ(g.GetTargetFileWhiteLuminance(), -1);
  EXPECT_EQ(g.GetTargetFileBlackLuminance(), -1);
  EXPECT_EQ(g.GetTargetBlackLuminance(), -1);
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(Name(), "Untitled");
  EXPECT_EQ(menu->Text(), "140");

  Scripted([](fw::Window& w) {
    auto& d = dynamic_cast<CustomLuminanceDialog&>(w);
    EXPECT_EQ(d.m_Value().Text(), "140");
    d.m_Value().SetText("300");
    fw::testing::Click(d.PB_OK1());
  });
  Popups::LuminancePopup_Hit(*menu, "Other...");
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 300);
  // 140 has a standard row and adds nothing. 200 was added when the pop-up was first shown and
  // brought the separator, so 300 follows without another one.
  EXPECT_EQ(RowsOf(*menu), Plus(LuminanceRows("120"), {"-", "200", "300"}));

  // The 300 stays stored while the mode goes to 0, and the pop-up goes by the mode.
  Popups::LuminancePopup_Hit(*menu, "Do Not Adjust");
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mLuminanceMode), 0);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 300) << "only the mode changes";
  EXPECT_EQ(menu->Text(), "Do Not Adjust");
}

// The fakes answer as if the dialog had been accepted, with a gamma of 3.5 and a luminance of
// 5000. The range has to be checked after the dialog returns, and a refused value must leave the
// number, the name and the selection as they were.
TEST_F(ValuePopupsTest, OutOfRangeAnswersOfTheCustomDialogsAreNotApplied) {
  const plugins::Lumtra& g = Globals::gGamma;
  int asked = 0;
  Popups::askCustomGamma = [&](double& gamma) {
    ++asked;
    gamma = 3.5;
    return int64_t{1};
  };
  Popups::askCustomLuminance = [&](double& luminance) {
    ++asked;
    luminance = 5000;
    return int64_t{1};
  };
  Popups::GammaPopup_Setup(*menu);
  Popups::GammaPopup_Hit(*menu, Row("Other..."), "Other...");
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 2.2);
  EXPECT_EQ(menu->Text(), "Gamma 2.2 - Recommended");
  Popups::LuminancePopup_Setup(*menu);
  Popups::LuminancePopup_Hit(*menu, "Other...");
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 120);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Name(), "Office");
}

// The first-addition flag is shared: the pop-up shown first gets the separator with "Gamma 1.85",
// and the second gets only the row. This is why the two expected lists differ.
TEST_F(ValuePopupsTest, TwoGammaPopupsShareTheRunsFirstAddition) {
  auto other = fw::NewWindow<fw::Window>();
  fw::PopupMenu& second = other->Add<fw::PopupMenu>("gamma", 10, 10, 240, 24);
  Globals::gGamma.SetTargetGammaExt(1.85);
  Popups::GammaPopup_Setup(*menu);
  Popups::GammaPopup_Setup(second);
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  Popups::GammaPopup_SetToCurrentTarget(second);
  EXPECT_EQ(RowsOf(*menu), Plus(kGammaRows, {"-", "Gamma 1.85"}));
  EXPECT_EQ(RowsOf(second), Plus(kGammaRows, {"Gamma 1.85"}));

  // A choice in one, then the other shown again: both show it, once.
  Popups::GammaPopup_Hit(*menu, Row("Gamma 1.4"), "Gamma 1.4");
  Popups::GammaPopup_SetToCurrentTarget(second);
  EXPECT_EQ(second.Text(), "Gamma 1.4");
  Globals::gGamma.SetTargetGammaExt(1.9);
  // Filling again drops the added "Gamma 1.85" row but doesn't set the flag back, so "Gamma 1.9"
  // comes right after "Other...".
  Popups::GammaPopup_Setup(*menu);
  Popups::GammaPopup_SetToCurrentTarget(*menu);
  EXPECT_EQ(RowsOf(*menu), Plus(kGammaRows, {"Gamma 1.9"})) << "a refilled pop-up gets no separator";
  other->Close();
}

// In French the two texts for a custom value differ, while the pop-up's last row shows only one of
// them. Either must open the dialog, in the white-point, luminance and gamma pop-ups alike.
TEST_F(ValuePopupsTest, WhereTheOtherKeysDifferEitherOpensTheDialogAndNothingUnreadIsApplied) {
  world().UseTranslations("fr", {{"Vask3_10_Strings.IDS_CustomGammaTitle", "Autre..."},
                                 {"Vask3_10_Strings.IDS_CustomColor", "Personnaliser..."},
                                 {"Vask3_10_StringsCHANGED.IDS_Native_T5", "Ne pas ajuster"},
                                 {"Vask3_10_StringsCHANGED.IDS_UncorrectedColor_T5", "Non corrigé"}});
  const plugins::Lumtra& g = Globals::gGamma;
  int asked = 0;
  Popups::askCustomWhitePoint = [&] {
    ++asked;
    // The fakes answer 2 where an accepted dialog gives 1, so nothing may be applied.
    return int64_t{2};
  };
  Popups::askCustomLuminance = [&](double&) {
    ++asked;
    return int64_t{2};
  };
  Popups::askCustomGamma = [&](double&) {
    ++asked;
    return int64_t{2};
  };
  Popups::WhitePointPopup_Setup(*menu);
  ASSERT_EQ(menu->RowText(menu->RowCount() - 1), "Autre...");
  // These checks make sure that the translations are in use, so the French texts chosen further
  // down are the ones the pop-ups compare with.
  ASSERT_EQ(Vask3_10_Strings::IDS_UncorrectedColor(), "Non corrigé");
  ASSERT_EQ(Vask3_10_Strings::IDS_Native(), "Ne pas ajuster");
  for (const char* text : {"Autre...", "Personnaliser..."}) {
    Popups::WhitePointPopup_Hit(*menu, text);
    Popups::LuminancePopup_Hit(*menu, text);
  }
  // Two texts in two pop-ups make four calls. The two gamma hits further down bring the count to
  // six.
  EXPECT_EQ(asked, 4);
  // Rows naming no value apply nothing.
  for (const char* text : {"K", "Dx", "x y", "Ohne", "nan", "inf"}) {
    Popups::WhitePointPopup_Hit(*menu, text);
    Popups::LuminancePopup_Hit(*menu, text);
  }
  EXPECT_EQ(g.GetTargetKelvin(), 6500);
  EXPECT_EQ(g.GetTargetWhiteLuminance(), 120);
  EXPECT_EQ(g.Get(plugins::LumtraProperty::mLuminanceMode), 1);
  EXPECT_EQ(Name(), "Office");
  // A cancelled custom gamma sets the gamma in force again.
  Popups::GammaPopup_Setup(*menu);
  // Set after the fill, so no row for 1.85 exists yet. After the cancelled dialogs the pop-up must
  // still show it, which means its row was added on the way.
  g.SetTargetGammaExt(1.85);
  for (const char* text : {"Autre...", "Personnaliser..."}) Popups::GammaPopup_Hit(*menu, 0, text);
  EXPECT_EQ(asked, 6);
  EXPECT_DOUBLE_EQ(g.GetTargetGamma(), 1.85);
  EXPECT_EQ(menu->Text(), "Gamma 1.85");
  // Both do-not-adjust texts are recognised.
  Popups::WhitePointPopup_Hit(*menu, "Non corrigé");
  EXPECT_EQ(g.GetTargetKelvin(), -1);
  // Back to 6500 K, so that the second text has to bring about the -1 by itself.
  g.SetTargetWhitePoint(int64_t{6500});
  Popups::WhitePointPopup_Hit(*menu, "Ne pas ajuster");
  EXPECT_EQ(g.GetTargetKelvin(), -1);
}

}  // namespace
