// The tuning values tag 'MV01': its layout, its values read back in any
// locale, the reader's defaults and refusals, and the whole tuning flow on a
// profile the calibration library saved (with 'QRPt', 'vcgt' and 'MV00').
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "colorsync/device_profiles.h"
#include "devicesupport/DeviceSupport.h"
#include "fw/exceptions.h"
#include "fw/locale_testing.h"
#include "fw/xml.h"
#include "icc/ICCSupport.h"
#include "icc/ICCSupportMac.h"
#include "icc_env.h"
#include "tune/TavrelTune.h"

namespace {

using icc_test::Sig;

// Slider positions in the order the tag stores them: Bright, Gamma, Red, Green. Blue has no slider
// of its own, only an adjustment.
const std::vector<int64_t> kNeutralSliders = {100, 50, 50, 50};
// The matching adjustments: brightness, gamma, red, green, blue. Gamma is a change, so its neutral
// value is 0, while the other four are factors whose neutral value is 1.
const std::vector<double> kNeutralAdjustments = {1, 0, 1, 1, 1};

// Reads the file afresh, so a test sees what is on disk. A failed read marks the test as failed
// but does not stop it, and the profile is still returned.
colorsync::Profile ProfileOf(const std::string& path) {
  colorsync::Profile p;
  EXPECT_EQ(colorsync::Profile::ReadFile(path, &p), colorsync::Status::kOk);
  return p;
}

// One display with the id 1 and, at the start, no profile assigned. A test either installs a
// profile through Current or has the calibration library save one and sets path_ itself.
class TuneValues : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = world_.Display(1);
    ASSERT_FALSE(display_.IsNil());
  }
  // Runs even when an ASSERT ended the test early, so the German locale of one test cannot change
  // how a later one reads and prints numbers.
  void TearDown() override { fw::testing::RestoreLocale(); }

  // A profile of display 1 holding these tags, assigned to it.
  std::string Current(const std::map<std::string, std::vector<uint8_t>>& tags) {
    path_ = icc_test::Install(icc_test::DisplayProfile(tags), 1, "Tuned.icc");
    return path_;
  }
  // The raw tag bytes from the file at path_, which must be set first. A missing tag gives an
  // empty vector.
  std::vector<uint8_t> MV01() const {
    const colorsync::Profile p = ProfileOf(path_);
    return p.HasTag(Sig("MV01")) ? *p.Tag(Sig("MV01")) : std::vector<uint8_t>();
  }

  // Declared before display_, so it is destroyed after it and the display object never outlives
  // its world.
  icc_test::World world_{{{1, 256, ""}}};
  plugins::Lumtra display_;
  std::string path_;
};

TEST_F(TuneValues, NeutralTagLayout) {
  Current({});
  TavrelTune tune;
  EXPECT_EQ(tune.TuneValuesSave(display_, kNeutralSliders, kNeutralAdjustments), 0);
  const std::vector<uint8_t> tag = MV01();
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TavrelTune><Bright>100</Bright><Gamma>50</Gamma><Red>50</Red>"
      "<Green>50</Green><BrightnessAdjust>1</BrightnessAdjust><GammaAdjust>0</GammaAdjust><RedAdjust>1</RedAdjust>"
      "<GreenAdjust>1</GreenAdjust><BlueAdjust>1</BlueAdjust></TavrelTune>";
  // The 9 extra bytes are the 8 in front of the text, 'text' and four zeros, and the one zero that
  // ends it.
  ASSERT_EQ(tag.size(), text.size() + 9);
  // The length 8 has to be given: a string made from the literal alone would stop at the first
  // zero and hold only "text".
  EXPECT_EQ(std::string(tag.begin(), tag.begin() + 8), std::string("text\0\0\0\0", 8));
  EXPECT_EQ(std::string(tag.begin() + 8, tag.end() - 1), text);
  EXPECT_EQ(tag.back(), 0);
  EXPECT_TRUE(TavrelTune::Active(display_));
  EXPECT_EQ(TavrelTune::GetXML(display_), text);
  // Four sliders and five adjustments make nine elements under the root.
  EXPECT_EQ(fw::XmlDocument::Parse(TavrelTune::GetXML(display_)).DocumentElement().ChildCount(), 9u);
}

