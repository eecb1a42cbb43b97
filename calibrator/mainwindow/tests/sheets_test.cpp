// The main window's answers to its sheets, the user-guide note and help: the
// start-up matrix, the questions' outcomes, the note's press and close, and
// the help page of every stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc/ICCSupportMac.h"
#include "main_window_env.h"
#include "prefs/XmlPreferences.h"
#include "icc_env.h"
#include "sim/sim.h"
#include "stages/modals.h"
#include "texts/Vask3_10_Strings.h"
#include "tune/TavrelTune.h"

namespace main_window_test {
namespace {

using plugins::LumtraProperty;

// Raises each question of the main window, answers it through its content, and checks the stage,
// the buttons, the bypass flags and the stored preferences or tables that result. Answer builds
// the result and AnswerSheet delivers it, running for kSheetSettle before and after so that the
// sheet has slid in and then out. Confirming a question sets a bypass flag and repeats the move,
// and the flags must be clear again once the move is through or a later question is declined.
// Opened addresses are read from the services' transcript, which tests clear first when earlier
// entries would get in the way.
constexpr int64_t kSheetSettle = 1500;  // a sheet's slide in or out, with room

// Imitates what a sheet's content reports: one boolean named "action", true to confirm and false
// to decline.
fw::JSONItem Answer(bool action) {
  fw::JSONItem result;
  result.SetValue("action", action);
  return result;
}

class Sheets : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Globals::gGamma.SetMonitorType(0);
    // Presets and room light both start switched off, so the settings stage raises a question only
    // in tests that ask for it.
    Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 0);
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, 0);
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& e : services->Transcript())
      if (e.kind == "url") urls.push_back(e.text);
    return urls;
  }
  // Answers the sheet's content and lets the sheet slide out.
  void AnswerSheet(TavrelUI::OmbrixModal* sheet, const fw::JSONItem& result) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the lines below
    // from using a null sheet.
    ASSERT_NE(sheet, nullptr);
    RunFor(kSheetSettle);
    sheet->container()->Action(result);
    RunFor(kSheetSettle);
  }
  TavrelUI::OmbrixAlert* Note() const {
    // The tests read null as no note being shown.
    return window->alertController().AlertAt(0);
  }
  // Preferences come back as text, so a stored true is compared with "True".
  std::string Pref(const std::string& key) const { return Globals::gNewPrefs->GetValue(key); }
  // A profile of this program ("QRPt") for the current display: its tuning
  // can be saved. Returns the path.
  std::string InstallOurProfile() {
    const uint32_t id = Globals::gGamma.GetMonitorHandle();
    return icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)},
                                                       {"QRPt", std::vector<uint8_t>(12, 0)}}),
                             id, "Display" + std::to_string(id) + ".icc");
  }
  viewProfileTavrelTune& Tab() const { return window->viewProfileStage->containerProofTune().tuneTab(); }
  // The next "Adjustments Saved" box: OK.
  void AnswerNotice() {
    // Must be called before the save is confirmed, because the box is modal and the save does not
    // return until it is answered.
    fw::testing::QueueModalStep([](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      EXPECT_EQ(box.m_Message().Text(), Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved());
      box.m_OK().Press();
    });
  }
};

