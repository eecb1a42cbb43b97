// The way into soft proofing: the offer to install the sample printer
// profiles, the soft-proof window from the welcome stage's tile (and the
// classic wizard's step back from its start page afterwards), and the image
// prompt of the before/after views.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "colorsync/device_profiles.h"
#include "colorsync/folders.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "image_testing/jpeg_writer.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "proofcore_testing/TestProfiles.h"
#include "shell_env.h"
#include "softproof/SoftProofDialog.h"
#include "stages/stages.h"
#include "toolkit/panel_selector.h"

namespace {

using shell_test::ShellTest;

namespace fs = std::filesystem;

// The sample profiles the build wrote into the data folder.
std::string BuiltSamples() {
  // Without the variable the path is relative to the working directory.
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/share/tavrel/Sample Profiles";
}

// The application is pointed at an empty samples folder inside the world, so each test decides
// which profiles are on offer; user_ is the folder they are installed into.
class SoftProofEntry : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    samples_ = world_->Folder() + "/Sample Profiles";
    fs::create_directories(samples_);
    app_.fSampleProfilesFolder = fw::FolderItem(samples_);
    user_ = colorsync::ProfileFolder(colorsync::Domain::kUser);
  }
  // The question and the completion, each read and answered.
  void Answer(std::vector<std::string>* messages, const std::string& button) {
    // The step is queued ahead of the window it answers and writes through the pointer later, so
    // the caller's vector must outlive it. The reference cast throws if another kind of window
    // appears, and any button text other than OK presses Cancel.
    fw::testing::QueueModalStep([messages, button](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      messages->push_back(box.m_Message().Text());
      fw::testing::Click(button == "OK" ? box.m_OK() : box.m_Cancel());
    });
  }
  std::string samples_, user_;
};

TEST_F(SoftProofEntry, TheBuildShipsThreeSamplePrinterProfiles) {
  const std::vector<std::string> names = test_world::FileNames(BuiltSamples());
  EXPECT_EQ(names, (std::vector<std::string>{"Morvaleen Glossy Photo.icc", "Morvaleen Matte Fine Art.icc",
                                             "Morvaleen Uncoated Office.icm"}));
  for (const std::string& name : names) {
    const std::string bytes = test_world::ReadText(BuiltSamples() + "/" + name);
    // The ICC header is 128 bytes long, with the device class at offset 12 and the file signature
    // acsp at offset 36; the size check keeps the two substr calls in range.
    ASSERT_GT(bytes.size(), 128u) << name;
    EXPECT_EQ(bytes.substr(12, 4), "prtr") << name << " is an output profile";
    EXPECT_EQ(bytes.substr(36, 4), "acsp") << name;
  }
}