TEST_F(TuneValues, ValuesReadBackExactlyInADecimalCommaLocale) {
  Current({});
  // An ASSERT, because without a locale that writes decimal commas the rest would pass without
  // proving anything.
  ASSERT_TRUE(fw::testing::UseGermanLocale(world_.folder()));
  TavrelTune tune;
  // One slider and one adjustment more than the tag holds. Longer arrays are accepted, and the
  // surplus 9 and 7 must not be stored.
  const std::vector<int64_t> sliders = {80, 37, 62, 45, 9};
  const std::vector<double> adjustments = {0.8, -0.05, 0.95, 1, 0.9, 7};
  EXPECT_EQ(tune.TuneValuesSave(display_, sliders, adjustments), 0);
  EXPECT_NE(TavrelTune::GetXML(display_).find("<GammaAdjust>-0.05</GammaAdjust>"), std::string::npos);
  // Start values that differ from the saved ones. After loading, the fifth slider is still 5 and
  // the sixth adjustment still 9, so the reader leaves entries past the fourth and fifth alone.
  std::vector<int64_t> s = {1, 2, 3, 4, 5};
  std::vector<double> a = {9, 9, 9, 9, 9, 9};
  tune.TuneValuesLoad(display_, s, a);
  EXPECT_EQ(s, (std::vector<int64_t>{80, 37, 62, 45, 5}));
  // Compared exactly, not nearly: the decimal text must give back the very same doubles, for
  // example -0.05.
  EXPECT_EQ(a, (std::vector<double>{0.8, -0.05, 0.95, 1, 0.9, 9}));
}

TEST_F(TuneValues, ReaderDefaultsAndNumbers) {
  // A missing element gives the neutral value, and so does the empty BrightnessAdjust, which reads
  // as 1. Text that is no number gives 0, as "abc" does for Red. Slider fractions are cut off, so
  // 99.7 becomes 99 and -0.5 becomes 0. Elements are found at any depth under any root name, and
  // of two Reds the later one, 20, counts. Sliders beyond 64 bits stop at the limits of the type.
  const struct {
    const char* what;
    std::string xml;
    std::vector<int64_t> sliders;
    std::vector<double> adjustments;
  } cases[] = {
      {"no Gamma, no GammaAdjust, no RedAdjust",
       "<TavrelTune><Bright>80</Bright><Red>1</Red><Green>2</Green><BrightnessAdjust>0.5</BrightnessAdjust>"
       "<GreenAdjust>0.25</GreenAdjust><BlueAdjust>0.75</BlueAdjust></TavrelTune>",
       {80, 50, 1, 2}, {0.5, 0, 1, 0.25, 0.75}},
      {"no Bright; 99.7, abc and an empty element",
       "<TavrelTune><Gamma>99.7</Gamma><Red>abc</Red><Green>-0.5</Green><BrightnessAdjust/></TavrelTune>",
       {100, 99, 0, 0}, {1, 0, 1, 1, 1}},
      {"another root, deeper, spaced, two Red",
       "<Other>\n <a><Red>10</Red></a>\n <b><c><Red>20</Red></c></b>\n <GammaAdjust>1e-3</GammaAdjust>\n</Other>",
       {100, 50, 20, 50}, {1, 0.001, 1, 1, 1}},
      {"numbers beyond 64 bits", "<x><Bright>1e30</Bright><Gamma>-1e30</Gamma></x>",
       {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), 50, 50}, {1, 0, 1, 1, 1}},
  };
  TavrelTune tune;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Current({{"MV01", ICCSupport::MakeTextTypeTag(c.xml)}});
    // No case expects -7, so an entry the reader failed to fill, defaults included, would show up.
    std::vector<int64_t> s(4, -7);
    std::vector<double> a(5, -7);
    tune.TuneValuesLoad(display_, s, a);
    EXPECT_EQ(s, c.sliders);
    EXPECT_EQ(a, c.adjustments);
  }
}