TEST_F(Sheets, StartupMatrix) {
  struct Case {
    bool dontShowAgain, oneClick, skipNote;
    bool checklist, note;
  };
  // The columns are dontShowAgain, oneClick and skipNote, then whether the checklist and the note
  // appear. The checklist needs the first two to be false. The note needs skipNote to be false,
  // and in a one-click run dontShowAgain to be true as well: {false, true, false} expects no note,
  // while {true, true, false} expects one.
  const Case cases[] = {
      {false, false, false, true, true},   {false, false, true, true, false},  {false, true, false, false, false},
      {false, true, true, false, false},   {true, false, false, false, true},  {true, false, true, false, false},
      {true, true, false, false, true},    {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dontShowAgain << c.oneClick << c.skipNote);
    if (c.dontShowAgain) Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
    if (c.skipNote) Globals::gNewPrefs->SetValue("skipDownloadUserGuideAlert", true);
    shell.tapwise = c.oneClick;
    Open(true);
    EXPECT_EQ(window->modalStartup != nullptr, c.checklist);
    // The checklist has to be answered before the note is looked for, since the note follows it.
    if (window->modalStartup) AnswerSheet(window->modalStartup, Answer(true));
    EXPECT_EQ(window->modalStartup, nullptr);
    RunFor(kSheetSettle);
    ASSERT_EQ(Note() != nullptr, c.note);
    if (c.note) {
      EXPECT_EQ(Note()->Title(), "User Guide");
      EXPECT_EQ(Note()->Message(), "Click here to download the User Guide.");
      EXPECT_EQ(Note()->Type(), TavrelUI::OmbrixAlert::Blue);
      EXPECT_EQ(Note()->Tag().StringValue(), "userguide");
      // Top right of the window, in the informational blue.
      const fw::Rect r = Note()->Bounds();
      EXPECT_GT(r.left + r.width, window->Width() - 40);
      EXPECT_LT(r.top, 120);
      EXPECT_EQ(Hex(At(r.left + r.width / 2, r.top + 4)), "#66B5FF");
    }
    EXPECT_FALSE(window->backButton().Enabled());
    EXPECT_TRUE(window->helpButton().Visible());
    // Next takes the focus at opening; a checklist, shown over it, keeps it.
    if (!c.checklist) {
      EXPECT_EQ(window->FocusedControl(), &window->nextButton());
    }
    window->Close();
    fw::testing::ProcessEvents();
    window.reset();
    // Preferences outlive the window, and the top of the loop only ever sets them to true, so both
    // are put back for the next case.
    Globals::gNewPrefs->SetValue("startupDontShowAgain", false);
    Globals::gNewPrefs->SetValue("skipDownloadUserGuideAlert", false);
  }
}

TEST_F(Sheets, ContinueWithTheBoxTickedIsRememberedAndTheNoteFollows) {
  Open(true);
  ASSERT_NE(window->modalStartup, nullptr);
  RunFor(kSheetSettle);
  auto& checklist = static_cast<::modalStartup&>(*window->modalStartup->container());
  checklist.dontShowOption().SetValue(true);
  fw::testing::Click(checklist.confirmButton(), 5, 5);
  // The window forgets the sheet as soon as it is confirmed, before the slide out has run.
  EXPECT_EQ(window->modalStartup, nullptr);
  RunFor(kSheetSettle);
  EXPECT_EQ(Pref("startupDontShowAgain"), "True");
  EXPECT_NE(Note(), nullptr);
  EXPECT_FALSE(window->backButton().Enabled());
  EXPECT_TRUE(window->nextButton().Enabled());
}

TEST_F(Sheets, PressingTheNoteOpensTheUserGuideAndClosingItOpensNothing) {
  for (bool press : {true, false}) {
    SCOPED_TRACE(press);
    // The pass before has set this preference, as the check further down confirms, and the note
    // would not appear again without the reset.
    Globals::gNewPrefs->SetValue("skipDownloadUserGuideAlert", false);
    services->ClearTranscript();
    Open();
    RunFor(kSheetSettle);
    ASSERT_NE(Note(), nullptr);
    if (press) {
      fw::testing::Click(*Note(), 60, 50);  // on the message, away from the close box
    } else {
      // Removes the note without a press, which must open no address but must still be remembered
      // as seen.
      window->alertController().Remove(Note());
    }
    RunFor(kSheetSettle);
    EXPECT_EQ(Note(), nullptr);
    EXPECT_EQ(Urls(), press ? std::vector<std::string>{Vask3_10_Strings::IDS_URL_HelpX2() + "-userguide"}
                            : std::vector<std::string>{});
    EXPECT_EQ(Pref("skipDownloadUserGuideAlert"), "True");
    window->Close();
    fw::testing::ProcessEvents();
    window.reset();
  }
  EXPECT_NE(Vask3_10_Strings::IDS_URL_HelpX2().find("/learnabouttavrelX2"), std::string::npos);
}