TEST_F(SoftProofEntry, MissingSamplesAreOfferedAndCopiedNeverOverAnInstalledOne) {
  for (const char* name : {"Morvaleen Glossy Photo.icc", "Morvaleen Matte Fine Art.icc"})
    fs::copy_file(BuiltSamples() + "/" + name, samples_ + "/" + name);
  // The capital extension shows that the suffix is matched in any case and that the file keeps its
  // own name when copied.
  fs::copy_file(BuiltSamples() + "/Morvaleen Uncoated Office.icm", samples_ + "/Office.ICM");
  { std::ofstream(samples_ + "/notes.txt") << "not a profile"; }
  // A folder whose name ends in .icc, inside a subfolder, must be neither counted nor copied.
  fs::create_directories(samples_ + "/Older/Inner.icc");
  ASSERT_FALSE(fs::exists(user_)) << "the user's profile folder is missing at first";

  // One sample is installed already (an older copy of other bytes).
  fs::create_directories(user_);
  { std::ofstream(user_ + "/Morvaleen Glossy Photo.icc") << "installed before"; }
  std::vector<std::string> messages;
  Answer(&messages, "OK");
  Answer(&messages, "OK");
  app_.DoTestAndInstallDefaultSoftProofProfiles();
  ASSERT_EQ(messages.size(), 2u);
  // Three profiles are in the samples folder and one is installed already, which leaves 2; the
  // text file and the folder do not count. rfind with position 0 tests only the start of the
  // message.
  EXPECT_EQ(messages[0].rfind("There are 2 sample profiles, included with the Tavrel X2 software,", 0), 0u)
      << messages[0];
  EXPECT_EQ(messages[1].rfind("2 sample profiles were installed.", 0), 0u) << messages[1];
  EXPECT_EQ(test_world::FileNames(user_), (std::vector<std::string>{"Morvaleen Glossy Photo.icc",
                                                                    "Morvaleen Matte Fine Art.icc", "Office.ICM"}));
  EXPECT_EQ(test_world::ReadText(user_ + "/Morvaleen Glossy Photo.icc"), "installed before") << "never replaced";
  EXPECT_EQ(test_world::ReadText(user_ + "/Office.ICM"), test_world::ReadText(samples_ + "/Office.ICM"));

  // Everything installed: no question at all.
  app_.DoTestAndInstallDefaultSoftProofProfiles();
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(SoftProofEntry, CancelCopiesNothingAndDontShowCopiesWithoutTheQuestion) {
  fs::copy_file(BuiltSamples() + "/Morvaleen Glossy Photo.icc", samples_ + "/Glossy.icc");
  std::vector<std::string> messages;
  Answer(&messages, "Cancel");
  // One answer is enough, since a refusal ends the call without a completion message.
  app_.DoTestAndInstallDefaultSoftProofProfiles();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_FALSE(fs::exists(user_ + "/Glossy.icc"));
  EXPECT_FALSE(fs::exists(user_)) << "nothing is made for a refusal";

  // Ticked "don't show again" earlier: copied at once, the completion shown.
  Globals::gNewPrefs->SetValue("dontShowAgain_Softproof_InstallSampleProfiles", true);
  // Only the completion is left to answer now, and emptying the list makes its message number 0.
  messages.clear();
  Answer(&messages, "OK");
  app_.DoTestAndInstallDefaultSoftProofProfiles();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("1 sample profiles were installed.", 0), 0u) << messages[0];
  EXPECT_TRUE(fs::exists(user_ + "/Glossy.icc")) << "the missing user folder was made";
  // No file with .installing in its name may be left behind once the copies are complete.
  for (const std::string& name : test_world::FileNames(user_)) EXPECT_EQ(name.find(".installing"), std::string::npos);
}

TEST_F(SoftProofEntry, AProfileFolderThatCannotBeMadeIsToldAndNothingIsCopied) {
  fs::copy_file(BuiltSamples() + "/Morvaleen Glossy Photo.icc", samples_ + "/Glossy.icc");
  // Only the parent is made as a folder; a plain file then takes the profile folder's own path, so
  // that folder cannot be created.
  fs::create_directories(fs::path(user_).parent_path());
  { std::ofstream(user_) << "a file where the folder belongs"; }
  std::vector<std::string> messages;
  // The user agrees first, so the failure comes after the question: the second step then meets an
  // alert rather than the completion.
  Answer(&messages, "OK");
  std::string told;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& alert = dynamic_cast<AlertDialog&>(w);
    told = alert.AlertText().Text();
    w.Hide();
  });
  app_.DoTestAndInstallDefaultSoftProofProfiles();
  EXPECT_EQ(messages.size(), 1u) << "the question only, no completion";
  EXPECT_NE(told.find("could not be created"), std::string::npos) << told;
  EXPECT_NE(told.find(user_), std::string::npos) << told;
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
}