TEST_F(TuneValues, UnreadableTagsLeaveTheValues) {
  // Active asks only whether the tag is there, so it is true even for a tag whose text cannot be
  // read. An entity counts as unreadable although the document is otherwise well formed.
  const struct {
    const char* what;
    std::map<std::string, std::vector<uint8_t>> tags;
    bool active;
  } cases[] = {
      {"no tag", {}, false},
      {"not XML", {{"MV01", ICCSupport::MakeTextTypeTag("<TavrelTune><Bright>1</Bright>")}}, true},
      {"an entity",
       {{"MV01", ICCSupport::MakeTextTypeTag("<!DOCTYPE t [<!ENTITY e \"1\">]><t><Bright>&e;</Bright></t>")}},
       true},
      {"empty text", {{"MV01", ICCSupport::MakeTextTypeTag("")}}, true},
      {"seven bytes", {{"MV01", {'t', 'e', 'x', 't', 0, 0, 0}}}, true},
  };
  TavrelTune tune;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Current(c.tags);
    // Zeros differ from the defaults of Bright, 100, and of the factors, 1. A reader that filled
    // in defaults here instead of leaving the values alone would be caught.
    std::vector<int64_t> s(4, 0);
    std::vector<double> a(5, 0);
    tune.TuneValuesLoad(display_, s, a);
    EXPECT_EQ(s, std::vector<int64_t>(4, 0));
    EXPECT_EQ(a, std::vector<double>(5, 0));
    EXPECT_EQ(TavrelTune::Active(display_), c.active);
  }
  // The profile of the last row is still current: its seven bytes are one short of the 8 that come
  // before the text, which gives an empty string.
  EXPECT_EQ(TavrelTune::GetXML(display_), "");
}

TEST_F(TuneValues, ShortArraysAreRefusedBeforeAnythingIsWritten) {
  Current({});
  // The whole file is kept, so the comparison at the end also notices a write outside MV01.
  const std::vector<uint8_t> before = icc_test::ReadFile(path_);
  TavrelTune tune;
  // Three sliders where four are needed, then four adjustments where five are needed: each array
  // is checked, even when the other one is long enough.
  EXPECT_THROW(tune.TuneValuesSave(display_, {1, 2, 3}, kNeutralAdjustments), fw::OutOfBoundsException);
  EXPECT_THROW(tune.TuneValuesSave(display_, kNeutralSliders, {1, 2, 3, 4}), fw::OutOfBoundsException);
  std::vector<int64_t> s(3, 0);
  std::vector<double> a(5, 0);
  EXPECT_THROW(tune.TuneValuesLoad(display_, s, a), fw::OutOfBoundsException);
  EXPECT_EQ(icc_test::ReadFile(path_), before);
}

TEST_F(TuneValues, FailuresAreStatuses) {
  // Current is not called here, so the display has no profile. Saving and removing answer with a
  // nonzero status and do not throw.
  TavrelTune tune;
  EXPECT_NE(tune.TuneValuesSave(display_, kNeutralSliders, kNeutralAdjustments), 0) << "no profile";
  EXPECT_NE(TavrelTune::Remove(display_), 0);
  EXPECT_FALSE(TavrelTune::Active(display_));
}

