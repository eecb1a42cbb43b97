// The soft-proof window's settings dialog: pending values from the owner,
// the location caption, choosing, resetting and clearing the location, the
// colour picker, and OK writing only what differs (the preference file, the
// owner, and a re-render through a new working space at the same view).

#include <lcms2.h>

#include <filesystem>

#include "SoftProofWorld.h"
#include "globals/Globals.h"
#include "image_testing/jpeg_writer.h"
#include "prefs/XmlPreferences.h"
#include "softproof/AdvancedSoftProofSettings.h"
#include "texts/DunmorStrings.h"

namespace {

using namespace softproof_testing;

// Drives the settings dialog by clicks against a live soft-proof window, then compares the
// dialog's pending fields, the owner's fields and the preference file. The fixture keeps two
// folders apart, "content" as the stored location and "samples" as the application's default, so a
// caption or a stored path shows where it came from. A test opens a dialog with Settings(), edits
// it and presses OK or Cancel; the next opening starts from whatever the owner holds by then.
class AdvancedSettings : public SoftProofWorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kStandardScreen, .drivenClock = true, .runningApp = true, .prefs = true};
  }
  void SetUp() override {
    SoftProofWorldTest::SetUp();
    ASSERT_TRUE(fw::FolderItem(Path("content")).CreateFolder());
    ASSERT_TRUE(fw::FolderItem(Path("samples")).CreateFolder());
    // Stored before Reopen() below, because the tests expect the reopened window to hold this path
    // already, as its fDefaultContentPath.
    Globals::gNewPrefs->SetValue("defaultSPContentPath", Path("content"), true);
    SoftProofDialog::Host host;
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    // Another folder than the stored one, so a reset that brought back "content" instead of the
    // application's default would show.
    host.defaultContent = fw::FolderItem(Path("samples"));
    Reopen(host);
  }
  void TearDown() override {
    // The settings were filled from *dialog, so they are closed and released before the base class
    // takes its turn. The pointer is null in a test that never called Settings().
    if (settings) settings->Close();
    settings.reset();
    SoftProofWorldTest::TearDown();
  }
  // A dialog filled from the window, as its button makes it.
  AdvancedSoftProofSettings& Settings() {
    // Each call closes the previous dialog and replaces the pointer to it, so a reference from an
    // earlier call must not be used after the next one. The tests take a new name (again, third,
    // same) for each opening.
    if (settings) settings->Close();
    settings = fw::NewWindow<AdvancedSoftProofSettings>();
    // The pending values are taken from the owner as it is at this moment, so an owner field that
    // a test changes has to be set before Settings() is called.
    settings->FinishInit(*dialog);
    return *settings;
  }
  static std::string PrefsFile() { return SoftProofDialog::PreferencesFolder().Child("Preferences.xml").Path(); }
  static std::string Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }
  std::shared_ptr<AdvancedSoftProofSettings> settings;
};

TEST_F(AdvancedSettings, TheDialogStartsFromTheOwnerAndOkWithoutChangesWritesNothing) {
  AdvancedSoftProofSettings& s = Settings();
  EXPECT_EQ(s.Title(), "Advanced Settings");
  EXPECT_EQ(s.Width(), 883);
  EXPECT_EQ(s.Height(), 419);
  EXPECT_FALSE(s.HasCloseButton());
  EXPECT_TRUE(s.IncludeSubfoldersBox.Value());
  EXPECT_EQ(s.fDefaultSPContentPath, Path("content"));
  EXPECT_EQ(s.DefaultSPContentPath.Text(), "Location (folder): " + Path("content"));
  EXPECT_EQ(s.GamutColorRect.FillColor(), fw::RGB(127, 127, 127));
  ASSERT_EQ(s.WorkingSpacePopup.RowCount(), dialog->WorkingSpacePopup()->RowCount());
  // Rows must agree in text and order, because a choice is carried over by index: row 3 chosen
  // here is expected as row 3 in the owner's popup.
  for (int i = 0; i < s.WorkingSpacePopup.RowCount(); ++i)
    EXPECT_EQ(s.WorkingSpacePopup.RowText(i), dialog->WorkingSpacePopup()->RowText(i));
  EXPECT_EQ(s.WorkingSpacePopup.ListIndex(), dialog->WorkingSpacePopup()->ListIndex());

  // Compared byte for byte after OK, so rewriting equal values in another layout fails as well as
  // changing one. The check for an empty string keeps two failed reads from passing as equal
  // files.
  const std::string before = ReadBytes(PrefsFile());
  ASSERT_FALSE(before.empty());
  dialog->fHandlerCalls.clear();
  const auto transforms = dialog->fTransformNormal;
  fw::testing::Click(s.PB_OK1);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(ReadBytes(PrefsFile()), before) << "byte for byte";
  EXPECT_TRUE(dialog->fHandlerCalls.empty()) << "nothing asked of the owner";
  EXPECT_EQ(dialog->fDefaultContentPath, Path("content"));
  EXPECT_EQ(dialog->fTransformNormal, transforms);
}

