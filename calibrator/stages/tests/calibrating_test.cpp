// The calibrating stage on the one-display world: the window a run opens
// for its type and the display, keep-awake and the main window across the
// run, the full-calibration rule, the check summary's answers, the
// brightness notice, the one-click silent save, and a whole grey
// calibration driven from the stage to its completion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "curves/Curves.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "measuring/modalVorpinSummary.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring/ombrixPreCalDialog.h"
#include "measuring/ombrixVorpinDialog.h"
#include "measuring_env.h"
#include "sim/sim.h"
#include "stages/FlowData.h"
#include "stages/stages.h"
#include "toolkit/window.h"

namespace {

using measuring_test::MeasuringTest;
using measuring_test::QuitCountingApp;
using plugins::LumtraProperty;

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; text
// that does not parse fails the test but lets it go on.
fw::Date At(const std::string& sql) {
  fw::Date d;
  EXPECT_TRUE(fw::ParseSQLDateTime(sql, d)) << sql;
  return d;
}

TEST(CalibratingRules, AFullCalibrationIsDueAfterTheIntervalStrictly) {
  // A fixed present, handed to the rule as an argument, keeps the boundary rows exact whatever the
  // clock says.
  const fw::Date now = At("2026-06-30 12:00:00");
  const double day = 86400;
  // Writes a moment before now in the stored text form, so the rule has to parse it back. For 180
  // days that is 180 * 86400 = 15552000 seconds.
  auto ago = [&](double seconds) { return fw::SQLDateTime(fw::Date{now.secondsSince1970 - seconds}); };
  const struct {
    int64_t type;
    std::string last, certify;
    bool due;
  } kCases[] = {
      {1, "", "180", true},                    // none recorded
      {1, ago(179 * day), "180", false},       //
      {1, ago(180 * day), "180", false},       // exactly the interval
      {1, ago(180 * day + 1), "180", true},    // one second more
      {1, "garbage", "180", true},             // no date: due
      {0, ago(1 * day), "180", true},          // a full calibration asked for
      {1, ago(179 * day), "", false},          // empty: 180 days
      {1, ago(181 * day), "", true},           //
      {1, ago(181 * day), "0", true},          // 0: 180 days
      {1, ago(179 * day), "0", false},         //
      {1, ago(31 * day), "30", true},          //
      {1, ago(29 * day), "30", false},         //
      {1, ago(179 * day), "abc", false},       // no number: 180 days
      {1, ago(181 * day), "abc", true},        //
      {1, ago(1 * day), "-5", true},           // a negative interval, as it stands
      {1, ago(0), "-5", true},                 //
      {1, ago(day / 2 + 1), "0.5", true},      // half a day, not the default
      {1, ago(day / 2), "0.5", false},         //
      {1, ago(31 * day), " 30 days", true},    // the number it begins with
  };
  // Type 0 is due whatever the record says; type 1 is due only when more time has passed than the
  // interval. With "0.5" the limit is 43200 seconds: that age is not due, 43201 is. With "-5" even
  // an age of 0 is past the limit.
  for (const auto& c : kCases)
    EXPECT_EQ(stageCalibrating::FullCalibrationDue(c.type, c.last, c.certify, now), c.due)
        << c.type << " '" << c.last << "' '" << c.certify << "'";
}

// The reached value is cut to a whole number, not rounded: 105.7 is named as 105.0 and 89.9 as
// 89.0. Against a target of 100, 110 gives no notice and 110.1 does. A negative target or reading
// gives none either.
TEST(CalibratingRules, TheBrightnessNoticeNamesTargetAndTheWholeNumberReached) {
  const struct {
    double target, reached;
    const char *from, *to;
    const char* locale = "";
  } kCases[] = {{120, 105.7, "120.0", "105.0"}, {100, 110, nullptr, nullptr}, {100, 110.1, "100.0", "110.0"},
                {-1, 80, nullptr, nullptr},     {120, -1, nullptr, nullptr}, {100, 89.9, "100.0", "89.0"},
                {120, 105.7, "120,0", "105,0", "de_DE"}};  // the user's decimal mark
  // The destructor puts the locale back however the test is left, so the German decimal comma does
  // not reach later tests.
  struct LocaleBack {
    ~LocaleBack() { fw::SetUserLocale(""); }
  } back;
  for (const auto& c : kCases) {
    // Rows that name no locale hold the empty default, so each row sets its own and none inherits
    // the one before.
    fw::SetUserLocale(c.locale);
    const std::string notice = stageCalibrating::BrightnessNotice(c.target, c.reached);
    // A null from marks a row that expects the empty string, the sign for no notice.
    if (!c.from) {
      EXPECT_EQ(notice, "") << c.target << " " << c.reached;
      continue;
    }
    EXPECT_EQ(notice,
              std::string("The calibrated brightness does not match the target, therefore the brightness target is "
                          "being adjusted from ") +
                  c.from + " to " + c.to + ".");
  }
}

// The two bytes C3 BC are one letter in UTF-8 and both lie above 0x7F, so both go. A name made
// only of such letters becomes empty, and the silent save then has to find another name.
TEST(CalibratingRules, TheSilentSaveNameDropsCharactersAboveAscii) {
  EXPECT_EQ(stageCalibrating::CleanProfileName("B\xC3\xBCro"), "Bro");
  EXPECT_EQ(stageCalibrating::CleanProfileName("B\xC3\xBCro Display"), "Bro Display");
  EXPECT_EQ(stageCalibrating::CleanProfileName("\xC3\xBC"), "");
}

// Embeds the stage in a plain host window that plays the main window, and logs each end of a run
// in ends. Tests call the stage's handlers directly or press the buttons of the window it opened,
// then compare the log.
class CalibratingStageTest : public MeasuringTest {
 protected:
  void SetUp() override {
    StartWorld(measuring_test::Description("one-display.json"));
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetBounds(fw::Rect{100, 100, 1216, 551});
    host->Show();
    auto made = std::make_unique<stageCalibrating>(data);
    // The plain pointer is taken before ownership moves into the host below; it is good only as
    // long as the embedded stage lives.
    stage = made.get();
    stage->data = data;
    // Both events write to one list, so a test comparing the whole list also catches a run that
    // ends twice or in both ways.
    stage->onCalibrationComplete = [this](stageCalibrating&, bool saved) { ends.push_back(saved ? "complete true" : "complete false"); };
    stage->onCalibrationCanceled = [this](stageCalibrating&) { ends.push_back("canceled"); };
    fw::EmbedWithin(std::move(made), *host, "stage", 0, 0, 1216, 551);
    fw::testing::ProcessEvents();
  }
  // Windows are closed and the host released before the base class takes down the world they run
  // in.
  void TearDown() override {
    fw::testing::CloseAllWindows();
    host.reset();
    MeasuringTest::TearDown();
  }

