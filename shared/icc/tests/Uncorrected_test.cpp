// The uncorrected-primaries tag: number texts, the flattening of its XML,
// the tag a calibration object gives and the profile writer stores (in any
// locale), and the reader's statuses.
#include <gtest/gtest.h>

#include <clocale>

#include "colorsync/device_profiles.h"
#include "fw/locale_testing.h"
#include "fw/xml.h"
#include "icc/ICCSupport.h"
#include "icc_env.h"
#include "plugin/plugin.h"

namespace {

using namespace ICCSupport;
using icc_test::Sig;

// Drops the 8 bytes ahead of the text and the closing NUL. The tag must have at least 9 bytes, or
// the range is invalid.
std::string Text(const std::vector<uint8_t>& tag) { return std::string(tag.begin() + 8, tag.end() - 1); }

TEST(Uncorrected, NumberTexts) {
  // Numbers get exactly four decimals, so 12345.67891 is shortened to 12345.6789, and they carry
  // no thousands separator.
  const struct {
    XYZColor colour;
    const char* text;
  } written[] = {
      {{41.2, 21.3, 1.9}, "41.2000;21.3000;1.9000"},
      {{-0.0012, 1234.5, 0}, "-0.0012;1234.5000;0.0000"},
      {{0.5, 112.34, 12345.67891}, "0.5000;112.3400;12345.6789"},
  };
  for (const auto& w : written) EXPECT_EQ(XYZ2Str(w.colour), w.text);

  // Each field is read as far as it makes a number: "-2.5x" gives -2.5 and "abc" gives 0. Missing
  // fields are 0 and a fourth is ignored. A comma ends the number, so "3,5" reads as 3.
  const struct {
    const char* text;
    double X, Y, Z;
  } read[] = {
      {"41.2000;21.3000;1.9000", 41.2, 21.3, 1.9}, {"1.5;2.5", 1.5, 2.5, 0},   {"1.5;abc;3", 1.5, 0, 3},
      {"", 0, 0, 0},                               {"1;2;3;4", 1, 2, 3},        {"-2.5x;1e2; 7", -2.5, 100, 7},
      {"3,5;1;2", 3, 1, 2},
  };
  for (const auto& r : read) {
    const XYZColor c = Str2XYZ(r.text);
    EXPECT_DOUBLE_EQ(c.X, r.X) << r.text;
    EXPECT_DOUBLE_EQ(c.Y, r.Y) << r.text;
    EXPECT_DOUBLE_EQ(c.Z, r.Z) << r.text;
  }
}

TEST(Uncorrected, FlatteningTakesEveryTextUnderItsElement) {
  std::map<std::string, std::string> dict;
  fw::XmlDocument doc = fw::XmlDocument::Parse(
      "<x><R>1</R><deep><G>2<B>3</B></G></deep><W/><R>4</R>tail<!-- c --><![CDATA[5]]></x>");
  ParseXmlToDict(dict, doc.DocumentElement());
  // Text is filed under the element directly around it, whatever the depth, and a later one of the
  // same name wins: R is 1, then 4. The empty W gets no entry at all, which is how a reader can
  // tell it is absent. The comment and the CDATA section leave "tail" unchanged.
  EXPECT_EQ(dict, (std::map<std::string, std::string>{{"R", "4"}, {"G", "2"}, {"B", "3"}, {"x", "tail"}}));
}

class UncorrectedProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = world_.Display(1);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the display
    // without checking it again.
    ASSERT_FALSE(display_.IsNil());
    using Colours = plugin::Proxy<void(plugin::Object*, const plugins::XYZColor*, const plugins::XYZColor*,
                                       const plugins::XYZColor*)>;
    Colours phosphors = Colours::Method(
        "Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
    auto white = plugin::Proxy<void(plugin::Object*, const plugins::XYZColor*)>::Method(
        "Lumtra", "SetUncorrectedWhite( color as XYZColor )");
    // The small negative and the value above a thousand are the telling ones: a lost sign or a
    // grouping separator would change the written text.
    const plugins::XYZColor r{41.2, 21.3, 1.9}, g{35.76, 71.52, -0.0012}, b{18.05, 7.22, 95.05},
        w{95.047, 1234.5, 108.883};
    phosphors(display_.object(), &r, &g, &b);
    white(display_.object(), &w);
  }
  // The locale belongs to the whole process. Restoring it here also covers a test that an ASSERT
  // ends early, so later tests don't run with a decimal comma.
  void TearDown() override { fw::testing::RestoreLocale(); }