// The flow of the tune screen on a profile the calibration library saved.
TEST_F(TuneValues, TuneSaveLoadAndReset) {
  ASSERT_EQ(plugins::SaveProfileToDisk(display_, "Calibrated", "", 1, true), 0);
  path_ = world_.profileFolder() + "/Calibrated.icc";
  const colorsync::Profile saved = ProfileOf(path_);
  ASSERT_TRUE(saved.HasTag(Sig("QRPt")));
  ASSERT_TRUE(saved.HasTag(Sig("MV00")));
  const std::vector<uint8_t> calibrated = *saved.Tag(Sig("vcgt"));
  // A fresh calibration stores its table twice. The tuning rewrites vcgt only, and MV00 stays as
  // the copy a reset restores from.
  ASSERT_EQ(*saved.Tag(Sig("MV00")), calibrated);

  // Opening the tune tab.
  TavrelTune tune;
  tune.InitFromProfile(display_);
  std::vector<int64_t> sliders = kNeutralSliders;
  std::vector<double> adjustments = kNeutralAdjustments;
  // The profile has no MV01 yet, so the neutral values passed in must come back unchanged.
  tune.TuneValuesLoad(display_, sliders, adjustments);
  EXPECT_EQ(adjustments, kNeutralAdjustments);
  EXPECT_FALSE(TavrelTune::Active(display_));

  // Moving the sliders loads the tuned table live.
  sliders = {80, 50, 40, 50};
  adjustments = {0.8, 0, 1, 1, 0.9};
  tune.AdjustLUT(display_, adjustments);
  // The last red entry is 255 × 0.8 brightness × 1 red = 204. For blue it is 255 × 0.8 × 0.9 =
  // 183.6, rounded to 184.
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 0).back(), 204 / 255.0f);
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 2).back(), 184 / 255.0f);

  // Save: the display's table goes into the vcgt, the values into MV01.
  EXPECT_EQ(tune.UpdateMonitorProfileVCGT(display_), 0);
  EXPECT_EQ(tune.TuneValuesSave(display_, sliders, adjustments), 0);
  colorsync::Profile tuned = ProfileOf(path_);
  const std::vector<uint8_t>& vcgt = *tuned.Tag(Sig("vcgt"));
  // 18 bytes of header and three channels of 256 one-byte entries: 18 + 768 = 786.
  ASSERT_EQ(vcgt.size(), 786u);
  // Channels lie one after the other, so red ends at byte 18 + 255 = 273 and blue at 18 + 512 +
  // 255 = 785, the last byte of the tag.
  EXPECT_EQ(vcgt[18 + 255], 204);
  EXPECT_EQ(vcgt[18 + 512 + 255], 184);
  EXPECT_EQ(*tuned.Tag(Sig("MV00")), calibrated);
  EXPECT_TRUE(TavrelTune::Active(display_));
  // Saving must leave no temporary file behind in the profile folder.
  EXPECT_EQ(icc_test::FileNames(world_.profileFolder()), std::vector<std::string>{"Calibrated.icc"});

  // Opening again finds the stored values.
  TavrelTune again;
  std::vector<int64_t> s = kNeutralSliders;
  std::vector<double> a = kNeutralAdjustments;
  again.TuneValuesLoad(display_, s, a);
  EXPECT_EQ(s, sliders);
  EXPECT_EQ(a, adjustments);

  // Reset: neutral table, then the calibration's vcgt back and MV01 gone.
  again.InitFromProfile(display_);
  again.AdjustLUT(display_, kNeutralAdjustments);
  EXPECT_EQ(TavrelTune::Remove(display_), 0);
  EXPECT_FALSE(TavrelTune::Active(display_));
  EXPECT_EQ(TavrelTune::GetXML(display_), "");
  const colorsync::Profile reset = ProfileOf(path_);
  EXPECT_EQ(*reset.Tag(Sig("vcgt")), calibrated);
  EXPECT_EQ(*reset.Tag(Sig("MV00")), calibrated);
  EXPECT_FALSE(reset.HasTag(Sig("MV01")));
  // Red ends at full value again and not at 204 / 255, although the file still held the tuned vcgt
  // when the object was initialised.
  EXPECT_FLOAT_EQ(icc_test::Loaded(1, 0).back(), 1.0f);
  EXPECT_TRUE(world_.Messages().empty());
  EXPECT_TRUE(world_.LibraryReports().empty());
}

// Saving a tuning is one write-back of both tags, its table made from the
// base curves; a failed write-back leaves the file as it was.
TEST_F(TuneValues, SaveTuningWritesTableAndValuesTogether) {
  ASSERT_EQ(plugins::SaveProfileToDisk(display_, "Calibrated", "", 1, true), 0);
  path_ = world_.profileFolder() + "/Calibrated.icc";
  // Copied, not referenced: the temporary profile that owns the tag is gone after this statement.
  const std::vector<uint8_t> calibrated = *ProfileOf(path_).Tag(Sig("vcgt"));
  TavrelTune tune;
  tune.InitFromProfile(display_);
  const std::vector<int64_t> sliders = {80, 50, 40, 50};
  const std::vector<double> adjustments = {0.8, 0, 1, 1, 0.9};

  // The display shows something else: the saved table is the vector's.
  tune.AdjustLUT(display_, kNeutralAdjustments);
  int writeBacks = 0;
  // The hook runs before a file is replaced, so the count shows whether table and values went out
  // in one write or two.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] { ++writeBacks; });
  EXPECT_EQ(tune.SaveTuning(display_, sliders, adjustments), 0);
  EXPECT_EQ(writeBacks, 1);
  // Kept in a variable because the vcgt reference below points into it.
  const colorsync::Profile tuned = ProfileOf(path_);
  const std::vector<uint8_t>& vcgt = *tuned.Tag(Sig("vcgt"));
  ASSERT_EQ(vcgt.size(), 786u);
  EXPECT_EQ(vcgt[18 + 255], 204);
  EXPECT_EQ(vcgt[18 + 512 + 255], 184);
  EXPECT_EQ(*tuned.Tag(Sig("MV00")), calibrated);
  std::vector<int64_t> s = kNeutralSliders;
  std::vector<double> a = kNeutralAdjustments;
  tune.TuneValuesLoad(display_, s, a);
  EXPECT_EQ(s, sliders);
  EXPECT_EQ(a, adjustments);

  // The base itself: the calibration entry for entry, saved as it is too.
  tune.LoadBase(display_);
  // The display gives floats from 0 to 1 and the tag holds bytes, so each entry is scaled by 255
  // and rounded. Entry 10 of blue, for example, is compared with byte 18 + 512 + 10 = 540.
  for (int c = 0; c < 3; ++c) {
    const std::vector<float> loaded = icc_test::Loaded(1, c);
    ASSERT_EQ(loaded.size(), 256u);
    for (size_t i = 0; i < 256; ++i) ASSERT_EQ(std::lround(loaded[i] * 255), calibrated[18 + 256 * c + i]) << i;
  }
  // Neutral values applied to the base must reproduce the calibration byte for byte, even though
  // the file holds a tuned table at this point.
  EXPECT_EQ(tune.SaveTuning(display_, kNeutralSliders, kNeutralAdjustments), 0);
  EXPECT_EQ(*ProfileOf(path_).Tag(Sig("vcgt")), calibrated);

  const std::vector<uint8_t> before = icc_test::ReadFile(path_);
  const std::string temp2 = world_.profileFolder() + "/Calibrated_temp2.icc";
  // Makes the write-back fail at its last step: just before the replacement, the temporary file
  // gives way to a folder of the same name.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  EXPECT_NE(tune.SaveTuning(display_, kNeutralSliders, kNeutralAdjustments), 0);
  // The hook refers to local variables of this test, so it must not stay set once they are gone.
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  std::filesystem::remove_all(temp2);
  EXPECT_EQ(icc_test::ReadFile(path_), before);
}