  // These three settings decide which windows a run opens. A kelvin of -1 stands for the native
  // white.
  void Display(int64_t sliders, int64_t kelvin, double gamma) {
    const plugins::Lumtra& g = Globals::gGamma;
    g.Set(LumtraProperty::mHasRGBSliders, sliders);
    g.SetTargetWhitePoint(kelvin);
    g.SetTargetGamma(gamma);
  }
  // Sets the type, then raises Shown, which starts the run. The stage was given its data earlier
  // and sees the new type because copies of a JSONItem share one object. The types are 0 for a
  // full calibration, 1 for a recalibration and 2 for a check.
  void Start(int64_t type) {
    data.SetValue(FlowData::kType, fw::Variant(type));
    stage->RaiseShown();
    fw::testing::ProcessEvents();
  }
  // The transcript keeps growing through a test, so callers in a loop take a count first and
  // compare against it.
  size_t Count(const std::string& kind) const {
    size_t n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == kind;
    return n;
  }
  // Finds the first window of type W that is still open, or null when there is none or no
  // application. The result shares ownership, so a test can still ask IsClosed after the stage has
  // let the window go.
  template <class W>
  std::shared_ptr<W> Opened() const {
    fw::Application* application = fw::Application::Current();
    for (int i = 0; application && i < application->WindowCount(); ++i)
      if (auto* typed = dynamic_cast<W*>(application->WindowAt(i)); typed && !typed->IsClosed())
        return std::static_pointer_cast<W>(typed->shared_from_this());
    return nullptr;
  }

