// The soft-proof window and its display: centring on a display's full
// bounds, the partial tests after a drag, the menu-bar allowance, the end of
// a held drag adopting the new display's profile (and not reloading one of
// the same file name), and the crop file accepted only when it fits the
// image shown.

#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "SoftProofWorld.h"
#include "colorsync/device_profiles.h"
#include "fw/screens.h"
#include "fw/thread.h"
#include "image_testing/jpeg_writer.h"

namespace {

using namespace softproof_testing;
namespace pt = proofcore_testing;

// A simulated display in global coordinates, which may be negative for a display above or left of
// the main one. topPanel is the strip at its top edge that the work area leaves out.
struct Display {
  int x, y, width, height, topPanel;
};

// Writes the displays as the JSON description the world reads. The first one is the main display.
// Ids count from 1, while the window's screen indexes count from 0, so displays[1] has id 2 and is
// fMyScreen 1. The number also goes into the connector, product, serial and name, which keeps the
// displays apart.
std::string Description(const std::vector<Display>& displays) {
  std::string json = R"({ "displays": [)";
  for (size_t i = 0; i < displays.size(); ++i) {
    const Display& d = displays[i];
    const std::string n = std::to_string(i + 1);
    if (i) json += ",";
    json += R"({ "id": )" + n + R"(, "connector": "SIM-)" + n + R"(", "main": )" + (i ? "false" : "true") +
            R"(, "bounds": { "x": )" + std::to_string(d.x) + R"(, "y": )" + std::to_string(d.y) +
            R"(, "width": )" + std::to_string(d.width) + R"(, "height": )" + std::to_string(d.height) +
            R"( }, "workArea": { "top": )" + std::to_string(d.topPanel) +
            R"( }, "edid": { "vendor": "TVR", "product": )" + n + R"(, "serial": )" + n + R"(, "name": "Sim )" + n +
            R"(" } })";
  }
  return json + "] }";
}

class Placement : public SoftProofWorldTest {
 protected:
  // The displays are set before the window is reopened, so the new window starts out on them.
  void Use(const std::vector<Display>& displays) {
    world().UseDescription(Description(displays));
    SoftProofDialog::Host host;
    host.workingSpacesFolder = fw::FolderItem(DefsFolder());
    Reopen(host);
  }
  // Lets the time pass first and then runs the events that came due during it.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
  // A profile file for a display, assigned to it.
  std::string Assign(uint32_t display, const std::string& file, const std::string& bytes) {
    const std::string path = Put(file, bytes);
    EXPECT_EQ(colorsync::AssignProfile(display, path), colorsync::Status::kOk) << path;
    return path;
  }
  // Moves the window with the mouse button held, then releases it and waits 300 ms for the end of
  // the move to be handled. Any timer left from an earlier move is dropped first, so that it can't
  // fire during this drag.
  void Drag(int left, int top) {
    fw::ScriptedServices& input = world().Services();
    dialog->fWindowMovedTimer.reset();
    input.mouseDown = true;
    const int left0 = dialog->Left(), top0 = dialog->Top();
    for (int step = 1; step <= 20; ++step) {  // 2 s of dragging
      // Multiplying before dividing makes the last step land exactly on the target. From 100 to
      // 1600, step 1 gives 175 and step 20 gives 1600; dividing first would lose the remainder on
      // distances that 20 doesn't divide.
      fw::testing::MoveAsUser(*dialog, left0 + (left - left0) * step / 20, top0 + (top - top0) * step / 20);
      RunFor(100);
    }
    input.mouseDown = false;
    RunFor(300);
  }
};

// Half the free space is added to the display's origin, and the sum is truncated, not the half. At
// the origin (1080 - 601) / 2 = 239.5 gives 239, and the 25-pixel panel plays no part. Above the
// main display -1080 + 239.5 = -840.5 gives -840, where truncating the half first would give -841.
TEST_F(Placement, CentringUsesTheFullBoundsAndTruncatesTowardZero) {
  struct Case {
    const char* name;
    std::vector<Display> displays;
    int display;
    int top, left;
  };
  const Case cases[] = {
      {"a display at the origin", {{0, 0, 1920, 1080, 25}}, 0, 239, 341},
      {"a display above the main one", {{0, 0, 1920, 1080, 0}, {0, -1080, 1920, 1080, 25}}, 1, -840, 341},
      // -1259.5 truncated toward zero.
      {"a display left of the main one", {{0, 0, 1920, 1080, 0}, {-1281, 0, 1281, 1080, 0}}, 1, 239, -1259},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.displays);
    dialog->SetBounds({5, 5, 1238, 601});
    dialog->DoCenterOnScreen(c.display);
    EXPECT_EQ(dialog->Top(), c.top);
    EXPECT_EQ(dialog->Left(), c.left);
    EXPECT_EQ(dialog->Height(), 601) << "the size stays";
  }
}