  // Saves the display's profile with the text and gives the stored tag.
  std::vector<uint8_t> SaveWith(const std::string& name, const std::string& mv02) {
    EXPECT_EQ(plugins::SaveProfileToDisk(display_, name, mv02, 1, true), 0);
    EXPECT_EQ(world_.LibraryReports(), std::vector<std::string>{});
    colorsync::Profile saved;
    EXPECT_EQ(colorsync::Profile::ReadFile(world_.profileFolder() + "/" + name + ".icc", &saved),
              colorsync::Status::kOk);
    const std::vector<uint8_t>* tag = saved.Tag(Sig("MV02"));
    // The tag pointer refers into the local profile, so the bytes are copied out before it goes. A
    // missing tag comes back as an empty vector.
    return tag ? *tag : std::vector<uint8_t>();
  }

  icc_test::World world_{{{1, 256, ""}}};
  // Declared after the world, so it is destroyed first and the display is released while the world
  // still exists.
  plugins::Lumtra display_;
};

TEST_F(UncorrectedProfile, TheWrittenTagIsStoredByteForByteAndReadsBack) {
  const std::vector<uint8_t> tag = MV02_Write1(display_);
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Uncorrected><R>41.2000;21.3000;1.9000</R>"
      "<G>35.7600;71.5200;-0.0012</G><B>18.0500;7.2200;95.0500</B><W>95.0470;1234.5000;108.8830</W></Uncorrected>";
  ASSERT_EQ(tag.size(), 8 + expected.size() + 1);
  EXPECT_EQ(std::vector<uint8_t>(tag.begin(), tag.begin() + 8), (std::vector<uint8_t>{'t', 'e', 'x', 't', 0, 0, 0, 0}));
  EXPECT_EQ(Text(tag), expected);
  EXPECT_EQ(tag.back(), 0);

  // The text is handed over with its closing NUL, since the range runs to the end of the tag.
  // Equality with the tag shows that no second NUL is added when it is stored.
  const std::vector<uint8_t> stored = SaveWith("Handed", std::string(tag.begin() + 8, tag.end()));
  EXPECT_EQ(stored, tag);
  XYZColor r, g, b, w;
  ASSERT_EQ(MV02_Read(fw::FolderItem(world_.profileFolder() + "/Handed.icc"), r, g, b, w), 0);
  EXPECT_DOUBLE_EQ(r.X, 41.2);
  EXPECT_DOUBLE_EQ(g.Z, -0.0012);
  EXPECT_DOUBLE_EQ(b.Z, 95.05);
  EXPECT_DOUBLE_EQ(w.Y, 1234.5);

  // The library's own text, written when none is handed over, reads the same.
  SaveWith("Own", "");
  XYZColor r2, g2, b2, w2;
  ASSERT_EQ(MV02_Read(fw::FolderItem(world_.profileFolder() + "/Own.icc"), r2, g2, b2, w2), 0);
  // The comparison goes through the four-decimal text, so the two files need to agree only to the
  // precision that is written.
  EXPECT_EQ(XYZ2Str(r2) + XYZ2Str(g2) + XYZ2Str(b2) + XYZ2Str(w2),
            XYZ2Str(r) + XYZ2Str(g) + XYZ2Str(b) + XYZ2Str(w));
}

TEST_F(UncorrectedProfile, ADecimalCommaLocaleChangesNoByte) {
  // The reference has to be written before the locale changes.
  const std::vector<uint8_t> english = MV02_Write1(display_);
  ASSERT_TRUE(fw::testing::UseGermanLocale(world_.folder())) << "the de_DE locale could not be made";
  const std::vector<uint8_t> german = MV02_Write1(display_);
  EXPECT_EQ(Text(german), Text(english));
  EXPECT_EQ(Text(SaveWith("German", std::string(german.begin() + 8, german.end()))), Text(english));
  XYZColor r, g, b, w;
  // Reading back happens with the German locale still active, so the parser too must take the
  // point as decimal sign: "1234.5000" has to give 1234.5, not 1234.
  ASSERT_EQ(MV02_Read(fw::FolderItem(world_.profileFolder() + "/German.icc"), r, g, b, w), 0);
  EXPECT_DOUBLE_EQ(w.Y, 1234.5);
  EXPECT_EQ(XYZ2Str(r), "41.2000;21.3000;1.9000");
}