TEST_F(SoftProofEntry, TheWelcomeTileOpensTheWindowOnTheCurrentDisplayAndNoWizardIsMade) {
  world_->UseDescription("two-displays.json");
  // Display 2 lies at negative x coordinates, so a window centred on the other display would fail
  // the position checks below.
  MakeCurrentDisplay(2);
  // Each display with its profile, so that the canvas paints through it.
  for (uint32_t id : {1u, 2u}) {
    const std::string profile = world_->Folder() + "/display" + std::to_string(id) + ".icc";
    ASSERT_TRUE(proofcore_testing::WriteBytes(profile, proofcore_testing::SRGBLikeDisplayProfile("Sim " + std::to_string(id))));
    ASSERT_EQ(colorsync::AssignProfile(id, profile), colorsync::Status::kOk);
  }
  fs::create_directories(world_->Folder() + "/content");
  ASSERT_TRUE(image_testing::WriteJpeg(world_->Folder() + "/content/photo.jpg",
                                       image_testing::PatternJpeg(64, 48, image_testing::JpegKind::kYCbCr)));
  Globals::gNewPrefs->SetValue("defaultSPContentPath", world_->Folder() + "/content", true);
  Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
  auto mainWindow = fw::NewWindow<ombrixMainWindow>();
  mainWindow->Show();
  fw::testing::ProcessEvents();

  fw::Rect shownAt;
  std::vector<std::string> rows;
  bool known = false;
  // Bounds, rows and the pointer are noted while the window is open, because after the call it is
  // closed and the application has dropped its pointer.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& window = dynamic_cast<SoftProofDialog&>(w);
    shownAt = window.Bounds();
    known = app_.fSoftProofDialog == &window;
    for (int i = 0; i < window.FileListBox()->RowCount(); ++i) rows.push_back(window.FileListBox()->Cell(i, 0));
    fw::testing::Click(*window.CloseButton());
  });
  auto& tiles = *mainWindow->stepWelcome().Find<TavrelUI::OmbrixPanelSelector>("routeSelector");
  // Item 1 is the second tile, counting from 0; Next then opens the window that the selected tile
  // stands for.
  tiles.SetSelectedItem(tiles.ItemAt(1));
  mainWindow->nextButton().Press();
  fw::testing::ProcessEvents();

  // No pending step means that the queued one ran, so the values checked below were really noted
  // from the window.
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_TRUE(known) << "the application holds the window while it is shown";
  EXPECT_EQ(app_.fSoftProofDialog, nullptr);
  EXPECT_EQ(rows, std::vector<std::string>{"  photo.jpg"});
  // Centred on the display being calibrated (2: -1512, 200, 1512 x 982).
  const fw::Rect display = fw::ScreenAt(fw::ScreenIndexForDisplay(2)).bounds;
  EXPECT_GE(shownAt.left, display.left);
  EXPECT_LE(shownAt.left + shownAt.width, display.left + display.width);
  // Half the spare width goes on each side: a window 1200 wide would start at -1512 + (1512 -
  // 1200) / 2 = -1356.
  EXPECT_EQ(shownAt.left, display.left + (display.width - shownAt.width) / 2);
  EXPECT_FALSE(app_.ClassicWizardExists()) << "no wizard is made to ask its page";
  EXPECT_EQ(app_.ClassicWizard(), nullptr);
  mainWindow->Close();
}

// A fresh start: the build ships the sample matrix as the default image,
// the preferences take it as their default content, and the window lists it
// without the alert of no content.
TEST_F(SoftProofEntry, AFreshStartListsTheShippedMatrixImage) {
  MakeCurrentDisplay(1);
  const std::string profile = world_->Folder() + "/display1.icc";
  ASSERT_TRUE(proofcore_testing::WriteBytes(profile, proofcore_testing::SRGBLikeDisplayProfile("Sim 1")));
  ASSERT_EQ(colorsync::AssignProfile(1, profile), colorsync::Status::kOk);
  app_.FoldersInit();
  // Set again after FoldersInit so that the empty folder is the one in force; an offer to install
  // samples would otherwise take the modal step meant for the window.
  app_.fSampleProfilesFolder = fw::FolderItem(samples_);  // no profiles to offer
  ASSERT_TRUE(app_.fSoftProofFolderItem);
  const fw::FolderItem matrix = *app_.fSoftProofFolderItem;
  EXPECT_EQ(matrix.Name(), "MatrixLarge.jpg");
  EXPECT_EQ(matrix.Parent().Name(), "Test Image");
  ASSERT_TRUE(matrix.Exists()) << matrix.Path();
  EXPECT_EQ(test_world::ReadText(matrix.Path()).substr(0, 3), "\xFF\xD8\xFF") << "a JPEG";
  // No preference file yet, as on a first start: the new one takes the default.
  Globals::gNewPrefs->DeleteFile();
  // The default is taken when the object is built without a file, so the old file has to be
  // deleted first and the new object made after FoldersInit has set the image.
  Globals::gNewPrefs = std::make_shared<XmlPreferences>("Morvaleen", "Tavrel X2", "Preferences.xml");
  EXPECT_EQ(Globals::gNewPrefs->GetValue("defaultSPContentPath"), matrix.Path());

  std::vector<std::string> rows;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // A pointer cast is used here so that an unexpected window gives a readable failure with its
    // text and is hidden, which lets the modal call return.
    auto* window = dynamic_cast<SoftProofDialog*>(&w);
    if (!window) {
      auto* alert = dynamic_cast<AlertDialog*>(&w);
      ADD_FAILURE() << "the soft-proof window, not \"" << (alert ? alert->AlertText().Text() : w.Title())
                    << "\", comes first";
      w.Hide();
      return;
    }
    for (int i = 0; i < window->FileListBox()->RowCount(); ++i) rows.push_back(window->FileListBox()->Cell(i, 0));
    fw::testing::Click(*window->CloseButton());
  });
  app_.DoViewSoftProof(true);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  EXPECT_EQ(rows, std::vector<std::string>{"  MatrixLarge.jpg"});
}