  fw::JSONItem data;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  // Not owned: the host holds the stage.
  stageCalibrating* stage = nullptr;
  std::vector<std::string> ends;
};

TEST_F(CalibratingStageTest, ShowsNoTextOfItsOwn) {
  // The stage stands behind the check summary: its one header is hidden, and
  // no other text (its class name, say) is drawn.
  for (int i = 0; i < stage->ControlCount(); ++i) {
    const fw::Control* control = stage->ControlAt(i);
    if (const auto* label = dynamic_cast<const fw::Label*>(control)) {
      EXPECT_FALSE(label->Visible()) << control->Name() << ": " << label->Text();
    }
  }
  // The loop would also pass on a stage without labels, so the header is looked up by name to show
  // that it exists and has its text.
  const auto* header = dynamic_cast<const fw::Label*>(stage->FindControl("headerCalibrating"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Text(), "Calibrating your display...");
}

TEST_F(CalibratingStageTest, TheRunOpensTheWindowsItsTypeAndDisplayCallFor) {
  // A pre-calibration comes first when the display has sliders and the white is not native. The
  // list is 0 for gamma 2.2 and 1 for gamma 0 or -1. The check row opens no calibration window, so
  // its -1 is not compared.
  const struct {
    int64_t type, sliders, kelvin;
    double gamma;
    bool check, precal;
    int64_t listID;
  } kCases[] = {
      {2, 1, 6500, 2.2, true, false, -1},  {0, 1, 6500, 2.2, false, true, 0},  {1, 1, 6500, 0, false, true, 1},
      {0, 1, -1, 2.2, false, false, 0},    {0, 0, 6500, -1, false, false, 1}, {0, 0, 5000, 0, false, false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.sliders << " " << c.kelvin << " " << c.gamma);
    Display(c.sliders, c.kelvin, c.gamma);
    ends.clear();
    // Taken before the run starts, since earlier rows have already left entries of both kinds.
    const size_t awake = Count("keep-awake"), asleep = Count("keep-awake-end");
    Start(c.type);
    EXPECT_FALSE(host->Visible()) << "the main window is hidden during the run";
    // refCon is nonzero exactly while a run is on, here and after the hand-over, and 0 again once
    // it has been cancelled.
    EXPECT_NE(stage->refCon, 0u);
    EXPECT_GT(Count("keep-awake"), awake);

    std::shared_ptr<TavrelUI::OmbrixCoreSampleDialog> last;
    if (c.check) {
      EXPECT_NE(Opened<ombrixVorpinDialog>(), nullptr);
      EXPECT_EQ(Opened<ombrixCalibrateDialog>(), nullptr);
      last = Opened<ombrixVorpinDialog>();
    } else {
      auto precal = Opened<ombrixPreCalDialog>();
      EXPECT_EQ(precal != nullptr, c.precal);
      if (precal) {
        // The pre-calibration uses list 0 even in the row whose calibration then uses list 1.
        EXPECT_EQ(precal->listID, 0);
        EXPECT_EQ(Opened<ombrixCalibrateDialog>(), nullptr) << "the calibration waits for the pre-calibration";
        // Calls the handler that a finished pre-calibration would reach, without measuring. It
        // must close that window and open the calibration in one go, with no moment in which the
        // run counts as over.
        stage->onPreCalComplete(precal.get());
        EXPECT_TRUE(precal->IsClosed());
        EXPECT_FALSE(host->Visible()) << "the hand-over keeps the main window hidden";
        EXPECT_NE(stage->refCon, 0u);
      }
      auto calibrate = Opened<ombrixCalibrateDialog>();
      ASSERT_NE(calibrate, nullptr);
      EXPECT_EQ(calibrate->mListID, c.listID);
      // The calibration starts with the sensor marked as positioned only when a pre-calibration
      // ran before it.
      EXPECT_EQ(calibrate->isSensorPositioned(), c.precal);
      EXPECT_EQ(stage->calibrationWindow, calibrate);
      last = calibrate;
    }
    // The run's Cancel, through the window's own event.
    if (auto w = std::dynamic_pointer_cast<ombrixCalibrateDialog>(last)) w->progressContainerInstance_CancelPressed();
    // last is held by its base type, so the casts pick the event that belongs to the window this
    // row opened.
    if (auto w = std::dynamic_pointer_cast<ombrixVorpinDialog>(last)) w->progressContainerInstance_CancelPressed();
    fw::testing::ProcessEvents();
    // The list was cleared at the top of the row, so exactly one cancel must have been reported.
    EXPECT_EQ(ends, std::vector<std::string>{"canceled"});
    EXPECT_TRUE(last->IsClosed());
    EXPECT_TRUE(host->Visible());
    EXPECT_EQ(stage->refCon, 0u);
    EXPECT_GT(Count("keep-awake-end"), asleep);
  }
}

// Sliders and a set white bring up the pre-calibration. Its Cancel ends the whole run, not just
// the first step, so no calibration window may follow.
TEST_F(CalibratingStageTest, CancellingThePreCalibrationOpensNoCalibrationWindow) {
  Display(1, 6500, 2.2);
  Start(0);
  auto precal = Opened<ombrixPreCalDialog>();
  ASSERT_NE(precal, nullptr);
  precal->progressContainerInstance_CancelPressed();
  fw::testing::ProcessEvents();
  EXPECT_EQ(ends, std::vector<std::string>{"canceled"});
  EXPECT_EQ(Opened<ombrixCalibrateDialog>(), nullptr);
  EXPECT_TRUE(host->Visible());
}

TEST_F(CalibratingStageTest, TheRunSettlesTheFullCalibrationFlag) {
  // Without sliders and with a native white there is no pre-calibration, so calibrationWindow is
  // set as soon as Start returns.
  Display(0, -1, 2.2);
  DisplayInfo::SetValue(Globals::gGamma, "LastMandix", fw::SQLDateTime(fw::Now()));
  Start(1);
  EXPECT_FALSE(Globals::gFullCalibration) << "a recent full calibration: a recalibration";
  // Ends the first run so that the second Start begins a new one and settles the flag again from
  // the changed record.
  stage->onCancel(*stage->calibrationWindow);
  DisplayInfo::SetValue(Globals::gGamma, "LastMandix", "");
  Start(1);
  EXPECT_TRUE(Globals::gFullCalibration) << "none recorded";
  stage->onCancel(*stage->calibrationWindow);
}

TEST_F(CalibratingStageTest, TheCheckSummaryIsShownAlsoForANativeWhiteAndItsAnswerDecides) {
  // Only an explicit false or a missing result cancels. An object without "action" counts as
  // agreement, which is why "{}" completes.
  const struct {
    int64_t kelvin;
    const char* result;  // nullptr: no result
    const char* end;
  } kCases[] = {{6500, R"({"action": true})", "complete true"},
                {6500, R"({"action": false})", "canceled"},
                {6500, "{}", "complete true"},
                {6500, nullptr, "canceled"},
                {-1, R"({"action": true})", "complete true"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.kelvin << " " << (c.result ? c.result : "nil"));
    Display(0, c.kelvin, 2.2);
    ends.clear();
    Start(2);
    auto check = Opened<ombrixVorpinDialog>();
    ASSERT_NE(check, nullptr);
    // Completing the check ends the measuring part at once: its window closes, the main window
    // returns and refCon drops to 0. The run itself has no end yet; that waits for the summary's
    // answer.
    stage->onVorpinComplete(*check);
    EXPECT_TRUE(check->IsClosed());
    EXPECT_TRUE(host->Visible());
    EXPECT_EQ(stage->refCon, 0u);
    ASSERT_NE(stage->modalControl, nullptr) << "the summary is shown";
    EXPECT_NE(dynamic_cast<modalVorpinSummary*>(stage->modalControl->container()), nullptr);
    EXPECT_TRUE(ends.empty());
    // Taken now because modalControl is null once the answer has been handled.
    TavrelUI::OmbrixModalContainer& content = *stage->modalControl->container();
    if (c.result) {
      const fw::JSONItem result = fw::JSONItem::Parse(c.result);
      stage->onVorpinModalAction(content, &result);
    } else {
      // A null pointer is a different answer from an empty object: here the summary was left
      // without a result.
      stage->onVorpinModalAction(content, nullptr);
    }
    EXPECT_EQ(stage->modalControl, nullptr);
    EXPECT_EQ(ends, std::vector<std::string>{c.end});
    // Lets the sheet finish before the next row opens another on the same stage.
    MeasuringTest::Wait(120);  // the sheet slides out
  }
}

TEST_F(CalibratingStageTest, TheOneClickSilentSaveUsesTheCleanedNameOrTheDisplayNameAndQuitsOnceSaved) {
  // The name is the cleaned profile name, or the display name if nothing is left of it. With both
  // empty there is nothing to save under, so saved is null and the save must not be called. The
  // last row has a name but a save that fails.
  const struct {
    const char *profileName, *displayName, *saved;
    int64_t status;
    bool recordWritten;
  } kCases[] = {{"B\xC3\xBCro", "Desk", "Bro", 0, true},
                {"\xC3\xBC", "Desk", "Desk", 0, true},
                {"", "", nullptr, 0, false},
                {"Office", "Desk", "Office", 8989, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.profileName);
    // Each case a one-click run of its own: an application that has not
    // begun to end.
    app_.reset();
    // Made only after the previous application is gone, so there are never two at once.
    auto made = std::make_unique<QuitCountingApp>();
    // Kept under its own type before the move, because quits is read after app_ has taken
    // ownership.
    QuitCountingApp& app = *made;
    app_ = std::move(made);
    // A display name set here makes the run a one-click run; with the prompt turned off,
    // completion saves without asking.
    app.fTapwiseCalibrationDisplayName = "Display 1";
    app.fTapwiseCalibrationPromptForName = false;
    Display(0, -1, 2.2);
    DisplayInfo::SetValue(Globals::gGamma, "ProfileName", c.profileName);
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", c.displayName);
    DisplayInfo::SetValue(Globals::gGamma, "LastVorpin", "");
    DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "1");
    std::vector<std::string> saves;
    // Takes the place of the real save: it notes the name it was given and returns the row's
    // status, where 0 is success.
    stage->silentSave = [&](const std::string& name) {
      saves.push_back(name);
      return c.status;
    };
    // Announced before the run because the error window comes up inside onComplete.
    if (!c.saved || c.status != 0) ExpectErrorWindow();
    Start(0);
    ends.clear();
    stage->onComplete(*stage->calibrationWindow);
    // The first-calibration mark is cleared even when the save fails, while LastVorpin is written
    // only after a successful one.
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "FirstCal"), "0");
    EXPECT_EQ(saves, c.saved ? std::vector<std::string>{c.saved} : std::vector<std::string>{});
    EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastVorpin").empty(), !c.recordWritten);
    // A saved profile ends the run; one that could not be saved is kept for
    // the save stage, which follows as in a run with a name prompt.
    const bool savedWell = c.saved && c.status == 0;
    EXPECT_EQ(app.quits, savedWell ? std::vector<int>{0} : std::vector<int>{}) << "the run quits once";
    // The two outcomes exclude each other: a run that quits reports no end, and one that could not
    // save reports an end and does not quit.
    EXPECT_EQ(ends, savedWell ? std::vector<std::string>{} : std::vector<std::string>{"complete false"});
    if (!c.saved || c.status != 0) {
      const auto errors = TakeErrors();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Sorry, there was a problem creating the profile."), std::string::npos);
      if (c.status != 0) {
        // The status is shown in decimal and in hex: 8989 is 0x231D.
        EXPECT_NE(errors[0].find("8989 (0x231D)"), std::string::npos) << errors[0];
      }
    }
    // Cleared so that what follows this row no longer counts as a one-click run.
    app.fTapwiseCalibrationDisplayName.clear();
  }
}

