/*
 * Pins down the behaviour of the framework's dictionary, variant and JSON types through their
 * public calls. Dictionaries and JSON items act as handles, so a write through one copy shows in
 * the others, whereas a structure held in a variant is a separate copy. Several checks compare
 * ordered names or exact JSON text, which makes insertion order and number formatting part of the
 * contract. The tests keep no state between them and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/json.h"
#include "fw/variant.h"

namespace {

// Keeps the order and stored spelling of the keys, so one vector comparison checks both.
std::vector<std::string> KeyTexts(const fw::Dictionary& d) {
  std::vector<std::string> out;
  for (const auto& k : d.Keys()) out.push_back(k.StringValue());
  return out;
}

TEST(DictionaryTest, TextKeysIgnoreCaseAndKeepTheFirstSpelling) {
  fw::Dictionary d;
  d.SetValue("Where", 1);
  d.SetValue("WHERE", 2);
  // Case folding has to reach beyond ASCII here: a fold limited to A-Z would leave four keys down
  // to three, not two.
  d.SetValue("Äpfel", 3);
  d.SetValue("äPFEL", 4);
  EXPECT_EQ(d.Count(), 2u);
  EXPECT_EQ(d.Value("where").IntegerValue(), 2);
  EXPECT_EQ(KeyTexts(d), (std::vector<std::string>{"Where", "Äpfel"}));
  EXPECT_TRUE(d.HasKey("wHeRe"));
  EXPECT_FALSE(d.HasKey(1));  // an integer key is another key
}

TEST(DictionaryTest, KeepsInsertionOrderAcrossRemoval) {
  fw::Dictionary d;
  for (const char* k : {"c", "a", "b", "d"}) d.SetValue(k, k);
  // Removal ignores case too, so this drops "a" and leaves c, b, d. The next new key then lands at
  // index 3.
  d.Remove("A");
  d.SetValue("e", 5);
  d.SetValue("c", "again");  // an existing key keeps its place
  EXPECT_EQ(KeyTexts(d), (std::vector<std::string>{"c", "b", "d", "e"}));
  EXPECT_EQ(d.Key(3).StringValue(), "e");
  EXPECT_EQ(d.Value("c").StringValue(), "again");
}

TEST(DictionaryTest, MissingKeysAndIndexesAreErrorsUnlessLookedUp) {
  fw::Dictionary d;
  EXPECT_THROW(d.Value("x"), fw::KeyNotFoundException);
  EXPECT_THROW(d.Remove("x"), fw::KeyNotFoundException);
  EXPECT_THROW(d.Key(0), fw::OutOfBoundsException);
  EXPECT_EQ(d.Lookup("x", 7).IntegerValue(), 7);
}

TEST(DictionaryTest, IsSharedThroughVariantsAndClonesAreNot) {
  fw::Dictionary d;
  fw::Variant v = d;
  v.DictionaryValue().SetValue("k", 1);
  EXPECT_EQ(d.Value("k").IntegerValue(), 1);
  // The clone starts with k = 1 and has its own storage, so setting 2 in it leaves 1 in the
  // original.
  fw::Dictionary copy = d.Clone();
  copy.SetValue("k", 2);
  EXPECT_EQ(d.Value("k").IntegerValue(), 1);
  EXPECT_TRUE(v.DictionaryValue().SameObject(d));
}

// One row holds a value and what the four getters must return for it; the expected text also
// labels the row in failure output.
struct ConversionCase {
  fw::Variant value;
  bool b;
  int64_t i;
  double d;
  std::string s;
};

TEST(VariantTest, ConvertsBetweenPlainKinds) {
  // Fractions are cut toward zero, so -2.75 gives -2, not -3. Text converts to a number by its
  // leading digits: "12.5abc" gives 12.5 and 12, yet is false as a boolean. "TRUE" is the reverse,
  // true but numerically 0.
  const std::vector<ConversionCase> cases = {
      {fw::Variant(), false, 0, 0.0, ""},
      {fw::Variant(true), true, 1, 1.0, "True"},
      {fw::Variant(-7), true, -7, -7.0, "-7"},
      {fw::Variant(2.75), true, 2, 2.75, "2.75"},
      {fw::Variant(-2.75), true, -2, -2.75, "-2.75"},
      {fw::Variant("TRUE"), true, 0, 0.0, "TRUE"},
      {fw::Variant("12.5abc"), false, 12, 12.5, "12.5abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(c.value.BooleanValue(), c.b);
    EXPECT_EQ(c.value.IntegerValue(), c.i);
    EXPECT_EQ(c.value.DoubleValue(), c.d);
    EXPECT_EQ(c.value.StringValue(), c.s);
  }
  EXPECT_THROW(fw::Variant(3).DictionaryValue(), fw::TypeMismatchException);
  EXPECT_THROW(fw::Variant("x").DateValue(), fw::TypeMismatchException);
  EXPECT_EQ(fw::Variant(0.1).StringValue(), "0.1");  // shortest text that reads back
}

TEST(JSONItemTest, CopiesAndChildrenShareOneObject) {
  fw::JSONItem root;
  fw::JSONItem child;
  // The child is attached while still empty. Both later writes, one through the alias and one
  // through the child handle, must still reach the root's text.
  root.SetValue("child", child);
  fw::JSONItem alias = root;
  alias.Child("child").SetValue("x", 1);
  child.SetValue("y", "two");
  EXPECT_EQ(root.ToString(), R"({"child":{"x":1,"y":"two"}})");
}

TEST(JSONItemTest, ParsesAndWritesBackInOrder) {
  // Written without spaces and with numbers in their shortest form, because the output is compared
  // with this text character for character.
  const std::string text = R"({"b":1,"a":[true,null,2.5,"s"],"c":{"d":-3}})";
  fw::JSONItem j = fw::JSONItem::Parse(text);
  EXPECT_EQ(j.Names(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_TRUE(j.Child("a").IsArray());
  EXPECT_EQ(j.Child("a").Count(), 4u);
  EXPECT_TRUE(j.Child("a").ValueAt(1).IsNull());
  EXPECT_EQ(j.Child("c").Value("d").IntegerValue(), -3);
  EXPECT_EQ(j.ToString(), text);
  EXPECT_EQ(j.Lookup("missing", "dflt").StringValue(), "dflt");
  EXPECT_THROW(j.Value("missing"), fw::KeyNotFoundException);
  EXPECT_THROW(j.Child("a").ValueAt(4), fw::OutOfBoundsException);
}

TEST(JSONItemTest, RefusesBadInput) {
  // A bare "42" is refused because the top level must be an object or array, and the last entry
  // because text follows the completed object.
  for (const char* bad : {"", "{", "[1,]", "{\"a\":}", "42", "{\"a\":1}}"})
    EXPECT_THROW(fw::JSONItem::Parse(bad), fw::JSONException) << bad;
  // Depth this large must end in an exception, not in exhausted stack.
  EXPECT_THROW(fw::JSONItem::Parse(std::string(100000, '[') + std::string(100000, ']')), fw::JSONException);
}

// Nesting is refused past 256 open containers, counted as the parser counts
// it; a name given twice keeps its first place and its last value; many
// names read in order.
TEST(JSONItemTest, ReadsNestingNamesAndRepeatsAsBefore) {
  const auto nested = [](int levels, const std::string& inside) {
    return std::string(levels, '[') + inside + std::string(levels, ']');
  };
  struct Case {
    std::string text;
    std::string written;  // ToString of the answer, or empty for a refusal
  };
  std::string many = "{";
  // Every pair leaves a trailing comma, which the repeated "k0" after the loop completes. That
  // makes 200001 pairs but 200000 distinct names.
  for (int i = 0; i < 200000; ++i) many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  many += "\"k0\":\"last\"}";
  // The depth rows show that a value may sit inside at most 256 containers. An empty 257th array
  // passes, since it is itself a value inside 256, but putting 1 in it fails. An object with a
  // member counts as a level too, so it fits inside 255 arrays and not inside 256.
  const Case cases[] = {
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"a":{"x":1},"a":[2]})", R"({"a":[2]})"},
      {R"([{"a":1,"a":{"b":1,"b":2}}])", R"([{"a":{"b":2}}])"},
      {nested(257, ""), nested(257, "")},
      {nested(256, "1"), nested(256, "1")},
      {nested(257, "1"), ""},
      {nested(258, ""), ""},
      {nested(256, "{\"a\":1}"), ""},
      {nested(255, "{\"a\":1}"), nested(255, "{\"a\":1}")},
  };
  for (const Case& c : cases) {
    if (c.written.empty()) {
      EXPECT_THROW(fw::JSONItem::Parse(c.text), fw::JSONException) << c.text.substr(0, 40);
    } else {
      EXPECT_EQ(fw::JSONItem::Parse(c.text).ToString(), c.written) << c.text.substr(0, 40);
    }
  }
  const fw::JSONItem j = fw::JSONItem::Parse(many);
  ASSERT_EQ(j.Count(), 200000u);
  const auto members = j.Members();
  EXPECT_EQ(members.front().first, "k0");
  EXPECT_EQ(members.front().second.StringValue(), "last");
  EXPECT_EQ(members.back().first, "k199999");
  EXPECT_EQ(members.back().second.IntegerValue(), 199999);
  EXPECT_EQ(j.Names()[12345], "k12345");
}

// A structure value travels by value: copies hold their own bytes.
TEST(VariantTest, HoldsAStructureByValue) {
  struct Three {
    double X, Y, Z;
  };
  Three original{0.313, 0.329, 0.358};
  fw::Variant v = fw::StructureValue::Of("XYZColor", original);
  // Changed after the variant was made, so reading 0.313 back proves the bytes were copied.
  original.X = 9;
  EXPECT_EQ(v.GetType(), fw::Variant::Type::Structure);
  const Three back = v.Structure().As<Three>("XYZColor");
  EXPECT_EQ(back.X, 0.313);
  EXPECT_EQ(back.Z, 0.358);
  // Reading back needs both the stored name and a matching C++ type; either one being wrong
  // throws.
  EXPECT_THROW(v.Structure().As<Three>("RGBColor"), fw::TypeMismatchException);
  EXPECT_THROW(v.Structure().As<double>("XYZColor"), fw::TypeMismatchException);
  EXPECT_THROW(fw::Variant(1.5).Structure(), fw::TypeMismatchException);
  // Equality looks at the contents: back still matches, while original now differs in X.
  EXPECT_TRUE(v == fw::Variant(fw::StructureValue::Of("XYZColor", back)));
  EXPECT_FALSE(v == fw::Variant(fw::StructureValue::Of("XYZColor", original)));

  fw::JSONItem record;
  record.SetValue("value", v);
  fw::JSONItem shared = record;
  EXPECT_EQ(shared.Value("value").Structure().As<Three>("XYZColor").Y, 0.329);
  EXPECT_THROW(record.ToString(), fw::JSONException);  // JSON has no text for it
}

TEST(JSONItemTest, RefusesWhatJSONCannotHold) {
  fw::JSONItem j;
  EXPECT_THROW(j.SetValue("d", fw::Dictionary()), fw::TypeMismatchException);
  // Unlike the dictionary above, which is refused when set, NaN is accepted here and fails only
  // when text is written.
  j.SetValue("nan", std::nan(""));
  EXPECT_THROW(j.ToString(), fw::JSONException);
  fw::JSONItem loop;
  loop.SetValue("self", loop);
  // The item contains itself, so writing it must detect the cycle instead of recursing without
  // end.
  EXPECT_THROW(loop.ToString(), fw::JSONException);
  loop.Remove("self");  // breaks the cycle so nothing leaks
}

}  // namespace