TEST_F(SoftProofEntry, FromTheWizardsSoftProofStartPageTheWizardStepsBackOnce) {
  Globals::gNewPrefs->SetValue("defaultSPContentPath", std::string("e-mpty"), true);
  ::AppDialog* wizard = app_.NewClassicWizard();
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(app_.ClassicWizardExists());
  WizardSheet& sheet = wizard->PagePanel1();
  sheet.SetValue(54);
  // The return stack is reached through the class, not one sheet, so it is emptied before 54 is
  // pushed; the step back from 55 then has just that one page to return to.
  WizardSheet::ClearReturn();
  sheet.PushReturn(54);
  sheet.SetValue(55);
  // Page 55 is the soft-proof start page: after the window closes the sheet returns to 54. On page
  // 30 the sheet must stay where it is, although 29 has been pushed as a page to return to.
  for (int page : {55, 30}) {
    SCOPED_TRACE(page);
    if (page != 55) {
      sheet.PushReturn(29);
      sheet.SetValue(30);
    }
    const int64_t before = sheet.CurrentIndex();
    // The alert of no default content, then the window, closed at once.
    fw::testing::QueueModalStep([](fw::Window& w) { w.Hide(); });
    // Steps run in the order queued, so the first meets the alert and this one the soft-proof
    // window.
    fw::testing::QueueModalStep([](fw::Window& w) {
      fw::testing::Click(*dynamic_cast<SoftProofDialog&>(w).CloseButton());
    });
    app_.DoViewSoftProof(true);
    EXPECT_EQ(sheet.CurrentIndex(), page == 55 ? 54 : before);
  }
  wizard->Close();
  fw::testing::ProcessEvents();
}

TEST_F(SoftProofEntry, TheImagePromptOffersOneImageFile) {
  const std::string photo = world_->Folder() + "/photo.jpg";
  ASSERT_TRUE(image_testing::WriteJpeg(photo, image_testing::PatternJpeg(16, 16, image_testing::JpegKind::kYCbCr)));
  // The prompt is answered from the queue, so the answer is placed before the call.
  services_->QueueDialogAnswer(photo);
  EXPECT_EQ(app_.DoPromptGetImageFile().Path(), photo);
  const auto prompts = world_->Entries("open-files");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].text, "Select an image file:");
  EXPECT_EQ(prompts[0].details,
            (std::vector<std::string>{"types: Images (jpg jpeg tif tiff png heic cr2 cr3 dng nef arw)",
                                      "options: single, files", "action: Continue", "cancel: Cancel",
                                      "answer: " + photo}));
  services_->QueueDialogAnswer("Cancel");
  // A cancelled prompt gives an item that is not valid rather than an exception, and a chosen
  // folder gives the same, so IsValid tells a usable answer from none.
  EXPECT_FALSE(app_.DoPromptGetImageFile().IsValid());
  // A folder is no answer: folders cannot be chosen.
  services_->QueueDialogAnswer(world_->Folder());
  EXPECT_FALSE(app_.DoPromptGetImageFile().IsValid());
}

}  // namespace