// The calls build on each other: each one judges the new position against the display the previous
// one recorded in fLastScreenLeft and fLastScreenWidth, so their order matters.
TEST_F(Placement, AMoveThatStraddlesTwoDisplaysCentresTheWindowOnTheOneItsEdgeEntered) {
  Use({{0, 0, 1440, 900, 0}, {1440, 0, 1920, 1200, 0}});
  SoftProofDialog& d = *dialog;
  d.SetBounds({1500, 100, 1238, 750});
  d.DoFindMyScreen(false);
  EXPECT_EQ(d.fMyScreen, 1);
  EXPECT_EQ(d.Left(), 1500) << "wholly on a display: not centred";
  EXPECT_EQ(d.fLastScreenLeft, 1440);
  EXPECT_EQ(d.fLastScreenWidth, 1920);

  d.SetBounds({1300, 100, 1238, 750});  // dragged left over the edge
  d.DoFindMyScreen(false);
  EXPECT_EQ(d.fMyScreen, 0);
  // Centred on the 1440 x 900 display: (1440 - 1238) / 2 = 101 and (900 - 750) / 2 = 75.
  EXPECT_EQ(d.Bounds(), (fw::Rect{101, 75, 1238, 750}));

  // The right edge is now at 400 + 1238 = 1638, past the first display's end at 1440.
  d.SetBounds({400, 100, 1238, 750});  // dragged right over the edge
  d.DoFindMyScreen(false);
  EXPECT_EQ(d.fMyScreen, 1);
  EXPECT_EQ(d.Bounds(), (fw::Rect{1440 + 341, 225, 1238, 750}));

  // Lying on no display and placed by neither test: it stays where it is.
  d.SetBounds({5000, 100, 1238, 750});
  // Set by hand, so that this step doesn't depend on what the centring before it recorded.
  d.fLastScreenLeft = 1440;
  d.fLastScreenWidth = 1920;
  d.DoFindMyScreen(false);
  EXPECT_EQ(d.fMyScreen, 1);
  EXPECT_EQ(d.Left(), 5000);
}

// A top above the display's top plus its panel is moved to one pixel below that sum, while a top
// equal to it stays. With a panel of 25, 10 becomes 26 and 25 is kept. On the display above, the
// limit is -1080 + 25 = -1055, so -1075 becomes -1054.
TEST_F(Placement, TheFrameTopStaysBelowTheMenuBarAllowance) {
  struct Case {
    const char* name;
    std::vector<Display> displays;
    int display, top, expected;
  };
  const Case cases[] = {
      {"inside the allowance", {{0, 0, 1440, 900, 25}}, 0, 10, 26},
      {"below it", {{0, 0, 1440, 900, 25}}, 0, 100, 100},
      {"on its edge", {{0, 0, 1440, 900, 25}}, 0, 25, 25},
      {"no allowance", {{0, 0, 1440, 900, 0}}, 0, 0, 0},
      {"a display above", {{0, 0, 1920, 1080, 0}, {0, -1080, 1920, 1080, 25}}, 1, -1075, -1054},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.displays);
    dialog->SetBounds({100, c.top, 1238, 750});
    dialog->DoExtraTestFixForMenuBar(c.display);
    EXPECT_EQ(dialog->Top(), c.expected);
    EXPECT_EQ(dialog->Left(), 100);
  }
}