TEST_F(Sheets, ANoteWithAnotherTagOpensNothing) {
  Open();
  RunFor(kSheetSettle);
  ASSERT_NE(Note(), nullptr);
  Note()->SetTag(fw::Variant(std::string("other")));
  // Calls the handler directly with the changed tag. An unknown tag is ignored, so the note also
  // stays where it is.
  window->alertController_NotePressed(*Note());
  EXPECT_NE(Note(), nullptr);
  EXPECT_TRUE(Urls().empty());
}

TEST_F(Sheets, PresetsAndRoomLightAnswers) {
  // With both properties set, Next on the settings stage asks about presets first and about room
  // light second.
  Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 1);
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, 1);
  Open();
  WalkTo(3);

  // Presets declined: the stage stays, the next Next asks again.
  window->stepForward();
  AnswerSheet(window->modalKelvinReset, Answer(false));
  EXPECT_EQ(window->modalKelvinReset, nullptr);
  EXPECT_EQ(CurrentIndex(), 3);
  EXPECT_FALSE(window->bypassKelvinReset);
  EXPECT_TRUE(window->nextButton().Enabled());

  // Confirmed, then room light declined: the stage stays, presets asked again.
  window->stepForward();
  // The confirmation sets bypassKelvinReset and tries the move again, so this time the presets
  // question is passed over and the room-light sheet comes up.
  AnswerSheet(window->modalKelvinReset, Answer(true));
  EXPECT_EQ(CurrentIndex(), 3);
  ASSERT_NE(window->modalAmbient, nullptr);
  EXPECT_TRUE(window->bypassKelvinReset);
  AnswerSheet(window->modalAmbient, Answer(false));
  EXPECT_EQ(window->modalAmbient, nullptr);
  // Declining the second question withdraws the first answer too, so the next attempt starts again
  // with presets.
  EXPECT_FALSE(window->bypassKelvinReset);
  EXPECT_EQ(CurrentIndex(), 3);

  // Both confirmed: the move goes through and clears both flags.
  window->stepForward();
  AnswerSheet(window->modalKelvinReset, Answer(true));
  ASSERT_NE(window->modalAmbient, nullptr);
  // Answered directly and not through AnswerSheet, whose closing wait would hide that the stage
  // changes before the sheet has gone.
  window->modalAmbient->container()->Action(Answer(true));
  EXPECT_EQ(CurrentIndex(), 4) << "the move starts while the sheet slides out";
  EXPECT_FALSE(window->bypassKelvinReset);
  EXPECT_FALSE(window->bypassAmbientMeasurement);
  RunFor(kSheetSettle);
}

TEST_F(Sheets, AMissingOrNonBooleanActionIsADecline) {
  Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 1);
  Open();
  WalkTo(3);
  fw::JSONItem text;
  // The text "True" is not a boolean and must not be converted into a confirmation.
  text.SetValue("action", std::string("True"));
  for (const fw::JSONItem& result : {fw::JSONItem(), text}) {
    window->stepForward();
    AnswerSheet(window->modalKelvinReset, result);
    EXPECT_EQ(CurrentIndex(), 3);
  }
}

TEST_F(Sheets, AClosedPresetSheetTakesItsSecondCloseCalmly) {
  Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 1);
  Open();
  WalkTo(3);
  window->stepForward();
  // The pointer is kept here because the window sets its own to null when the sheet is answered.
  TavrelUI::OmbrixModal* sheet = window->modalKelvinReset;
  int hidden = 0;
  // The window's own handler is copied before it is replaced, so the counting wrapper can still
  // run it, including the second Close it makes.
  auto inner = sheet->onHidden;
  sheet->onHidden = [&, inner] {
    ++hidden;
    inner();
  };
  AnswerSheet(sheet, Answer(false));
  EXPECT_EQ(hidden, 1) << "the Close in the Hidden handler starts no second slide-out";
  // Long enough for a second slide-out, had one started, to finish and raise the count to 2.
  RunFor(kSheetSettle);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(window->nextButton().Enabled());
}