TEST_F(CalibratingStageTest, CompletionTellsOfAMissedBrightnessAndAdoptsItServesRoomLightAndHandsOn) {
  // Luminance mode 0 gives no notice even at 80 against 120, and neither does a room-light run
  // (ambient 2), which ends with true instead of false. In the other rows a miss is reported and
  // the target follows the reading.
  const struct {
    double target, reached;
    int64_t mode, ambient;
    const char* notice;  // "#1 #2" or nullptr
    double targetAfter;
    const char* end;
  } kCases[] = {{120, 105.7, 1, 0, "120.0 105.0", 105, "complete false"},
                {100, 110, 1, 0, nullptr, 100, "complete false"},
                {100, 110.1, 1, 0, "100.0 110.0", 110, "complete false"},
                {120, 80, 0, 0, nullptr, 120, "complete false"},
                {120, 80, 1, 2, nullptr, 120, "complete true"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.target << " " << c.reached << " " << c.mode << " " << c.ambient);
    const plugins::Lumtra& g = Globals::gGamma;
    Display(0, -1, 2.2);
    g.Set(LumtraProperty::mLuminanceMode, c.mode);
    g.Set(LumtraProperty::mAmbientLight, c.ambient);
    // With the file's luminance at -1 the user's value is the target in force; the assertion below
    // makes sure of it before the run.
    g.SetTargetFileWhiteLuminance(-1);
    g.SetUserWhiteLuminance(c.target);
    ASSERT_EQ(g.GetTargetWhiteLuminance(), c.target);
    DisplayInfo::SetValue(g, "FirstCal", "1");
    Start(0);
    auto w = stage->calibrationWindow;
    ASSERT_NE(w, nullptr);
    // Y is the luminance that gets compared. X and Z scale with it, so the rows differ in
    // brightness and not in colour.
    g.SetCorrectedWhite(plugins::XYZColor{c.reached * 0.9505, c.reached, c.reached * 1.089});
    // A room-light run switches the display's profile to its sibling for
    // the room light: the display has one to switch from.
    if (c.ambient == 2) {
      ASSERT_EQ(Save("Room"), 0);
    }
    // The question is answered while onComplete runs, so the answer has to be queued first.
    if (c.notice) ExpectQuestion("OK");
    ends.clear();
    MainApp().DoMenuItemCurves();  // an open tool window follows the run
    auto* curves = dynamic_cast<Curves*>(Globals::gCurves);
    ASSERT_NE(curves, nullptr);
    // Held, the series plotted before cannot come back: a redraw makes new ones.
    const std::vector<std::shared_ptr<DataSet>> plotted = curves->m_GraphView().getSets();
    ASSERT_FALSE(plotted.empty());
    // One call does it all: it compares the brightness, adopts the reading, redraws the open
    // curves window, closes the calibration window and reports the end.
    stage->onComplete(*w);
    ASSERT_EQ(curves->m_GraphView().getSets().size(), plotted.size());
    EXPECT_NE(curves->m_GraphView().getSets()[0], plotted[0]) << "the viewer redrew its curves";
    const std::vector<std::string> questions = TakeQuestions();
    if (c.notice) {
      const std::string n = c.notice;
      ASSERT_EQ(questions.size(), 1u);
      // The row keeps both numbers in one string; the part before the blank is the old target and
      // the part after it the new one.
      EXPECT_EQ(questions[0], "The calibrated brightness does not match the target, therefore the brightness target is "
                              "being adjusted from " + n.substr(0, n.find(' ')) + " to " + n.substr(n.find(' ') + 1) + ".");
    } else {
      EXPECT_TRUE(questions.empty());
    }
    // The adopted target is the whole number from the notice, 105 and not 105.7.
    EXPECT_EQ(g.GetTargetWhiteLuminance(), c.targetAfter);
    EXPECT_EQ(ends, std::vector<std::string>{c.end});
    EXPECT_EQ(DisplayInfo::GetValue(g, "FirstCal"), "0");
    EXPECT_TRUE(w->IsClosed());
    EXPECT_TRUE(host->Visible());
    EXPECT_EQ(stage->refCon, 0u);
  }
}

