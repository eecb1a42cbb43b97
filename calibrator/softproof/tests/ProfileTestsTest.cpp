// Whether a display profile can be proofed and tuned: a table over profiles
// built here, and end to end over a profile a calibration wrote and
// assigned on a virtual display.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/icc.h"
#include "engine_env.h"
#include "globals/Globals.h"
#include "softproof/ProfileTests.h"

namespace {

using colorsync::MakeSignature;

std::vector<uint8_t> TextTag(const std::string& text) {
  // Sized once and filled in place: growing a vector by a range here makes
  // GCC 12's optimiser warn about a copy it never makes.
  std::vector<uint8_t> t(8 + text.size() + 1, 0);
  const char kType[] = "text";
  std::copy(kType, kType + 4, t.begin());
  std::copy(text.begin(), text.end(), t.begin() + 8);
  return t;
}

std::vector<uint8_t> MlucTag(const std::string& ascii) {
  std::vector<uint8_t> t = {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S'};
  const uint32_t length = static_cast<uint32_t>(ascii.size() * 2), offset = 28;
  for (uint32_t v : {length, offset})
    for (int s = 24; s >= 0; s -= 8) t.push_back(static_cast<uint8_t>(v >> s));
  for (char c : ascii) {
    t.push_back(0);
    t.push_back(static_cast<uint8_t>(c));
  }
  return t;
}

struct Case {
  const char* name;
  colorsync::Signature deviceClass;
  bool vcgt, marker;
  std::vector<uint8_t> copyright;  // empty: no tag
  bool proofable, tuneable;
};

std::string Write(const std::string& path, const Case& c) {
  colorsync::Profile p;
  colorsync::Header h;
  h.profileVersion = 0x04200000;
  h.profileClass = c.deviceClass;
  h.dataColorSpace = MakeSignature("RGB ");
  h.connectionSpace = MakeSignature("XYZ ");
  h.fileSignature = colorsync::kFileSignature;
  p.SetHeader(h);
  if (!c.copyright.empty()) p.SetTag(MakeSignature("cprt"), c.copyright);
  if (c.vcgt) {
    // A formula table: three channels of gamma, min and max.
    std::vector<uint8_t> v = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 1};
    for (int ch = 0; ch < 3; ++ch) v.insert(v.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    p.SetTag(colorsync::kVideoCardGammaTag, v);
  }
  if (c.marker) p.SetTag(MakeSignature("QRPt"), {'Q', 'R', 'P', 't', 0, 0, 0, 0, 1, 2, 3, 4});
  EXPECT_EQ(p.WriteFile(path), colorsync::Status::kOk);
  return path;
}

TEST(ProfileTests, ProofableNeedsADisplayClassAndAGammaTableTuneableTheMakersMarks) {
  const std::vector<Case> cases = {
      {"ours", MakeSignature("mntr"), true, true, TextTag("Copyright Morvaleen Inc."), true, true},
      {"ours, capitals", MakeSignature("mntr"), true, true, TextTag("(c) MORVALEEN Inc."), true, true},
      {"ours, mluc", MakeSignature("mntr"), true, true, MlucTag("morvaleen 2026"), true, true},
      {"another maker", MakeSignature("mntr"), true, true, TextTag("Copyright Other Corp."), true, false},
      {"no copyright", MakeSignature("mntr"), true, true, {}, true, false},
      {"no marker", MakeSignature("mntr"), true, false, TextTag("Morvaleen"), true, false},
      {"no vcgt", MakeSignature("mntr"), false, true, TextTag("Morvaleen"), false, false},
      {"printer", MakeSignature("prtr"), true, true, TextTag("Morvaleen"), false, false},
      // A copyright is read no further than a shown name: the maker's name
      // at its start counts, one past a million characters is never reached.
      {"ours, a million characters after", MakeSignature("mntr"), true, true,
       MlucTag("Copyright Morvaleen " + std::string(1 << 20, 'C')), true, true},
      {"a million characters, then ours", MakeSignature("mntr"), true, true,
       TextTag(std::string(1 << 20, 'C') + " Morvaleen"), true, false},
  };
  for (const Case& c : cases) {
    const std::string path = Write(testing::TempDir() + "/profile_" + std::to_string(getpid()) + ".icc", c);
    EXPECT_EQ(softproof::IsTavrelProofableProfileFile(path), c.proofable) << c.name;
    EXPECT_EQ(softproof::IsTavrelTuneableProfileFile(path), c.tuneable) << c.name;
    std::remove(path.c_str());
  }
  const std::string junk = testing::TempDir() + "/junk_" + std::to_string(getpid()) + ".icc";
  std::ofstream(junk) << "not a profile at all, but long enough to look like one's header........";
  EXPECT_FALSE(softproof::IsTavrelProofableProfileFile(junk));
  EXPECT_FALSE(softproof::IsTavrelTuneableProfileFile(junk));
  std::remove(junk.c_str());
  EXPECT_FALSE(softproof::IsTavrelProofableProfileFile(""));
  EXPECT_FALSE(softproof::IsTavrelTuneableProfile(plugins::Lumtra()));
}

class ProfileTestsOnADisplay : public engine_test::EngineTest {};

TEST_F(ProfileTestsOnADisplay, ACalibratedDisplayIsBothUntilItsProfileLosesItsGammaTable) {
  App& app = *app_;
  const plugins::Lumtra& display = Globals::gGamma;
  // With no profile yet the library says so in its own error window.
  ExpectErrorWindow();
  EXPECT_FALSE(app.IsTavrelProofableProfile(display)) << "no profile yet";
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("current display profile"), std::string::npos) << errors[0];
  ASSERT_EQ(RunList(engine_test::kGreyList), 1);
  ASSERT_EQ(Save("Proof Test"), 0);
  const std::string path = AssignedProfile();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(app.IsTavrelProofableProfile(display));
  EXPECT_TRUE(app.IsTavrelTuneableProfile(display));

  colorsync::Profile p;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk);
  ASSERT_TRUE(p.RemoveTag(colorsync::kVideoCardGammaTag));
  ASSERT_EQ(p.WriteFile(path), colorsync::Status::kOk);
  EXPECT_FALSE(app.IsTavrelProofableProfile(display));
  EXPECT_FALSE(app.IsTavrelTuneableProfile(display));

  // Another maker's display profile in its place.
  Write(path, {"foreign", MakeSignature("mntr"), true, false, TextTag("Copyright Other Corp."), true, false});
  EXPECT_TRUE(app.IsTavrelProofableProfile(display));
  EXPECT_FALSE(app.IsTavrelTuneableProfile(display));

  std::remove(path.c_str());
  EXPECT_FALSE(app.IsTavrelProofableProfile(display)) << "a deleted file is neither, without a message";
  EXPECT_FALSE(app.IsTavrelTuneableProfile(display));
}

}  // namespace
