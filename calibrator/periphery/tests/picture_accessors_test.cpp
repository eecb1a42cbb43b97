// The picture and sound accessors: every picture of the main application
// by its own accessor, found in the installed resources, kept once found,
// asked for again while missing; the one sound looked for once per run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/StepPictures.h"
#include "customsettings/RoomLightPictures.h"
#include "dialogs/ShellPictures.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "periphery/Pictures.h"
#include "stages/StagePictures.h"
#include "test_world/world.h"

namespace {

namespace fs = std::filesystem;

// One row ties an accessor function to the outcome expected of it. The name serves only to label a
// failure.
struct Accessor {
  const char* name;
  fw::Picture (*get)();
  bool installed;  // a file of it is installed
};

// One row per picture of the main application, 109 in all.
const Accessor kAccessors[] = {
    {"MVLogo", MVLogo, true},
    {"image_logo_morvaleen", image_logo_morvaleen, true},
    {"TavrelXIcon", TavrelXIcon, true},
    {"Tavrel5Icon", Tavrel5Icon, true},
    {"TavrelXDevice", TavrelXDevice, true},
    {"Tavrel5Device", Tavrel5Device, true},
    {"TavrelXOutline", TavrelXOutline, true},
    {"TavrelXOutlineWithArrows", TavrelXOutlineWithArrows, true},
    {"ProjectorPlaceSensor", ProjectorPlaceSensor, true},
    {"image_calibration_placesensor", image_calibration_placesensor, true},
    {"image_calibration_desksensor", image_calibration_desksensor, true},
    {"image_gettingstarted_Tavrel", image_gettingstarted_Tavrel, true},
    {"image_calibration_LXM_Up", image_calibration_LXM_Up, true},
    {"image_calibration_LXM_Backwards", image_calibration_LXM_Backwards, true},
    {"image_calibration_LXM_Back", image_calibration_LXM_Back, true},
    {"CRT_Small", CRT_Small, true},
    {"LCD_Small", LCD_Small, true},
    {"Laptop_Small", Laptop_Small, true},
    {"Projector_Small", Projector_Small, true},
    {"CRT_Background", CRT_Background, true},
    {"LCD_Background", LCD_Background, true},
    {"Laptop_Background", Laptop_Background, true},
    {"Projector_Background", Projector_Background, true},
    {"CRT_Controls", CRT_Controls, true},
    {"LCD_Controls", LCD_Controls, true},
    {"Laptop_Controls", Laptop_Controls, true},
    {"Projector_Controls", Projector_Controls, true},
    {"BarOption_Brightness", BarOption_Brightness, true},
    {"BarOption_Contrast", BarOption_Contrast, true},
    {"BarOption_KelvinPresets", BarOption_KelvinPresets, true},
    {"BarOption_KelvinSlider", BarOption_KelvinSlider, true},
    {"BarOption_RGBSliders", BarOption_RGBSliders, true},
    {"KelvinPresets", KelvinPresets, true},
    {"KelvinSliders", KelvinSliders, true},
    {"DisplayCtls_Small", DisplayCtls_Small, true},
    {"Lighting_Small", Lighting_Small, true},
    {"Plugin_Small", Plugin_Small, true},
    {"Warmup_Small", Warmup_Small, true},
    {"Lighting", Lighting, true},
    {"Backdrop_WorkflowDisplay", Backdrop_WorkflowDisplay, true},
    {"Backdrop_WorkflowExpert", Backdrop_WorkflowExpert, true},
    {"Backdrop_WorkflowCorvasync", Backdrop_WorkflowCorvasync, true},
    {"Backdrop_WorkflowWizard", Backdrop_WorkflowWizard, true},
    {"SoftProofWorkflow", SoftProofWorkflow, true},
    {"HomePrinter", HomePrinter, true},
    {"RetailPrinter", RetailPrinter, true},
    {"Tablet", Tablet, true},
    {"image_welcome_calibrate", image_welcome_calibrate, true},
    {"image_welcome_softproof", image_welcome_softproof, true},
    {"image_workflow_stepbystep", image_workflow_stepbystep, true},
    {"image_workflow_corvasync", image_workflow_corvasync, true},
    {"image_workflow_expertconsole", image_workflow_expertconsole, true},
    {"image_gettingstarted_Bars", image_gettingstarted_Bars, true},
    {"image_gettingstarted_Board", image_gettingstarted_Board, true},
    {"image_gettingstarted_Info", image_gettingstarted_Info, true},
    {"image_gettingstarted_SunCloud", image_gettingstarted_SunCloud, true},
    {"image_reminders", image_reminders, true},
    {"image_Clock", image_Clock, true},
    {"BarRed", BarRed, true},
    {"BarGreen", BarGreen, true},
    {"BarBlue", BarBlue, true},
    {"Red_Primary", Red_Primary, true},
    {"Green_Primary", Green_Primary, true},
    {"Blue_Primary", Blue_Primary, true},
    {"CIE_Chart", CIE_Chart, true},
    {"IDB_LuminanceTarget_Black", IDB_LuminanceTarget_Black, true},
    {"TGT_Vorpin_Pos", TGT_Vorpin_Pos, true},
    {"TGT_Vorpin_Neg", TGT_Vorpin_Neg, true},
    {"Checkmark", Checkmark, true},
    {"ProgressBarCompletedTask", ProgressBarCompletedTask, true},
    {"ProgressBarCurrentTask", ProgressBarCurrentTask, true},
    {"ProgressBarIncompleteTask", ProgressBarIncompleteTask, true},
    {"FullScreenButtonIcon", FullScreenButtonIcon, true},
    {"HandButtonIcon", HandButtonIcon, true},
    {"MagnifierButtonIcon", MagnifierButtonIcon, true},
    {"HandCursor", HandCursor, true},
    {"HandClosedCursor", HandClosedCursor, true},
    {"MagnifierPlusCursor", MagnifierPlusCursor, true},
    {"MagnifierMinusCursor", MagnifierMinusCursor, true},
    {"QuestionButton24", QuestionButton24, true},
    {"rotate", rotate, true},
    {"image_help", image_help, true},
    {"image_save", image_save, true},
    {"image_overview_print", image_overview_print, true},
    {"image_view_fullscreen", image_view_fullscreen, true},
    {"image_view_open", image_view_open, true},
    {"image_calibration_cancel", image_calibration_cancel, true},
    {"DottedLine", DottedLine, true},
    {"BookBlue", BookBlue, true},
    {"BookBlueOpen", BookBlueOpen, true},
    {"DocWhite", DocWhite, true},
    {"Grabber", Grabber, true},
    {"NavBack", NavBack, true},
    {"NavBackCR", NavBackCR, true},
    {"NavFind", NavFind, true},
    {"NavHistory", NavHistory, true},
    {"NavHistoryCR", NavHistoryCR, true},
    {"NavHome", NavHome, true},
    {"NavIndex", NavIndex, true},
    {"NavLstColl", NavLstColl, true},
    {"NavLstDown", NavLstDown, true},
    {"NavLstExp", NavLstExp, true},
    {"NavLstUp", NavLstUp, true},
    {"NavNext", NavNext, true},
    {"NavNextCR", NavNextCR, true},
    {"NavPrint", NavPrint, true},
    {"NavSearch", NavSearch, true},
    {"NavTsLarge", NavTsLarge, true},
    {"NavTsSmall", NavTsSmall, true},
};

// Tests that need control over which files exist call OwnResources and copy single files in from
// the installed tree; the others read the installed tree directly.
class PictureAccessorsTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  // The installed path is noted before a test can redirect the resources folder. Asked for later,
  // after OwnResources, the same call would name the test's own folder, and Installed could no
  // longer find the files to copy.
  void SetUp() override {
    WorldTest::SetUp();
    installed_ = fw::GetSpecialFolder(fw::SpecialFolder::Resources).Path();
  }
  // The folders set by OwnResources lie inside the world's folder, so the setting is replaced
  // first, while the world still stands, and does not carry over into the next test.
  void TearDown() override {
    fw::SetApplicationFolders("", "");
    WorldTest::TearDown();
  }
  // A resources folder of the test's own, taken into use.
  std::string OwnResources() {
    // Lies under the world's folder and starts without any picture, so an accessor finds just what
    // the test has copied there.
    const std::string folder = world().Folder() + "/share/tavrel";
    fs::create_directories(folder);
    fw::SetApplicationFolders(world().Folder() + "/bin", folder);
    return folder;
  }
  // A file of the build's installed resources.
  std::string Installed(const std::string& file) const { return installed_ + "/" + file; }
  std::string installed_;
};

