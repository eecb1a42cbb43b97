// Opening and saving target and curve files with scripted file dialogs, the
// calibration library reading and writing them for the current virtual
// display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/TeenyWindow.h"
#include "fw/application.h"
#include "fw/localize.h"
#include "fw/services.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "shell_env.h"

namespace {

namespace fs = std::filesystem;
using shell_test::ShellTest;

// Shared by the tests below, so one text stands for every failed read, of a target or a curve file
// alike. The tests tell the two apart by the place the dialog names.
const std::string kReadError = "Sorry, there was a problem reading the Target file.";
const std::string kWriteError = "Sorry, there was a problem writing the Target file.";

// Each test queues the answers for its file dialogs first and then calls the command on app_. A
// dialog that finds no queued answer counts as cancelled.
class TargetFilesTest : public ShellTest {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the flag is already in place when
  // ShellTest::SetUp runs.
  TargetFilesTest() { withColorimeter_ = false; }
  // The base class sets up first, since the current display is chosen within the environment it
  // prepares.
  void SetUp() override {
    ShellTest::SetUp();
    MakeCurrentDisplay(dialogs_test::kMainDisplay);
  }
  // The two texts of an error dialog, copied out so that a test can compare them after the dialog
  // is gone.
  struct Shown {
    std::string message, where;
  };
  // Queues a step for the next modal window, so it must be called before the command that fails.
  // Write errors go through it too. The step keeps the pointer, so the caller's Shown has to live
  // until the step has run.
  void ReadError(Shown* shown) {
    fw::testing::QueueModalStep([shown](fw::Window& w) {
      // A cast to a reference throws std::bad_cast when some other window comes up, so a wrong
      // dialog can't pass for the error.
      auto& error = dynamic_cast<DisplayErrorDial&>(w);
      *shown = Shown{error.msg.Text(), error.where.Text()};
      // The texts are copied before the click, so nothing is read from the dialog once it has been
      // answered.
      fw::testing::Click(error.PB_OK1);
    });
  }
  // The last file dialog's transcript entry.
  fw::TranscriptEntry LastDialog() const {
    // Walks back from the newest entry, so entries of other kinds recorded after the file dialog
    // are passed over.
    for (auto it = services_->Transcript().rbegin(); it != services_->Transcript().rend(); ++it)
      if (it->kind == "save-file" || it->kind == "open-file") return *it;
    // With no file dialog recorded the entry is empty, and the caller's comparison of its kind or
    // text fails instead of reading past the end.
    return {};
  }
  // Compares whole details: "suggested: Untitled" would not match "suggested: Untitled.tgt".
  static bool Has(const fw::TranscriptEntry& e, const std::string& detail) {
    return std::find(e.details.begin(), e.details.end(), detail) != e.details.end();
  }
};

TEST_F(TargetFilesTest, SavingATargetCreatesTheFolderAndRemembersTheFile) {
  const fw::FolderItem targets = App::TargetsFolder();
  // An assertion that ends the test, because finding the folder after the save proves nothing if
  // it was there before.
  ASSERT_FALSE(targets.Exists());
  services_->QueueDialogAnswer("Mine.tgt");
  app_.SaveTarget();
  EXPECT_TRUE(targets.IsFolder());
  // The dialog was answered with a bare name, so the file is expected inside the targets folder.
  const std::string file = targets.Child("Mine.tgt").Path();
  EXPECT_GT(fs::file_size(file), 0u);
  EXPECT_EQ(Pref("otherTarget"), file);
  const fw::TranscriptEntry dialog = LastDialog();
  EXPECT_EQ(dialog.kind, "save-file");
  EXPECT_EQ(dialog.text, "Save Target File");
  EXPECT_TRUE(Has(dialog, "suggested: Untitled.tgt"));
  EXPECT_TRUE(Has(dialog, "folder: " + targets.Path()));

  // Read back: taken into the display's settings without a message.
  services_->QueueDialogAnswer(file);
  app_.OpenTarget();
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(Pref("otherTarget"), file);
  EXPECT_EQ(LastDialog().kind, "open-file");
}

// Each command shows and closes one tiny window after its file dialog,
// before it remembers the file; none stays open.
TEST_F(TargetFilesTest, OpeningAndSavingShowAndCloseOneTinyWindowBeforeRememberingTheFile) {
  // A known earlier value, so that the transcript shows whether the preference changed before or
  // after the tiny window.
  Globals::gNewPrefs->SetValue("otherTarget", std::string("/before.tgt"), true);
  std::vector<std::string> transcript;
  // The observer refers to the local transcript, so it has to be cleared before this test returns.
  TeenyWindow::shownAndClosedObserver = [&] {
    transcript.push_back("tiny window, otherTarget " + Pref("otherTarget"));
    for (int i = 0; i < fw::Application::Current()->WindowCount(); ++i)
      EXPECT_EQ(dynamic_cast<TeenyWindow*>(fw::Application::Current()->WindowAt(i)), nullptr) << "closed";
  };
  const std::string file = App::TargetsFolder().Child("Tiny.tgt").Path();
  services_->QueueDialogAnswer("Tiny.tgt");
  app_.SaveTarget();
  transcript.push_back("saved, otherTarget " + Pref("otherTarget"));
  services_->QueueDialogAnswer(file);
  app_.OpenTarget();
  transcript.push_back("opened, otherTarget " + Pref("otherTarget"));
  TeenyWindow::shownAndClosedObserver = nullptr;
  // Comparing the whole list checks order and number at once: a second window in either command
  // would add a row. The order against the preference shows in the save, where "/before.tgt" is
  // still set at the window; at the opening the preference already holds the same path.
  EXPECT_EQ(transcript, (std::vector<std::string>{"tiny window, otherTarget /before.tgt", "saved, otherTarget " + file,
                                                  "tiny window, otherTarget " + file, "opened, otherTarget " + file}));
  // A cancelled dialog shows none.
  int shown = 0;
  TeenyWindow::shownAndClosedObserver = [&] { ++shown; };
  // No answers are queued here, so both dialogs end as cancelled.
  app_.OpenTarget();
  app_.SaveTarget();
  TeenyWindow::shownAndClosedObserver = nullptr;
  EXPECT_EQ(shown, 0);
}

TEST_F(TargetFilesTest, AnUnreadableTargetIsReportedAndStillRemembered) {
  const std::string bad = dir_ + "/Bad.tgt";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // target is opened.
  std::ofstream(bad) << "not a target";
  services_->QueueDialogAnswer(bad);
  Shown shown;
  ReadError(&shown);
  app_.OpenTarget();
  EXPECT_EQ(shown.message, kReadError);
  EXPECT_EQ(shown.where, "App-OpenTargetFile ");
  EXPECT_EQ(Pref("otherTarget"), bad);

  // A step serves one dialog, so the second failure needs its own. The message is the same as
  // before; the changed place shows that a new dialog was read.
  ReadError(&shown);
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  target.SetFSSpec(bad, plugins::VaridexTarget::kPathPOSIX);
  // The curve file is handed over directly, so no file dialog answer is queued.
  app_.OpenCurveFile(target);
  EXPECT_EQ(shown.message, kReadError);
  EXPECT_EQ(shown.where, "App-OpenCurveFile ");
}

TEST_F(TargetFilesTest, CancelledDialogsChangeNothing) {
  Globals::gNewPrefs->SetValue("otherTarget", std::string("/kept.tgt"), true);
  app_.OpenTarget();
  app_.SaveTarget();
  EXPECT_EQ(Pref("otherTarget"), "/kept.tgt");
  std::string name = "old name", path = "old path";
  // SaveCurve answers 2 for a cancelled dialog, 1 for a saved file and 0 for a failed write. Name
  // and path change only with 1.
  EXPECT_EQ(app_.SaveCurve(name, path), 2);
  EXPECT_EQ(name, "old name");
  EXPECT_EQ(path, "old path");
  // The curves folder is there even though the save was cancelled.
  EXPECT_TRUE(App::CurvesFolder().IsFolder());
  const fw::TranscriptEntry dialog = LastDialog();
  EXPECT_EQ(dialog.text, "Save Curve File");
  EXPECT_TRUE(Has(dialog, "suggested: Untitled.crv"));
  EXPECT_TRUE(Has(dialog, "folder: " + App::CurvesFolder().Path()));
}

TEST_F(TargetFilesTest, SavingCurves) {
  services_->QueueDialogAnswer("Soft.crv");
  std::string name, path;
  EXPECT_EQ(app_.SaveCurve(name, path), 1);
  EXPECT_EQ(name, "Soft.crv");
  EXPECT_EQ(path, App::CurvesFolder().Child("Soft.crv").Path());
  EXPECT_GT(fs::file_size(path), 0u);
  EXPECT_EQ(Pref("otherTarget"), "");  // curves are not remembered here

  // A name typed without the curve file's extension is saved as a curve
  // file, also one with a dot of its own; one ending in it keeps it.
  for (const auto& [typed, saved] : {std::pair<std::string, std::string>{"Bare", "Bare.crv"},
                                     {"Soft 2.2", "Soft 2.2.crv"},
                                     {"Own.txt", "Own.txt.crv"},
                                     {"Upper.CRV", "Upper.CRV"}}) {
    // Name and path still hold the previous round's values, so each save must overwrite both.
    // "Soft 2.2" ends in ".2", which is not the curve extension, so ".crv" is added; "Upper.CRV"
    // shows that case doesn't matter.
    services_->QueueDialogAnswer(typed);
    EXPECT_EQ(app_.SaveCurve(name, path), 1) << typed;
    EXPECT_EQ(name, saved);
    EXPECT_EQ(path, App::CurvesFolder().Child(saved).Path());
    EXPECT_TRUE(fs::exists(path)) << typed;
  }
}

// As for curves: a target name typed without an extension of the target
// files is saved as a target file, and remembered so; one with its own
// extension keeps it.
TEST_F(TargetFilesTest, ATargetNameTypedWithoutAnExtensionIsSavedAsATargetFile) {
  // Only the first pair spells out its type; the list's element type is deduced from it. "T0.03"
  // gains ".tgt" because ".03" is no target extension, while "Proof.icc" stays as typed.
  for (const auto& [typed, saved] :
       {std::pair<std::string, std::string>{"MidLift", "MidLift.tgt"},
        {"Print gamma 2.2", "Print gamma 2.2.tgt"},
        {"T0.03", "T0.03.tgt"},
        {"Proof.icc", "Proof.icc"}}) {
    services_->QueueDialogAnswer(typed);
    app_.SaveTarget();
    const std::string file = App::TargetsFolder().Child(saved).Path();
    EXPECT_TRUE(fs::exists(file)) << typed;
    EXPECT_EQ(Pref("otherTarget"), file);
    EXPECT_TRUE(Has(LastDialog(), "suffix: tgt"));
  }
  // The name as typed must not be left behind as a second file.
  EXPECT_FALSE(fs::exists(App::TargetsFolder().Child("MidLift").Path()));
}

TEST_F(TargetFilesTest, AFailedWriteIsReported) {
  // Nothing creates this folder, so a write into it fails. The answers carry a full path and so
  // don't land in the usual folders.
  const std::string nowhere = dir_ + "/missing/folder/";
  Shown shown;
  services_->QueueDialogAnswer(nowhere + "x.crv");
  ReadError(&shown);
  std::string name = "old name", path = "old path";
  EXPECT_EQ(app_.SaveCurve(name, path), 0);  // not saved
  EXPECT_EQ(shown.message, kWriteError);
  EXPECT_EQ(shown.where, "App-SaveCurve ");
  EXPECT_EQ(name, "old name");
  EXPECT_EQ(path, "old path");

  services_->QueueDialogAnswer(nowhere + "x.tgt");
  ReadError(&shown);
  app_.SaveTarget();
  EXPECT_EQ(shown.message, kWriteError);
  EXPECT_EQ(shown.where, "App-SaveTarget ");
  EXPECT_EQ(Pref("otherTarget"), nowhere + "x.tgt");  // remembered all the same
}

TEST_F(TargetFilesTest, TheUntitledNameInEveryLanguage) {
  std::ofstream(dir_ + "/translations/fr.json") << R"({"Vask3_10_Strings.IDS_UntitledTarget": "Sans titre.tgt"})";
  std::ofstream(dir_ + "/translations/ja.json") << R"({"Vask3_10_Strings.IDS_UntitledTarget": "無題.tgt"})";
  // Both files are written and closed before the reload, which is what makes their texts available
  // to the lookups below.
  fw::ReloadTranslations();
  // Languages without a translated name fall back to "Untitled". The extension is cut from the
  // translation: "Sans titre.tgt" gives "Sans titre".
  const std::pair<const char*, const char*> names[] = {
      {"en", "Untitled"}, {"fr", "Sans titre"}, {"de", "Untitled"},    {"it", "Untitled"},    {"es", "Untitled"},
      {"ja", "無題"},     {"ko", "Untitled"},   {"zh_CN", "Untitled"}, {"zh_TW", "Untitled"}, {"ru", "Untitled"},
  };
  for (const auto& [language, name] : names) EXPECT_EQ(App::GetUntitledTargetNameOnly(language), name) << language;
}

}  // namespace