// The quit comes in the middle of completion, and the steps after it must not run: no end is
// reported, the calibration window stays open and the main window stays hidden.
TEST_F(CalibratingStageTest, AOneClickRoomLightRunQuitsAndDoesNothingAfter) {
  app_.reset();
  auto made = std::make_unique<QuitCountingApp>();
  QuitCountingApp& app = *made;
  app_ = std::move(made);
  app.fTapwiseCalibrationDisplayName = "Display 1";
  Display(0, -1, 2.2);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 2);
  Start(0);
  // Gives the display a current profile, which a room-light run needs to switch from.
  ASSERT_EQ(Save("Room"), 0);
  stage->onComplete(*stage->calibrationWindow);
  EXPECT_EQ(app.quits, std::vector<int>{0});
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(stage->calibrationWindow->IsClosed()) << "nothing after the quit";
  EXPECT_FALSE(host->Visible());
}

TEST_F(CalibratingStageTest, AGreyCalibrationRunsFromTheStageToItsCompletion) {
  // No sliders and a native white: the run goes straight to the calibration window, which the loop
  // below then drives.
  Display(0, -1, 2.2);
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 0);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 0);
  Globals::gGamma.Set(LumtraProperty::mGrayBalanced, 0);
  DisplayInfo::SetValue(Globals::gGamma, "FirstCal", "1");
  Start(0);
  auto w = Opened<ombrixCalibrateDialog>();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateG");
  MeasuringTest::Wait(30);
  // Waits while the window's timer works and presses Continue when it is offered. The 400 rounds
  // keep a run that stops advancing from looping for ever, and an early end in ends also leaves
  // the loop.
  for (int i = 0; i < 400 && !w->isComplete && ends.empty(); ++i) {
    while (!w->Ended() && w->TimerRunning()) MeasuringTest::Wait(6);
    if (!w->isComplete && ends.empty() && w->progressContainerInstance().CanContinue())
      w->progressContainerInstance_ContinuePressed();
    MeasuringTest::Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  // Finished measuring is not yet a finished run: the stage hears of it only when Finish is
  // pressed.
  EXPECT_TRUE(ends.empty());
  w->progressContainerInstance_ContinuePressed();  // Finish
  fw::testing::ProcessEvents();
  EXPECT_EQ(ends, std::vector<std::string>{"complete false"});
  EXPECT_TRUE(w->IsClosed());
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(stage->refCon, 0u);
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "FirstCal"), "0");
}