// A location reached through ".." (the program's data beside its "bin"
// folder) is shown without the steps; the stored path is left alone.
TEST_F(AdvancedSettings, TheLocationIsShownWithoutDotSteps) {
  ASSERT_TRUE(fw::FolderItem(Path("bin")).CreateFolders());
  // Set on the owner directly, so the raw text reaches the dialog. In the caption
  // "bin/../content/./" loses "bin/.." and "./" and becomes "content/", with its trailing slash
  // kept.
  dialog->fDefaultContentPath = Path("bin/../content/./");
  AdvancedSoftProofSettings& s = Settings();
  EXPECT_EQ(s.DefaultSPContentPath.Text(), "Location (folder): " + Path("content/"));
  EXPECT_EQ(s.fDefaultSPContentPath, Path("bin/../content/./"));
}

TEST_F(AdvancedSettings, ClearThenOkStoresNoContentAndTheNextOpeningAlerts) {
  AdvancedSoftProofSettings& s = Settings();
  fw::testing::Click(s.ClearButton);
  EXPECT_EQ(s.DefaultSPContentPath.Text(), "Location (none): ");
  fw::testing::Click(s.PB_OK1);
  EXPECT_EQ(dialog->fDefaultContentPath, "");
  EXPECT_EQ(Pref("defaultSPContentPath"), "e-mpty");
  EXPECT_EQ(dialog->FileListBox()->RowCount(), 0) << "the list is not reloaded";

  // A new window has to read the stored word "e-mpty" as no content and alert once, rather than
  // look for a folder of that name. The host passed here names no default content that could take
  // its place.
  Reopen({});
  dialog->DoInitialLoad();
  EXPECT_EQ(alerts, std::vector<std::string>{DunmorStrings::kErrNoDefaultSoftProofContent()});
}