// Size must not be less than the text's length: the unsigned subtraction would wrap round to a
// huge count.
std::string Padded(const std::string& text, size_t size) { return text + std::string(size - text.size(), ' '); }

// The elements are opened but never closed, so the text is malformed as well as deep. A depth of
// 1000000 makes 3000000 bytes, which the reader must turn down without running out of stack.
std::string Nested(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "<a>";
  return text;
}

TEST(Uncorrected, ReaderStatuses) {
  icc_test::World world({{1, 256, ""}});
  auto text = [](const std::string& t) { return MakeTextTypeTag(t); };
  const std::string rgbw = "<R>1;2;3</R><G>4;5;6</G><B>7;8;9</B><W>10;11;12</W>";
  // The statuses separate the causes: -1 when the file or the tag is missing, 1 when the tag's
  // text can't be used, 2 when it parses but a colour is absent or empty, and 0 on success.
  const struct {
    const char* what;
    std::map<std::string, std::vector<uint8_t>> tags;
    int64_t status;
    double redX;  // when 0 is returned
  } cases[] = {
      {"no tag", {}, -1, 0},
      {"seven bytes", {{"MV02", {'t', 'e', 'x', 't', 0, 0, 0}}}, 1, 0},
      {"empty text", {{"MV02", text("")}}, 1, 0},
      {"not XML", {{"MV02", text("<Uncorrected><R>1;2;3</R>")}}, 1, 0},
      {"a DTD", {{"MV02", text("<!DOCTYPE x [<!ENTITY e \"1\">]><x><R>&e;</R></x>")}}, 1, 0},
      {"W missing", {{"MV02", text("<Uncorrected><R>1</R><G>1</G><B>1</B></Uncorrected>")}}, 2, 0},
      {"W empty", {{"MV02", text("<Uncorrected><R>1</R><G>1</G><B>1</B><W/></Uncorrected>")}}, 2, 0},
      {"the layout", {{"MV02", text("<?xml version=\"1.0\"?><Uncorrected>" + rgbw + "</Uncorrected>")}}, 0, 1},
      {"another root, deeper, spaced", {{"MV02", text("<Other>\n  <x>" + rgbw + "</x>\n</Other>")}}, 0, 1},
      {"two R", {{"MV02", text("<U>" + rgbw + "<R>5;0;0</R></U>")}}, 0, 5},
      // The longest private text read, padded with blanks, and one byte more.
      {"the longest text", {{"MV02", text(Padded("<U>" + rgbw + "</U>", kMaxPrivateTextBytes))}}, 0, 1},
      {"one byte too long", {{"MV02", text(Padded("<U>" + rgbw + "</U>", kMaxPrivateTextBytes + 1))}}, 1, 0},
      {"a million nested elements", {{"MV02", text(Nested(1000000))}}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = icc_test::Install(icc_test::DisplayProfile(c.tags), 1, "P.icc");
    // The -1 values mark the outputs as unwritten. For any status other than 0 they must still be
    // there, so a caller's colours survive a failed read.
    XYZColor r{-1, -1, -1}, g{-1, -1, -1}, b{-1, -1, -1}, w{-1, -1, -1};
    EXPECT_EQ(MV02_Read(fw::FolderItem(path), r, g, b, w), c.status);
    if (c.status == 0) {
      EXPECT_DOUBLE_EQ(r.X, c.redX);
      // The successful cases share the same white, whose last number is 12. Only red differs: with
      // two R elements the later one wins and gives 5.
      EXPECT_DOUBLE_EQ(w.Z, 12);
    } else {
      EXPECT_DOUBLE_EQ(r.X, -1);
      EXPECT_DOUBLE_EQ(w.Z, -1);
    }
  }
  XYZColor r, g, b, w;
  EXPECT_EQ(MV02_Read(fw::FolderItem(world.folder() + "/none.icc"), r, g, b, w), -1);
}

}  // namespace
