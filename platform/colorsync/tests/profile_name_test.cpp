#include "colorsync/profile_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colorsync/color_space.h"
#include "test_profiles.h"

namespace colorsync {
namespace {

using testing::Append16;
using testing::Append32;

struct Record {
  std::string language, country;
  std::u16string text;
};
// A multi-localised text of the records, their texts after the table.
std::vector<uint8_t> MlucTag(const std::vector<Record>& records) {
  std::vector<uint8_t> t;
  Append32(&t, MakeSignature("mluc"));
  Append32(&t, 0);
  Append32(&t, static_cast<uint32_t>(records.size()));
  Append32(&t, 12);
  uint32_t offset = 16 + 12 * static_cast<uint32_t>(records.size());
  for (const Record& r : records) {
    t.insert(t.end(), r.language.begin(), r.language.end());
    t.insert(t.end(), r.country.begin(), r.country.end());
    Append32(&t, static_cast<uint32_t>(2 * r.text.size()));
    Append32(&t, offset);
    offset += static_cast<uint32_t>(2 * r.text.size());
  }
  for (const Record& r : records) {
    for (char16_t unit : r.text) Append16(&t, unit);
  }
  return t;
}
std::vector<uint8_t> Mluc(const std::u16string& text) { return MlucTag({{"en", "US", text}}); }

std::string Name(const std::vector<uint8_t>& tag) { return ProfileName(tag.data(), tag.size()); }

const std::string kMark = "\xEF\xBF\xBD";
const std::string kEllipsis = "\xE2\x80\xA6";

TEST(ProfileName, EachTextTypeGivesItsTextUpToItsFirstNul) {
  const struct {
    const char* name;
    std::vector<uint8_t> tag;
    std::string expected;
  } cases[] = {
      {"text description", testing::DescTag("Studio 27"), "Studio 27"},
      {"plain text", testing::TextTag("Office"), "Office"},
      {"multi-localised", Mluc(u"Caf\u00E9 \U0001F600"), "Caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"multi-localised, a NUL inside", Mluc(std::u16string(u"left") + u'\0' + u"right"), "left"},
      {"a type of no text", testing::XYZTag(1, 1, 1), ""},
      {"too short for its type", {'d', 'e', 's', 'c', 0, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Name(c.tag), c.expected);
  }
}

TEST(ProfileName, AMultiLocalisedTextGivesTheLanguageAskedForElseItsFirstRecord) {
  const std::vector<uint8_t> tag =
      MlucTag({{"de", "DE", u"Buero"}, {"en", "GB", u"Office GB"}, {"en", "US", u"Office US"}});
  const struct {
    const char *language, *country, *expected;
  } cases[] = {{"", "", "Buero"},    {"en", "US", "Office US"}, {"en", "AU", "Office GB"},
               {"fr", "FR", "Buero"}, {"de", "", "Buero"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "-" + c.country);
    EXPECT_EQ(ProfileName(tag.data(), tag.size(), c.language, c.country), c.expected);
  }
}

// A name is one line of a few hundred characters at the most, whatever the
// description: each character that would break the line, and each byte or
// unit that is no character, shows as U+FFFD.
TEST(ProfileName, ANameIsOneBoundedLine) {
  const std::string most(kMostNameCharacters, 'A');
  std::vector<uint8_t> damagedOffset = Mluc(u"Lost");
  damagedOffset[27] = 0xFF;  // the record's text past the tag's end
  std::vector<uint8_t> countPastTheTag = testing::DescTag("Short");
  countPastTheTag[8] = 0x7F;
  const struct {
    const char* name;
    std::vector<uint8_t> tag;
    std::string expected;
  } cases[] = {
      {"as long as the most", testing::DescTag(most), most},
      {"one character longer", testing::DescTag(most + "B"), most + kEllipsis},
      {"16 M characters", Mluc(std::u16string(16u << 20, u'A')), most + kEllipsis},
      {"16 M characters, ASCII", testing::DescTag(std::string(16u << 20, 'A')), most + kEllipsis},
      {"multi-localised, the most in characters outside the basic plane",
       Mluc([] {
         std::u16string s;
         for (size_t i = 0; i <= kMostNameCharacters; ++i) s += u"\U0001F600";
         return s;
       }()),
       [] {
         std::string s;
         for (size_t i = 0; i < kMostNameCharacters; ++i) s += "\xF0\x9F\x98\x80";
         return s + "\xE2\x80\xA6";
       }()},
      {"line breaks and a tab", testing::DescTag("two\nlines\r\tend"), "two" + kMark + "lines" + kMark + kMark + "end"},
      {"a C1 control and the separators", Mluc(u"a\u0085b\u2028c\u2029d\u007Fe"),
       "a" + kMark + "b" + kMark + "c" + kMark + "d" + kMark + "e"},
      {"bytes that are no UTF-8", testing::DescTag("bad\xFF\xC3" "end"), "bad" + kMark + kMark + "end"},
      {"a lone surrogate", Mluc(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x" + kMark + "y"},
      {"the bidirectional formatting characters",
       Mluc(u"\u202Eevil\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069x"),
       [] {
         std::string s = kMark + "evil";
         for (int i = 0; i < 11; ++i) s += kMark;
         return s + "x";
       }()},
      {"their neighbours", Mluc(u"\u061B\u200D\u2010\u202F\u2065\u206A"),
       "\u061B\u200D\u2010\u202F\u2065\u206A"},
      {"a record past the tag's end", damagedOffset, ""},
      {"a count past the tag's end", countPastTheTag, "Short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Name(c.tag), c.expected);
  }
}

// A profile whose description gives no name is named by its file's name
// without the extension, on one line as a description's name is.
TEST(ProfileName, TheNameOfAFileIsItsNameWithoutTheExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"/p/Office.icc", "Office"},
      {"/p/Office.v2.icm", "Office.v2"},
      {"/p.d/NoExtension", "NoExtension"},
      {"/p/.icc", ".icc"},
      {"Bare.icc", "Bare"},
      {"/p/\u202Eevil\nname.icc", kMark + "evil" + kMark + "name"},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(NameOfFile(path), name) << path;
}

// A reader that takes a tag from its start reads no more of it than its
// name needs, and the name from those bytes is the name of the whole.
// A record whose text begins 16 MiB into the tag names nothing, so that
// no reader reads the bytes before it; one at 60 KiB still names.
TEST(ProfileName, TheNameIsReadFromAFewKiBOfALongTag) {
  auto recordAt = [](uint32_t offset) {
    std::vector<uint8_t> tag = Mluc(u"Far");
    const std::vector<uint8_t> text(tag.end() - 6, tag.end());
    tag.resize(tag.size() - 6);
    tag.resize(offset, 0);
    tag.insert(tag.end(), text.begin(), text.end());
    for (int i = 0; i < 4; ++i) tag[24 + i] = static_cast<uint8_t>(offset >> (24 - 8 * i));
    return tag;
  };
  const std::vector<uint8_t> far = recordAt(16u << 20), near = recordAt(60u << 10);
  EXPECT_EQ(Name(far), "");
  EXPECT_EQ(Name(near), "Far");
  const std::vector<uint8_t> tags[] = {Mluc(std::u16string(16u << 20, u'A')),
                                       testing::DescTag(std::string(16u << 20, 'A')),
                                       testing::TextTag(std::string(16u << 20, 'A')), Mluc(u"Short"), far};
  for (const std::vector<uint8_t>& tag : tags) {
    const size_t head = std::min(tag.size(), kNameHeadBytes);
    const uint64_t needed = ProfileNameBytes(tag.data(), head, tag.size());
    EXPECT_LE(needed, std::max<uint64_t>(head, 16 + 12 + 4 * (kMostNameCharacters + 1)));
    EXPECT_EQ(ProfileName(tag.data(), static_cast<size_t>(needed)), Name(tag));
  }
}

// The colour spaces the programs open name their profile so too.
TEST(ProfileName, AColourSpaceIsNamedByTheBoundedName) {
  Profile profile = testing::DisplayProfile();
  profile.SetTag(kDescriptionTag, Mluc(u"line\none" + std::u16string(4000, u'x')));
  ColorSpace space;
  ASSERT_EQ(ColorSpace::FromICCData(profile.Serialize(), &space), Status::kOk);
  EXPECT_EQ(space.Name(), "line" + kMark + "one" + std::string(kMostNameCharacters - 8, 'x') + kEllipsis);
}

}  // namespace
}  // namespace colorsync