TEST_F(Placement, AHeldDragOntoAnotherDisplayAdoptsItsProfileOnceReleased) {
  world().UseDescription(Description({{0, 0, 1440, 900, 0}, {1440, 0, 1920, 1200, 0}}));
  // Both profiles are assigned before the window is reopened, because the opening already adopts
  // the one of the display it starts on. Assign takes the display's id, counted from 1.
  Assign(1, "sim1.icc", pt::SRGBLikeDisplayProfile("Display One"));
  const std::string wide = pt::WideGamutDisplayProfile();
  Assign(2, "sim2.icc", wide);
  SoftProofDialog::Host host;
  host.workingSpacesFolder = fw::FolderItem(DefsFolder());
  Reopen(host, true);
  SoftProofDialog& d = *dialog;
  // The opening adopted display 1's profile.
  ASSERT_TRUE(d.fDisplayProfile);
  EXPECT_EQ(d.fDisplayProfileAdoptions, 1);
  EXPECT_EQ(d.fDisplayProfile->Name(), "Display One");
  const std::string jpeg = Path("photo.jpg");
  ASSERT_TRUE(image_testing::WriteJpeg(jpeg, image_testing::PatternJpeg(300, 200, image_testing::JpegKind::kYCbCr)));
  d.DoDragAndDrop({fw::FolderItem(jpeg)});
  d.Show();
  RunFor(100);
  // Opening and showing may already have counted moves or adoptions, so the drag is measured from
  // here.
  d.fMovedEvents = 0;
  const int64_t adoptions = d.fDisplayProfileAdoptions;

  Drag(1600, 150);
  EXPECT_EQ(d.fMovedEvents, 1) << "one end of the move, after the release";
  EXPECT_EQ(d.fMyScreen, 1);
  EXPECT_EQ(d.Left(), 1600) << "wholly on the display: not centred";
  EXPECT_EQ(d.fDisplayProfileAdoptions, adoptions + 1);
  // The key puts the name of the display profile in the title, which shows that the adopted one is
  // display 2's.
  fw::testing::PressKey(d, "d");
  EXPECT_EQ(d.Title(), "SoftProof (Test wide-gamut display)");

  // What the canvas shows now: Adobe RGB into display 2's profile.
  RunFor(100);
  SoftProofCanvas& canvas = *d.OurSoftProofCanvas();
  const fw::Picture drawn = canvas.PictureToDraw();
  ASSERT_FALSE(drawn.IsNil());
  // The expected proof is built apart from the window: the same crop resampled to the drawn size,
  // then converted by Little CMS straight from Adobe RGB to the wide profile. The comparison is
  // byte for byte, so the size, intent and flags here have to match the window's own.
  std::vector<uint8_t> expected =
      ::SoftProofCanvas::ResampleCrop(*d.fOriginalImageMBS, d.fSX, d.fSY, d.fSW, d.fSH, drawn.Width(), drawn.Height());
  LcmsProfile in(ReadBytes(WorkingSpaceFile("Adobe RGB (1998)"))), out(wide);
  cmsHTRANSFORM t = cmsCreateTransform(in.h, TYPE_RGB_8, out.h, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
  expected = LcmsApply(t, expected);
  cmsDeleteTransform(t);
  EXPECT_TRUE(drawn.RGB8Pixels() == expected) << "the proof is not rendered for display 2";
  // And what display 2 shows at the canvas's centre.
  const int cx = canvas.Width() / 2, cy = canvas.Height() / 2;
  // The pixel is read in display 2's own coordinates, so its left edge of 1440 is taken off. Its
  // top is 0 and needs no correction.
  const fw::Color onScreen =
      fw::testing::ScreenPixel(2, d.Left() - 1440 + canvas.Left() + cx, d.Top() + canvas.Top() + cy);
  EXPECT_EQ(onScreen, drawn.Pixel(cx, cy));
}

// Two different profiles share the file name Studio.icc in separate folders. The name alone
// decides whether to reload, so after the drag the first profile stays in use even though the
// second file is the one looked up.
TEST_F(Placement, ADisplayWhoseProfileFileHasTheSameNameReloadsNothing) {
  world().UseDescription(Description({{0, 0, 1440, 900, 0}, {1440, 0, 1920, 1200, 0}}));
  ASSERT_TRUE(fw::FolderItem(Path("one")).CreateFolder());
  ASSERT_TRUE(fw::FolderItem(Path("two")).CreateFolder());
  Assign(1, "one/Studio.icc", pt::SRGBLikeDisplayProfile("Studio one"));
  Assign(2, "two/Studio.icc", pt::WideGamutDisplayProfile());
  SoftProofDialog::Host host;
  host.workingSpacesFolder = fw::FolderItem(DefsFolder());
  Reopen(host, true);
  SoftProofDialog& d = *dialog;
  ASSERT_TRUE(d.fDisplayProfile);
  EXPECT_EQ(d.fDisplayProfile->Name(), "Studio one");
  const auto adopted = d.fDisplayProfile;
  const int64_t adoptions = d.fDisplayProfileAdoptions;
  // Cleared by hand, so that a reload during the drag would show as a flag set again.
  d.fTransformNormalDirty = d.fTransformSoftproofDirty = false;
  d.Show();
  RunFor(100);
  Drag(1600, 150);
  EXPECT_EQ(d.fMyScreen, 1);
  EXPECT_EQ(d.fDisplayProfileAdoptions, adoptions) << "the same file name counts as the same profile";
  EXPECT_EQ(d.fDisplayProfile, adopted);
  EXPECT_FALSE(d.fTransformNormalDirty);
  EXPECT_EQ(d.fDisplayProfileFolderItem.Path(), Path("two/Studio.icc")) << "looked up, not adopted";
}

// The crop file as the window writes it, with one field changed.
struct Crop {
  // The defaults describe a valid crop of a 4000 x 3000 image, so each case below can spoil a
  // single thing.
  double version = 1.0, zoom = 2.0, best = 4.0;
  int32_t sw = 600, sh = 450, sx = 100, sy = 50, maxX = 4000, maxY = 3000;
  // Appends the fields one by one in a fixed order, without padding: three doubles and six 32-bit
  // integers, 48 bytes in all. Reordering the fields here would make even the good file
  // unreadable.
  std::string Bytes() const {
    std::string b;
    auto put = [&b](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
    put(&version, 8);
    put(&zoom, 8);
    put(&best, 8);
    for (int32_t v : {sw, sh, sx, sy, maxX, maxY}) put(&v, 4);
    return b;
  }
};

TEST_F(Placement, ACropFileIsTakenOnlyWhenItFitsTheImageShown) {
  const std::string file = SoftProofDialog::PreferencesFolder().Child("imagecrop.dat").Path();
  auto plant = [&](const std::string& bytes) { ASSERT_TRUE(pt::WriteBytes(file, bytes)); };
  // The good file: restored exactly.
  plant(Crop{}.Bytes());
  // This good file also sets the stage for the bad ones: it leaves a zoom of 2 and an origin of
  // 100, 50 in the window, which a rejected file must not leave standing.
  ASSERT_TRUE(dialog->DoSetupInitialScaling(4000, 3000, true));
  EXPECT_EQ(dialog->fSZoomScale, 2.0);
  EXPECT_EQ(dialog->fSImageToCanvasBestFitScale, 4.0);
  EXPECT_EQ((std::vector<int64_t>{dialog->fSW, dialog->fSH, dialog->fSX, dialog->fSY}),
            (std::vector<int64_t>{600, 450, 100, 50}));
  // Reading the file removes it, so a crop is restored once and each case below has to plant its
  // own.
  EXPECT_FALSE(std::filesystem::exists(file));

  struct Case {
    const char* name;
    std::string bytes;
  };
  // Makes a file from the valid crop with one change applied.
  auto with = [](auto change) {
    Crop c;
    change(c);
    return c.Bytes();
  };
  // Several cases sit right at a limit: 47 and 49 bytes around the exact 48, a width of 4001 for
  // 4000 columns, and an origin of 4000 where the last column is 3999. NaN needs its own case
  // because it compares false with every number and slips through a plain range test. The crop
  // recorded for another image would lie within this one, so just its stored size gives it away.
  const Case cases[] = {
      {"47 bytes", Crop{}.Bytes().substr(0, 47)},
      {"49 bytes", Crop{}.Bytes() + "x"},
      {"version 2.0", with([](Crop& c) { c.version = 2.0; })},
      {"NaN zoom", with([](Crop& c) { c.zoom = std::numeric_limits<double>::quiet_NaN(); })},
      {"no best fit", with([](Crop& c) { c.best = 0; })},
      {"no width", with([](Crop& c) { c.sw = 0; })},
      {"wider than the image", with([](Crop& c) { c.sw = 4001; })},
      {"another image's size", with([](Crop& c) { c.maxX = 3000; c.maxY = 2000; })},
      {"origin outside", with([](Crop& c) { c.sx = 4000; })},
      {"origin negative", with([](Crop& c) { c.sy = -1; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plant(c.bytes);
    ASSERT_TRUE(dialog->DoSetupInitialScaling(4000, 3000, true));
    // Zoom 1, origin 0 and the saved width together show that the window went back to its starting
    // view and took nothing from the rejected file.
    EXPECT_EQ(dialog->fSZoomScale, 1.0) << "the best fit";
    EXPECT_EQ(dialog->fSX, 0);
    EXPECT_EQ(dialog->fSW, dialog->fSavedSW);
    EXPECT_FALSE(std::filesystem::exists(file)) << "deleted all the same";
  }
  // A rejected crop file is passed over silently; the user gets no message about it.
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