TEST_F(Sheets, LeavingSaveByBack) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    Open();
    WalkTo(5);
    // The display's profile holds a table of gamma 2 (entry 128 about
    // 0.25); the unsaved calibration left a flat table loaded.
    const uint32_t id = Globals::gGamma.GetMonitorHandle();
    icc_test::Install(icc_test::DisplayProfile({{"vcgt", icc_test::VcgtFormula(2.0, 0.0, 1.0)}}), id,
                      "Display" + std::to_string(id) + ".icc");
    // The flat curve takes its length from the loaded table. At 0.75 throughout it cannot be
    // mistaken for the profile's curve, where the middle entry is about 0.5 squared, or 0.25.
    std::vector<float> curve(icc_test::Loaded(id, 0).size(), 0.75f);
    ASSERT_TRUE(sim::SetTable(id, curve, curve, curve));
    // With the bypass off, leaving the save stage raises the question about the tables.
    window->bypassLUTsReset = false;
    window->stepBack();
    AnswerSheet(window->modalResetLUTs, Answer(confirm));
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(icc_test::Loaded(id, c).at(128), confirm ? 0.25 : 0.75, 0.01)
          << "the profile's table again, or the calibration's kept; channel " << c;
    }
    EXPECT_EQ(window->modalResetLUTs, nullptr);
    EXPECT_FALSE(window->bypassLUTsReset);
    RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
    if (confirm) {
      EXPECT_EQ(CurrentIndex(), 3);
    } else {
      EXPECT_EQ(CurrentIndex(), 5);
      EXPECT_FALSE(window->nextButton().Enabled()) << "the new profile is not saved";
      EXPECT_TRUE(window->backButton().Enabled());
      // Saved, the same decline leaves Next usable.
      window->saveStage->isProfileSaved[Globals::gGamma.GetMonitorHandle()] = true;
      window->stepBack();
      AnswerSheet(window->modalResetLUTs, Answer(false));
      EXPECT_EQ(CurrentIndex(), 5);
      EXPECT_TRUE(window->nextButton().Enabled());
    }
    window->Close();
    fw::testing::ProcessEvents();
    window.reset();
  }
}

// With the running application object, which the save's notice box needs.
class TuningSheets : public Sheets {
 protected:
  test_world::Options WorldOptions() const override {
    test_world::Options options = Sheets::WorldOptions();
    options.runningApp = true;
    return options;
  }
};

TEST_F(TuningSheets, LeavingVerifyWithUnsavedTuning) {
  // Installed once for both passes; only a profile of this program can take the tuning.
  InstallOurProfile();
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    Open();
    WalkTo(6);
    Tab().slider(viewProfileTuneModel::kGamma).SetValue(40);
    window->stepTo(7);
    // The notice appears only after a save. Queued on the declined pass, the step would find no
    // box of its own to answer.
    if (confirm) AnswerNotice();
    AnswerSheet(window->modalTuneSave, Answer(confirm));
    EXPECT_EQ(window->modalTuneSave, nullptr);
    EXPECT_FALSE(window->bypassSaveTune);
    // Both answers let the move through; what differs is whether the slider keeps 40 or returns to
    // neutral.
    EXPECT_EQ(CurrentIndex(), 7);
    EXPECT_FALSE(window->viewProfileStage->isDirty());
    EXPECT_EQ(Tab().slider(viewProfileTuneModel::kGamma).Value(),
              confirm ? 40 : viewProfileTuneModel::kNeutral[viewProfileTuneModel::kGamma])
        << "saved, or reloaded";
    EXPECT_EQ(TavrelTune::GetXML(Globals::gGamma).find("<Gamma>40</Gamma>") != std::string::npos, confirm);
    // Removes the stored tuning so that the declined pass starts from a profile without any.
    TavrelTune::Remove(Globals::gGamma);
    window->Close();
    fw::testing::ProcessEvents();
    window.reset();
  }
}