// The same run as above, but started by the main window's own stepping, so it also covers the
// hiding, the return and the stage that follows.
TEST_F(CalibratingStageTest, AGreyCalibrationFromTheMainWindowEndsOnTheSaveStageWithTheNewCurvesLoaded) {
  Display(0, -1, 2.2);
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 0);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 0);
  Globals::gGamma.Set(LumtraProperty::mGrayBalanced, 0);
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  sim::DisplayState before;
  // The curves are read before the run so that the end can show they were replaced.
  ASSERT_TRUE(sim::GetDisplayState(display, &before));

  auto main = fw::NewWindow<ombrixMainWindow>();
  main->Show();
  main->bypassLUTsReset = true;
  main->stepTo(4);
  // Wait counts 60 ticks to the second. Multiplying before dividing keeps the whole-number result
  // close: a slide of 400 ms would give (400 + 100) * 60 / 1000 = 30 ticks, the extra 100 ms being
  // a margin.
  const int64_t slideTicks = (ombrixMainWindow::kSlideMilliseconds + 100) * 60 / 1000;
  MeasuringTest::Wait(slideTicks);
  EXPECT_FALSE(main->Visible()) << "hidden while measuring";
  auto w = Opened<ombrixCalibrateDialog>();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 400 && !w->isComplete; ++i) {
    while (!w->Ended() && w->TimerRunning()) MeasuringTest::Wait(6);
    if (!w->isComplete && w->progressContainerInstance().CanContinue()) w->progressContainerInstance_ContinuePressed();
    MeasuringTest::Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  w->progressContainerInstance_ContinuePressed();  // Finish
  // Finish starts another slide, to the save stage, so the checks wait for it as well.
  MeasuringTest::Wait(slideTicks);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_TRUE(main->Visible());
  EXPECT_EQ(main->currentStage(), main->saveStage);
  // The display must have an entry, and it must be false: the new curves are loaded but not yet
  // saved as a profile.
  EXPECT_FALSE(main->saveStage->isProfileSaved.at(display));

  sim::DisplayState after;
  ASSERT_TRUE(sim::GetDisplayState(display, &after));
  // Equal lengths first, so that the difference found next lies in the values.
  ASSERT_EQ(after.green.size(), before.green.size());
  EXPECT_NE(after.green, before.green) << "the display shows the new curves";
  main->Close();
}

}  // namespace