// A reset puts the calibration's table back and deletes the tuning in one
// write-back; a failed write-back leaves the tuned profile whole.
TEST_F(TuneValues, ResetWritesTableAndTagTogether) {
  ASSERT_EQ(plugins::SaveProfileToDisk(display_, "Calibrated", "", 1, true), 0);
  path_ = world_.profileFolder() + "/Calibrated.icc";
  const std::vector<uint8_t> calibrated = *ProfileOf(path_).Tag(Sig("vcgt"));
  TavrelTune tune;
  tune.InitFromProfile(display_);
  ASSERT_EQ(tune.SaveTuning(display_, {80, 50, 40, 50}, {0.8, 0, 1, 1, 0.9}), 0);
  ASSERT_TRUE(TavrelTune::Active(display_));
  // Taken after the tuning was saved: this is the state a failed reset has to leave, byte for
  // byte.
  const std::vector<uint8_t> tuned = icc_test::ReadFile(path_);

  // The write-back fails: the profile keeps its tuned table and its tuning.
  const std::string temp2 = world_.profileFolder() + "/Calibrated_temp2.icc";
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  // An EXPECT, so that a wrong status does not skip the lines that clear the hook and delete the
  // folder.
  EXPECT_NE(TavrelTune::Remove(display_), 0);
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  std::filesystem::remove_all(temp2);
  EXPECT_EQ(icc_test::ReadFile(path_), tuned);
  EXPECT_TRUE(TavrelTune::Active(display_));

  int writeBacks = 0;
  ICCSupportMac::testing::SetBeforeReplaceHook([&] { ++writeBacks; });
  EXPECT_EQ(TavrelTune::Remove(display_), 0);
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(writeBacks, 1);
  const colorsync::Profile reset = ProfileOf(path_);
  EXPECT_EQ(*reset.Tag(Sig("vcgt")), calibrated);
  EXPECT_FALSE(reset.HasTag(Sig("MV01")));

  // Without a saved table the reset still deletes the tuning, in one write.
  ASSERT_EQ(tune.TuneValuesSave(display_, kNeutralSliders, kNeutralAdjustments), 0);
  colorsync::Profile withoutCopy = ProfileOf(path_);
  withoutCopy.RemoveTag(Sig("MV00"));
  // Installing under another name makes that file the display's current profile, so path_ has to
  // follow it.
  path_ = icc_test::Install(withoutCopy, 1, "Tuned.icc");
  writeBacks = 0;
  ICCSupportMac::testing::SetBeforeReplaceHook([&] { ++writeBacks; });
  EXPECT_EQ(TavrelTune::Remove(display_), 0);
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  EXPECT_EQ(writeBacks, 1);
  EXPECT_FALSE(TavrelTune::Active(display_));
  // With no MV00 to restore from, the vcgt stays as it is, which is the calibration's since the
  // earlier reset.
  EXPECT_EQ(*ProfileOf(path_).Tag(Sig("vcgt")), calibrated);
}

}  // namespace