TEST_F(TuningSheets, AFailedTuningSaveKeepsTheStageAndAsksAgain) {
  const std::string path = InstallOurProfile();
  Open();
  WalkTo(6);
  Tab().slider(viewProfileTuneModel::kBrightness).SetValue(80);
  // Cuts off the four characters of ".icc" to name the file beside the profile: "Display1.icc"
  // gives "Display1_temp2.icc".
  const std::string temp2 = path.substr(0, path.size() - 4) + "_temp2.icc";
  // Runs just before the profile is replaced and puts a folder where the temporary file was, which
  // makes the replacement fail.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  window->stepTo(7);
  std::string error;
  // Queued before the confirmation, because the error window is modal and would hold up the save.
  test_world::AnswerErrorWindow([&error](DisplayErrorDial& d) { error = d.msg.Text(); });
  AnswerSheet(window->modalTuneSave, Answer(true));
  // The hook refers to this test's local path and would make the second save fail as well, so it
  // is taken out before the stage is tried again.
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  std::filesystem::remove_all(temp2);
  EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 6) << "the stage is held";
  EXPECT_EQ(window->modalTuneSave, nullptr);
  // The tuning still counts as unsaved and nothing was written to the profile, which is why the
  // next attempt asks again.
  EXPECT_TRUE(window->viewProfileStage->isDirty());
  EXPECT_TRUE(TavrelTune::GetXML(Globals::gGamma).empty());

  // Asked again, the save works now and the stage changes.
  window->stepTo(7);
  ASSERT_NE(window->modalTuneSave, nullptr);
  AnswerNotice();
  AnswerSheet(window->modalTuneSave, Answer(true));
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 7);
  EXPECT_NE(TavrelTune::GetXML(Globals::gGamma).find("<Bright>80</Bright>"), std::string::npos);
}

TEST_F(Sheets, HelpOpensTheSectionOfEachStage) {
  // Indexed by stage. The entry for stage 4 is empty, so help there opens the address ending in a
  // bare "-section-".
  const char* sections[8] = {"welcome", "workflow", "displaysetup", "settings", "", "save", "verify", "result"};
  Open();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    WalkTo(i);
    ASSERT_EQ(CurrentIndex(), i);
    services->ClearTranscript();
    window->helpButton_Pressed();
    EXPECT_EQ(Urls(), std::vector<std::string>{Vask3_10_Strings::IDS_URL_HelpX2() + "-section-" + sections[i]});
    EXPECT_EQ(CurrentIndex(), i);
  }
}

// The help button as the window opens: its shipped icon in the accent red
// beside the caption, and a click on it opens the help of the stage.
TEST_F(Sheets, TheHelpButtonShowsItsIconAndAClickOpensHelp) {
  Open();
  const TavrelUI::OmbrixButtonHelp& help = window->helpButton();
  ASSERT_FALSE(help.Icon().IsNil()) << "the \"image_help\" picture ships with the resources";
  EXPECT_GE(help.Icon().Representations().size(), 3u) << "at 1x, 2x and 3x";
  // The icon's disk, left of its middle, and its question mark, white.
  const fw::Picture shown = Render();
  EXPECT_EQ(Hex(shown.Pixel(help.Left() + 4 + 2, help.Top() + 19)), "#D7172F");
  // Nine in from the icon's left and four above its middle lies the question mark; the check asks
  // only that the point is not the disk's red.
  EXPECT_NE(Hex(shown.Pixel(help.Left() + 4 + 9, help.Top() + 19 - 4)), "#D7172F");
  services->ClearTranscript();
  fw::testing::Click(window->helpButton(), 12, 19);
  fw::testing::ProcessEvents();
  EXPECT_EQ(Urls(), std::vector<std::string>{Vask3_10_Strings::IDS_URL_HelpX2() + "-section-welcome"});
}

TEST_F(Sheets, OnlyHttpsAddressesAreOpened) {
  // The last entry has the right scheme but names no host, so it must be refused as well.
  for (const char* address : {"file:///etc/passwd", "http://help.invalid/x", "javascript:alert(1)", "https://"})
    EXPECT_FALSE(ombrixMainWindow::OpenHelpAddress(address)) << address;
  EXPECT_TRUE(ombrixMainWindow::OpenHelpAddress("https://help.invalid/x"));
  // One entry in all: the refused addresses must not have reached the service.
  EXPECT_EQ(Urls(), std::vector<std::string>{"https://help.invalid/x"});
}

}  // namespace
}  // namespace main_window_test