TEST_F(PictureAccessorsTest, EveryPictureResolvesInTheInstalledTree) {
  // Counts the rows of the table, not the accessors declared in the headers. A new picture needs
  // both its row and a new number here.
  EXPECT_EQ(std::size(kAccessors), 109u);
  for (const Accessor& a : kAccessors) {
    SCOPED_TRACE(a.name);
    const fw::Picture picture = a.get();
    // Compares both ways: a picture that is missing though marked installed fails, and so does one
    // that is found though marked as not installed.
    EXPECT_EQ(picture.IsNil(), !a.installed);
    if (!picture.IsNil()) {
      // Shows that the file was decoded to something with a size, not merely that an object came
      // back.
      EXPECT_GT(picture.Width(), 0);
    }
  }
}

// Needs a start at which Checkmark has not been found yet. Otherwise the first call would return
// the picture kept from before and the copied file would play no part.
TEST_F(PictureAccessorsTest, AFoundPictureIsKeptAndReadOnce) {
  const std::string folder = OwnResources();
  fs::copy_file(Installed("Checkmark.png"), folder + "/Checkmark.png");
  const fw::Picture first = Checkmark();
  ASSERT_FALSE(first.IsNil());
  // The file gone: a second read would find nothing, the kept picture answers.
  fs::remove(folder + "/Checkmark.png");
  // Identity is compared, not content: an equal picture read a second time would not pass.
  EXPECT_TRUE(Checkmark().SameObject(first));
}

