// The soft-proof window in a test world of one standard screen, with its
// alerts recorded and failing on any paint begun inside another paint, and
// the profile files the colour tests use: the generated working spaces, and
// display and printer profiles built here.
#pragma once

#include <gtest/gtest.h>
#include <lcms2.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "proofcore_testing/TestProfiles.h"
#include "softproof/HeaderCache.h"
#include "softproof/SoftProofDialog.h"
#include "test_world/world.h"

namespace softproof_testing {

constexpr const char* kStandardScreen = R"({ "displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 },
    "workArea": { "top": 23 }, "edid": { "vendor": "TVR", "product": 1, "serial": 1, "name": "Sim 1" } } ] })";

// The working spaces the build wrote into the data folder.
inline std::string DefsFolder() {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  return std::string(binary ? binary : ".") + "/share/tavrel/Support/Resources/Defs";
}
inline std::string WorkingSpaceFile(const std::string& name) { return DefsFolder() + "/" + name + ".icc"; }

inline std::string ReadBytes(const std::string& path) { return test_world::ReadText(path); }

class SoftProofWorldTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = kStandardScreen, .drivenClock = true, .runningApp = true};
  }
  void SetUp() override {
    WorldTest::SetUp();
    // No answer about a file of another test's world is kept.
    softproof::ForgetHeadersForTesting();
    dialog = fw::NewWindow<SoftProofDialog>();
    fw::testing::ProcessEvents();
    dialog->fHost.alert = [this](const std::string& m) { alerts.push_back(m); };
    // A display profile, as the window has one from its screen: the canvas
    // paints every image it shows through it.
    dialog->fDisplayProfile = proofcore::Profile::FromFile(WorkingSpaceFile("sRGB IEC61966-2.1"));
  }
  void TearDown() override {
    if (dialog) dialog->Close();
    dialog.reset();
    fw::testing::ProcessEvents();
    // No paint of the window begins another paint inside it.
    EXPECT_EQ(paintWarnings.Take(), std::vector<std::string>{});
    if (!pictures_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(pictures_, ignored);
    }
    WorldTest::TearDown();
  }
  // A new window made with these services (its opening fills the pop-ups
  // from them), its alerts recorded and, unless it keeps the one its
  // display has, the display profile given.
  void Reopen(SoftProofDialog::Host host, bool keepDisplayProfile = false) {
    if (dialog) dialog->Close();
    host.alert = [this](const std::string& m) { alerts.push_back(m); };
    dialog = fw::NewWindow<SoftProofDialog>(std::move(host));
    fw::testing::ProcessEvents();
    if (!keepDisplayProfile)
      dialog->fDisplayProfile = proofcore::Profile::FromFile(WorkingSpaceFile("sRGB IEC61966-2.1"));
  }
  std::string Path(const std::string& name) const { return (pictures_.empty() ? world_->Folder() : pictures_) + "/" + name; }
  // From here Path() names a short folder of the test's own, in the worlds'
  // runtime root where the suite names one (else the world's folder): a
  // test of what fits on a line of the window, which shows whole paths,
  // does not then depend on how long the temporary folder's path is.
  void UseShortPicturesFolder() {
    const char* root = std::getenv("TAVREL_TEST_RUNTIME_ROOT");
    if (!root || !*root) return;
    ::mkdir(root, 0700);
    std::string made = std::string(root) + "/pictures-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr) << made;
    pictures_ = made;
  }
  // Writes the bytes under the world's folder and returns the path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    EXPECT_TRUE(proofcore_testing::WriteBytes(path, bytes)) << path;
    return path;
  }

  fw::testing::PaintWarnings paintWarnings;
  std::shared_ptr<SoftProofDialog> dialog;
  std::vector<std::string> alerts;

 private:
  std::string pictures_;
};

// Little CMS directly: the pixels through a transform made from the bytes.
inline std::vector<uint8_t> LcmsApply(cmsHTRANSFORM t, std::vector<uint8_t> pixels) {
  cmsDoTransform(t, pixels.data(), pixels.data(), static_cast<cmsUInt32Number>(pixels.size() / 3));
  return pixels;
}

struct LcmsProfile {
  cmsHPROFILE h;
  explicit LcmsProfile(const std::string& bytes)
      : h(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))) {}
  ~LcmsProfile() { cmsCloseProfile(h); }
  LcmsProfile(const LcmsProfile&) = delete;
};

}  // namespace softproof_testing
