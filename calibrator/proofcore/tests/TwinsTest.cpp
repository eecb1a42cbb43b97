// The two before-and-after panes, the classic wizard's proofer pane and the
// newer interface's proofing panel, driven through the canvas's side of the
// core (clicks, drops, the pictures it paints) over one table of cases on
// a virtual display with a profile: moving through the sample matrix, the
// display transform rebuilt when the display's profile file changes, and
// the conversion of embedded profiles into the working space. Both must
// paint the same pixels at every step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "image_testing/jpeg_writer.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore_testing/TestProfiles.h"
#include "proofer/WizardProofer.h"
#include "proofviews/OmbrixProofContainer.h"
#include "softproof/ProofImageDecode.h"
#include "test_world/world.h"

namespace {

std::string Data() {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/share/tavrel";
}

class ClassicPane : public WizardProofer {
 public:
  plugins::Lumtra PageGamma() const override { return Globals::gGamma; }
};

class NewerPanel : public TavrelUI::OmbrixProofContainer {
 protected:
  Decoded DecodeImage(const fw::FolderItem& file, PictureMBS& target) override {
    softproof::JPEGImporterMBS jpeg;
    softproof::PNGReaderMBS png;
    const softproof::DecodedProofImage d =
        softproof::DecodeProofImage(file, target, fEmbeddedProfile, jpeg, png, softproof::ImportHost{});
    return {d.kind, d.read, d.width, d.height};
  }
};

std::vector<uint8_t> Pixels(const std::shared_ptr<image::LargePicture>& p) {
  std::vector<uint8_t> out;
  if (!p) return out;
  for (int64_t y = 0; y < p->Height(); ++y) {
    const std::string row = p->RowInFormat(y, image::kFormatRGB);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

class Twins : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .plugins = true, .tracker = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    classicPane = std::make_unique<ClassicPane>();
    newerPanel = std::make_unique<NewerPanel>();
    ASSERT_FALSE(Globals::gGamma.IsNil());
    ASSERT_EQ(plugins::SaveProfileToDisk(Globals::gGamma, "Twins", "", 1, true), 0);
    CMSSupport::GetProfilePath(Globals::gGamma, profilePath);
    ASSERT_TRUE(proofcore_testing::WriteBytes(profilePath, proofcore_testing::WideGamutDisplayProfile()));
    for (ProoferHost* host : {&classicPane->fHost, &newerPanel->fHost}) {
      host->beep = [] {};
      host->proofFolder = fw::FolderItem(Data() + "/Data/Proof");
      host->workingSpacesFolder = fw::FolderItem(Data() + "/Support/Resources/Defs");
    }
    ASSERT_TRUE(classicPane->DoInitWorkingSpaces());
    ASSERT_TRUE(newerPanel->DoInitWorkingSpaces());
    ASSERT_TRUE(classicPane->DoBuildMatrixArray());
    ASSERT_TRUE(newerPanel->DoBuildMatrixArray());
    newerPanel->fTransformNormalDirty = true;
    classicPane->DoSetProofImage(Globals::gGamma);
    newerPanel->SetGammaObject(Globals::gGamma);
  }
  // Both panes paint the same before and after pictures now.
  void ExpectSamePictures(const std::string& step) {
    SCOPED_TRACE(step);
    const proofcore::ProofCanvasOwner& a = *classicPane;
    const proofcore::ProofCanvasOwner& b = *newerPanel;
    ASSERT_TRUE(a.PictureToDraw(false));
    ASSERT_TRUE(a.PictureToDraw(true));
    EXPECT_EQ(Pixels(a.PictureToDraw(false)), Pixels(b.PictureToDraw(false)));
    EXPECT_EQ(Pixels(a.PictureToDraw(true)), Pixels(b.PictureToDraw(true)));
    EXPECT_EQ(a.ImageWidth(), b.ImageWidth());
    EXPECT_EQ(a.ImageHeight(), b.ImageHeight());
  }
  std::string Jpeg(const std::string& name, const std::string& profile) {
    image_testing::JpegFile file = image_testing::PatternJpeg(24, 16, image_testing::JpegKind::kYCbCr);
    if (!profile.empty()) file.app2 = image_testing::IccChunks(profile, static_cast<int>(profile.size() / 60000 + 1));
    const std::string path = world().Folder() + "/" + name;
    EXPECT_TRUE(image_testing::WriteJpeg(path, file));
    return path;
  }

  void TearDown() override {
    classicPane.reset();
    newerPanel.reset();
    WorldTest::TearDown();
  }

  std::unique_ptr<ClassicPane> classicPane;
  std::unique_ptr<NewerPanel> newerPanel;
  std::string profilePath;
};

TEST_F(Twins, TheSameStepsPaintTheSamePixels) {
  ExpectSamePictures("the overview");
  // Through the matrix: a quadrant, one of its images, back to the overview.
  for (const int64_t quadrant : {3, 2, 1, 4, 4}) {
    classicPane->ClickInQuadrant(nullptr, quadrant);
    newerPanel->ClickInQuadrant(nullptr, quadrant);
    EXPECT_EQ(classicPane->fImageIndex, newerPanel->fImageIndex);
    ExpectSamePictures("after a click in " + std::to_string(quadrant));
  }
  EXPECT_EQ(newerPanel->fImageIndex, 20);
  // Back to the overview: the black-and-white chart of index 20 looks the
  // same through any display profile with the same grey, the overview's
  // colours do not.
  classicPane->ClickInQuadrant(nullptr, 1);
  newerPanel->ClickInQuadrant(nullptr, 1);
  EXPECT_EQ(newerPanel->fImageIndex, 0);
  ExpectSamePictures("back at the overview");

  // The display's profile replaced: both build the display transform anew.
  const std::vector<uint8_t> before = Pixels(newerPanel->PictureToDraw(true));
  ASSERT_TRUE(proofcore_testing::WriteBytes(profilePath, proofcore_testing::SRGBLikeDisplayProfile()));
  classicPane->DoSetProofImage(Globals::gGamma);
  newerPanel->DoSetProofImage(Globals::gGamma);
  EXPECT_NE(Pixels(newerPanel->PictureToDraw(true)), before);
  ExpectSamePictures("the profile replaced");

  // The user's images: only an RGB profile of another name converts.
  const std::string adobe = test_world::ReadText(Data() + "/Support/Resources/Defs/Adobe RGB (1998).icc");
  struct Case {
    const char* name;
    std::string profile;
  } cases[] = {{"plain.jpg", ""},
               {"srgb.jpg", test_world::ReadText(Data() + "/Support/Resources/Defs/sRGB IEC61966-2.1.icc")},
               {"adobe.jpg", adobe},
               {"cmyk.jpg", proofcore_testing::CmykPrinterProfile()}};
  classicPane->fWhichImage = 1;
  newerPanel->fWhichImage = 1;
  for (const Case& c : cases) {
    const fw::FolderItem file(Jpeg(c.name, c.profile));
    classicPane->OpenDroppedImage(file);
    newerPanel->OpenDroppedImage(file);
    EXPECT_EQ(classicPane->fTransformConversion != nullptr, newerPanel->fTransformConversion != nullptr) << c.name;
    EXPECT_EQ(newerPanel->fTransformConversion != nullptr, std::string(c.name) == "srgb.jpg") << c.name;
    ExpectSamePictures(c.name);
  }
}

}  // namespace