// The counterpart of the test above: only success is remembered. It also needs CIE_Chart not to
// have been found before, since a kept picture would answer at once and the nil checks would fail.
TEST_F(PictureAccessorsTest, AMissingPictureIsAskedForAgainAndFoundOnceItIsThere) {
  const std::string folder = OwnResources();
  EXPECT_TRUE(CIE_Chart().IsNil());
  // The repeated miss comes before the file is copied, so the later success shows that even two
  // failures leave the accessor willing to look again.
  EXPECT_TRUE(CIE_Chart().IsNil());
  fs::copy_file(Installed("CIE_Chart.png"), folder + "/CIE_Chart.png");
  const fw::Picture found = CIE_Chart();
  ASSERT_FALSE(found.IsNil());
  // From the first success on, the retrying ends and the same object is returned.
  EXPECT_TRUE(CIE_Chart().SameObject(found));
}

TEST_F(PictureAccessorsTest, TheLogoIsAskedForAsATiff) {
  const std::string folder = OwnResources();
  // A real picture under the wrong extension. As its data is readable, a nil result can only come
  // from the name that is looked for, not from a damaged file.
  fs::copy_file(Installed("TavrelXIcon.png"), folder + "/MVLogo.png");
  EXPECT_TRUE(MVLogo().IsNil()) << "only MVLogo.tif is the logo";
  fs::copy_file(Installed("MVLogo.tif"), folder + "/MVLogo.tif");
  // The earlier miss does not stand in the way, because a missing picture is asked for again.
  EXPECT_FALSE(MVLogo().IsNil());
}

// OwnResources is not called here, so the picture comes from the installed tree with whatever
// representations are installed for it.
TEST_F(PictureAccessorsTest, TheDoubleSizeRepresentationIsThereForAScale2Screen) {
  const fw::Picture mark = Checkmark();
  ASSERT_FALSE(mark.IsNil());
  // The size is asked for in points and the answer's width is in pixels: 48 points at scale 2 make
  // 48 × 2 = 96 pixels.
  const fw::Picture sharp = mark.BestRepresentation(48, 48, 2.0);
  EXPECT_EQ(sharp.ScaleFactor(), 2.0);
  EXPECT_EQ(sharp.Width(), 96);
  // The same picture at scale 1 must give the plain 48-pixel representation, so the larger one is
  // not handed out regardless of the screen.
  EXPECT_EQ(mark.BestRepresentation(48, 48, 1.0).Width(), 48);
}

// The sound differs from the pictures in that a miss is remembered too. The order of steps
// matters: the first call must come before the file is there.
TEST_F(PictureAccessorsTest, TheEndOfReadingSoundIsLookedForOncePerRun) {
  const std::string folder = OwnResources();
  EXPECT_FALSE(EndReading());
  fs::create_directories(folder + "/Sounds");
  // The sound lies in a Sounds folder below the resources. The file is copied to just that place,
  // so the second call would succeed if it looked again.
  fs::copy_file(Installed("Sounds/EndReading.wav"), folder + "/Sounds/EndReading.wav");
  EXPECT_FALSE(EndReading()) << "no second look";
}

// Passes only where no miss is remembered, such as the one the test above ends with: the look made
// here has to be the first of its run.
TEST_F(PictureAccessorsTest, TheEndOfReadingSoundIsFoundInTheInstalledTree) { EXPECT_TRUE(EndReading()); }

}  // namespace