TEST_F(AdvancedSettings, TheCaptionNamesWhatTheLocationIsAndOkKeepsAStoredLocationThatIsGone) {
  image_testing::WriteJpeg(Path("content/photo.jpg"), image_testing::PatternJpeg(20, 10, image_testing::JpegKind::kYCbCr));
  AdvancedSoftProofSettings& s = Settings();
  struct Case {
    const char* name;
    std::string answer;  // the open dialog's
    std::string caption;
  };
  // The rows run in order on one dialog and build on each other: "cancelled" expects "samples"
  // because the row before it chose that folder. Placed first, it would find the caption of
  // "content".
  const Case cases[] = {
      {"an image file", Path("content/photo.jpg"), "Location (file): " + Path("content/photo.jpg")},
      {"a folder", Path("samples"), "Location (folder): " + Path("samples")},
      {"cancelled", "Cancel", "Location (folder): " + Path("samples")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world().Services().QueueDialogAnswer(c.answer);
    fw::testing::Click(s.Set1Button);
    EXPECT_EQ(s.DefaultSPContentPath.Text(), c.caption);
  }
  // The table leaves the location at "samples", which is also what Reset brings. Clearing first
  // makes a Reset that does nothing fail.
  fw::testing::Click(s.ClearButton);
  fw::testing::Click(s.ResetDefaultSourceButton);
  EXPECT_EQ(s.fDefaultSPContentPath, Path("samples")) << "the application's default content";

  // The stored folder deleted since: "????", and OK keeps the stored path.
  std::filesystem::remove_all(Path("content"));
  // The edits above were never confirmed with OK, so the owner still holds "content" although the
  // last dialog showed "samples".
  AdvancedSoftProofSettings& again = Settings();
  EXPECT_EQ(again.DefaultSPContentPath.Text(), "Location (" "??" "??" "): " + Path("content"));
  fw::testing::Click(again.PB_OK1);
  EXPECT_EQ(dialog->fDefaultContentPath, Path("content"));
  EXPECT_EQ(Pref("defaultSPContentPath"), Path("content"));
  // A chosen location that is gone by OK is dropped without a word.
  AdvancedSoftProofSettings& third = Settings();
  world().Services().QueueDialogAnswer(Path("samples"));
  fw::testing::Click(third.Set1Button);
  // Removed between the choice and OK, so the location has to be looked at again on OK. A check
  // made just when choosing would let "samples" through to the preference.
  std::filesystem::remove_all(Path("samples"));
  fw::testing::Click(third.PB_OK1);
  EXPECT_EQ(Pref("defaultSPContentPath"), Path("content"));
  EXPECT_TRUE(alerts.empty());
}

TEST_F(AdvancedSettings, ThePickerStartsFromTheCommittedColourAndOkWritesThreeKeys) {
  AdvancedSoftProofSettings& s = Settings();
  world().Services().QueueDialogAnswer("#102030");
  fw::testing::Click(s.GamutColorRect);
  EXPECT_EQ(s.GamutColorRect.FillColor(), fw::RGB(0x10, 0x20, 0x30));
  world().Services().QueueDialogAnswer("#FF0080");
  // The label opens the picker as the swatch does, and its pick replaces the pending #102030. OK
  // therefore writes FF, 00 and 80 as the decimal texts 255, 0 and 128.
  fw::testing::Click(s.GamutWarningColorLabel);
  const auto pickers = world().Entries("color");
  ASSERT_EQ(pickers.size(), 2u);
  for (const auto& p : pickers) {
    EXPECT_EQ(p.text, "Select a Color:");
    EXPECT_EQ(p.details.at(0), "initial: #7F7F7F") << "the owner's colour, not the first pick";
  }
  // Picking the owner's colour back would write nothing; this one differs.
  fw::testing::Click(s.PB_OK1);
  EXPECT_EQ(Pref("GamutWarningColorRed"), "255");
  EXPECT_EQ(Pref("GamutWarningColorGreen"), "0");
  EXPECT_EQ(Pref("GamutWarningColorBlue"), "128");
  EXPECT_EQ(dialog->fGamutWarningColor, fw::RGB(255, 0, 128));

  // Taken after the first OK, so the file already holds #FF0080 when the same colour is picked
  // again.
  const std::string before = ReadBytes(PrefsFile());
  AdvancedSoftProofSettings& same = Settings();
  world().Services().QueueDialogAnswer("#FF0080");
  fw::testing::Click(same.GamutColorRect);
  fw::testing::Click(same.PB_OK1);
  EXPECT_EQ(ReadBytes(PrefsFile()), before) << "the committed colour picked again writes nothing";
}

TEST_F(AdvancedSettings, CancelAndTheSubfolderCaptionLeaveTheOwnerAsItWas) {
  AdvancedSoftProofSettings& s = Settings();
  fw::testing::Click(s.IncludeSubfoldersLabel);
  EXPECT_FALSE(s.IncludeSubfoldersBox.Value()) << "the caption toggles the box";
  fw::testing::Click(s.IncludeSubfoldersLabel);
  EXPECT_TRUE(s.IncludeSubfoldersBox.Value());
  // A third click leaves the box off when Cancel comes. After an even number it would equal the
  // owner's value, and the check of fIncludeSubfolders would prove nothing.
  fw::testing::Click(s.IncludeSubfoldersLabel);
  fw::testing::Click(s.ClearButton);
  s.WorkingSpacePopup.SetListIndex(1);
  const std::string before = ReadBytes(PrefsFile());
  fw::testing::Click(s.PB_Cancel1);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(ReadBytes(PrefsFile()), before);
  EXPECT_TRUE(dialog->fIncludeSubfolders);
  EXPECT_EQ(dialog->fDefaultContentPath, Path("content"));
  EXPECT_EQ(dialog->WorkingSpacePopup()->ListIndex(), 0);

  // The same edits confirmed: the subfolder key written as a Boolean.
  AdvancedSoftProofSettings& again = Settings();
  fw::testing::Click(again.IncludeSubfoldersLabel);
  fw::testing::Click(again.PB_OK1);
  EXPECT_FALSE(dialog->fIncludeSubfolders);
  EXPECT_EQ(Pref("SoftProofIncludeSubfolders"), "False");
}

TEST_F(AdvancedSettings, ANewWorkingSpaceRendersTheImageAgainAtTheSameView) {
  const std::string jpeg = Path("content/photo.jpg");
  ASSERT_TRUE(image_testing::WriteJpeg(jpeg, image_testing::PatternJpeg(400, 300, image_testing::JpegKind::kYCbCr)));
  dialog->DoDragAndDrop({fw::FolderItem(jpeg)});
  ASSERT_TRUE(dialog->fOriginalImageMBS);
  // A zoomed view of part of the image.
  SoftProofCanvas& canvas = *dialog->OurSoftProofCanvas();
  canvas.ScaleWindow(1);
  canvas.MoveWindow(-1, -1, true);
  const std::vector<int64_t> view = {dialog->fSX, dialog->fSY, dialog->fSW, dialog->fSH};
  const double zoom = dialog->fSZoomScale;
  // Guards the comparison below: at a zoom of 1.0, a render that reset the view could arrive at
  // the same numbers and pass.
  ASSERT_NE(zoom, 1.0);

  AdvancedSoftProofSettings& s = Settings();
  // Another row, then the first again: nothing to write.
  s.WorkingSpacePopup.SetListIndex(3);
  // The popup ends where it began, so OK has to compare the final choice with the owner's and not
  // merely note that a row was picked.
  s.WorkingSpacePopup.SetListIndex(0);
  fw::testing::Click(s.PB_OK1);
  EXPECT_EQ(Pref("SoftProofWorkingSpaceName"), "Adobe RGB") << "the default, never written";

  AdvancedSoftProofSettings& again = Settings();
  again.WorkingSpacePopup.SetListIndex(3);
  fw::testing::Click(again.PB_OK1);
  EXPECT_EQ(Pref("SoftProofWorkingSpaceName"), "ProPhoto RGB");
  EXPECT_EQ(dialog->WorkingSpacePopup()->ListIndex(), 3);
  ASSERT_TRUE(dialog->fRGBWorkingSpace);
  EXPECT_EQ(dialog->fRGBWorkingSpace->Name(), "ProPhoto RGB");
  EXPECT_EQ((std::vector<int64_t>{dialog->fSX, dialog->fSY, dialog->fSW, dialog->fSH}), view);
  EXPECT_EQ(dialog->fSZoomScale, zoom);
  // The view has to survive the render in the window's own fields. A crop file here would mean
  // that it had been written out, as DoSaveImageCrop() does.
  EXPECT_FALSE(SoftProofDialog::PreferencesFolder().Child("imagecrop.dat").Exists());

  // The canvas shows the untagged image taken as ProPhoto RGB, into the
  // display (sRGB) at relative colorimetric, as Little CMS gives it.
  canvas.SetDirty(true);
  canvas.Refresh(false);
  fw::testing::ProcessEvents();
  const fw::Picture drawn = canvas.PictureToDraw();
  ASSERT_FALSE(drawn.IsNil());
  // The expected pixels are built without the window's transforms: the same crop is resampled to
  // the size of the drawn picture, then converted by Little CMS. Taking the size from the drawn
  // picture gives both sides the same number of pixels.
  std::vector<uint8_t> expected = ::SoftProofCanvas::ResampleCrop(*dialog->fOriginalImageMBS, dialog->fSX, dialog->fSY,
                                                                  dialog->fSW, dialog->fSH, drawn.Width(), drawn.Height());
  LcmsProfile in(ReadBytes(WorkingSpaceFile("ProPhoto RGB"))), out(ReadBytes(WorkingSpaceFile("sRGB IEC61966-2.1")));
  cmsHTRANSFORM t = cmsCreateTransform(in.h, TYPE_RGB_8, out.h, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  expected = LcmsApply(t, expected);
  cmsDeleteTransform(t);
  EXPECT_TRUE(drawn.RGB8Pixels() == expected) << "the drawn picture differs from Little CMS's";
}

}  // namespace
