// Reading the result document into the report: the root's children become
// a field dictionary (repeated names numbered), the version picks the
// reader of the current or of the first layout, and the readers hand the
// readings of every test to its section builder in the report's fixed
// order, the rating section last. The flagged views are rebuilt; the
// printable document is rebuilt whole on every call, so that saving and
// printing after a partial rebuild still hold every section.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>

#include "analysis/globals.h"
#include "analysis_app/Utils.h"
#include "analysis_report/UniqueName.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "fw/format.h"

namespace S = pxr::PXR_Strings1;

namespace {

// Deeper levels of a document (none that this system writes comes near)
// are not read: a hostile file cannot exhaust the stack.
constexpr int kMostFieldDepth = 64;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool Contains(const std::string& key, const std::string& word) { return Lower(key).find(word) != std::string::npos; }

bool IsDictionary(const fw::Variant& v) { return v.GetType() == fw::Variant::Type::Dictionary; }

// The text under the key, the default when it is absent (a nested value
// reads as the default too).
std::string Text(const fw::Dictionary& d, const std::string& key, const std::string& fallback) {
  const fw::Variant v = d.Lookup(key, fallback);
  return v.GetType() == fw::Variant::Type::Text ? v.StringValue() : fallback;
}

std::optional<fw::Dictionary> Nested(const fw::Dictionary& d, const std::string& key) {
  const fw::Variant v = d.Lookup(key, fw::Variant());
  if (!IsDictionary(v)) return std::nullopt;
  return v.DictionaryValue();
}

// The entries of a level whose keys contain the word, in stored order, at
// most `most` of them.
std::vector<fw::Variant> Entries(const fw::Dictionary& d, const std::string& word,
                                 size_t most = wndReport::kMostEntries) {
  std::vector<fw::Variant> out;
  for (const fw::Variant& key : d.Keys()) {
    if (out.size() == most) break;
    if (Contains(key.StringValue(), word)) out.push_back(d.Value(key));
  }
  return out;
}

// The readings of a series: its "lum" texts in stored order.
std::vector<XYZColor> Readings(const fw::Dictionary& series) {
  std::vector<XYZColor> readings;
  for (const fw::Variant& v : Entries(series, "lum"))
    if (v.GetType() == fw::Variant::Type::Text) readings.push_back(Utils::Str2XYZ(v.StringValue()));
  return readings;
}

// The element children of a node, at most `most` of them: the entries of a
// first-layout test.
std::vector<fw::XmlNode> Elements(const fw::XmlNode& node, size_t most = wndReport::kMostEntries) {
  std::vector<fw::XmlNode> out;
  for (fw::XmlNode c = node.FirstChild(); !c.IsNull() && out.size() < most; c = c.NextSibling())
    if (c.GetType() == fw::XmlNode::Type::Element) out.push_back(c);
  return out;
}

double Number(const fw::XmlNode& node, const std::string& name) { return fw::Val(node.GetAttribute(name)); }

XYZColor Reading(const fw::XmlNode& node, const std::string& prefix) {
  return {Number(node, prefix + "X"), Number(node, prefix + "Y"), Number(node, prefix + "Z")};
}

// The wait pointer for the length of a build, back to the arrow on every way out.
class WaitPointer {
 public:
  explicit WaitPointer(fw::Window& window) : window_(window) { window_.SetCursor(fw::MouseCursor::Wait); }
  ~WaitPointer() { window_.SetCursor(fw::MouseCursor::Arrow); }
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  fw::Window& window_;
};

}  // namespace

// --- the field dictionary ---------------------------------------------------------------

void wndReport::ReadAttributes(const fw::XmlNode& node, fw::Dictionary& target) {
  for (const auto& [name, value] : node.Attributes()) target.SetValue(name, value);
}

void wndReport::ReadFields(const fw::XmlNode& node, fw::Dictionary& target, UniqueName* names, int depth) {
  UniqueName own;
  UniqueName& unique = names ? *names : own;
  if (depth > kMostFieldDepth) return;
  // Each child is visited once, by its sibling link: counting or indexing
  // the children anew for each would take the square of their number.
  for (fw::XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    const fw::XmlNode first = child.FirstChild();
    const bool none = first.IsNull();
    const bool leaf = !none && first.NextSibling().IsNull() && first.FirstChild().IsNull();
    if (leaf) {
      // Its attributes and its text land in this level.
      ReadAttributes(child, target);
      ReadFields(child, target, &unique, depth + 1);
    } else if (!none) {
      fw::Dictionary nested;
      target.SetValue(unique.Name(child.Name()), nested);
      ReadAttributes(child, nested);
      ReadFields(child, nested, nullptr, depth + 1);
    } else {
      if (child.GetType() == fw::XmlNode::Type::Text) target.SetValue(unique.Name(node.Name()), child.Value());
      if (child.GetType() == fw::XmlNode::Type::Element && child.AttributeCount() > 0) {
        fw::Dictionary attributes;
        target.SetValue(unique.Name(child.Name()), attributes);
        ReadAttributes(child, attributes);
      }
    }
  }
}

int64_t wndReport::ResultVersion(const fw::Dictionary& fields) {
  const double v = std::trunc(fw::Val(Text(fields, "Version", "1")));
  return std::isfinite(v) && v == 2 ? 2 : 1;
}

// --- the build ---------------------------------------------------------------------------

void wndReport::FillAll(bool selectTab, bool gamut, bool tone, bool uniformity, bool contrast, bool osd, bool accuracy,
                        bool rating) {
  std::string flags;
  for (bool f : {selectTab, gamut, tone, uniformity, contrast, osd, accuracy, rating}) flags += f ? '1' : '0';
  calls.push_back("FillAll " + flags);
  // Nothing loaded yet: nothing to show.
  if (!mReportXML || mReportXML->DocumentElement().IsNull()) return;
  fw::Dictionary fields;
  ReadFields(mReportXML->DocumentElement(), fields, nullptr);
  const Flags f{selectTab, gamut, tone, uniformity, contrast, osd, accuracy, rating};
  if (ResultVersion(fields) == 2) {
    FillAll_V2(fields, f);
  } else {
    FillAll_V1(f);
  }
}

void wndReport::StartBuild(const Flags& f) {
  const std::pair<bool, ftc::FormattedText*> views[] = {
      {f.osd, &OSDText()},           {f.tone, &ToneText()},
      {f.gamut, &GammutText()},      {f.contrast, &ContrastText()},
      {f.uniformity, &UniformityText()}, {f.accuracy, &CalibrationAccuracyText()},
      {f.rating, &MonitorRatingText()}};
  for (const auto& [flagged, view] : views)
    if (flagged) view->getDoc().clear();
  globals::gbFirstPage = false;
  ft().getDoc().clear();
  savelumcount = -1;
  mSeriesBuilt = 0;
  ft().getDoc().setNormalViewMode();
  ft().getDoc().setTopMargin(0.8);
}

void wndReport::BuildSection(bool flagged, int index, int& tab, const std::function<void()>& build) {
  // An unflagged section goes into the printable document only; its view
  // keeps what it shows.
  mDocumentOnly = !flagged;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{mDocumentOnly};
  build();
  if (flagged && (tab == -1 || tab > index)) tab = index;
}

void wndReport::FinishBuild(const Flags& f, int tab, const std::array<bool, 6>& present) {
  if (f.selectTab) tabs().SetTabValue(tab);
  // The absent tests, whatever the flags: gamut, uniformity, tone,
  // contrast, presets, colour accuracy.
  ftc::FormattedText* const views[] = {&GammutText(), &UniformityText(), &ToneText(),
                                       &ContrastText(), &OSDText(),       &CalibrationAccuracyText()};
  const int sections[] = {0, 4, 1, 2, 3, 5};
  for (int k = 0; k < 6; ++k) {
    if (present[sections[k]]) continue;
    views[k]->getDoc().clear();
    AppendParagraph(views[k], 0.2, nullptr, 0.0, S::kTestWasNotPerformed(), fw::Picture(), false);
  }
  // Selecting the tab that is selected already raises no change, so the
  // view it shows is laid out and drawn here, as a change of tab does.
  if (f.selectTab) tabs_ValueChanged();
  if (!globals::Displayname.empty()) {
    lblShowDisplayName().SetText(S::kDisplayName());
    lblDisplayName().SetText(globals::Displayname);
  } else {
    lblShowDisplayName().SetText("");
    lblDisplayName().SetText("");
  }
}

void wndReport::FillAll_V2(const fw::Dictionary& fields, const Flags& f) {
  StartBuild(f);
  globals::Displayname = Text(fields, "DisplayName", "DisplayName");
  WaitPointer wait(*this);
  int tab = -1;
  std::array<bool, 6> present{};
  const std::string gamutKey = S::kXMLGamutElementName();
  const struct {
    std::string key;
    bool flagged;
    int index;
    std::function<void()> build;
  } sections[] = {
      {gamutKey, f.gamut, 0, [&] { FillAllGamut(fields); }},
      {"tone", f.tone, 1, [&] { FillAllTone(fields); }},
      {"contrast", f.contrast, 2, [&] { FillAllContrast(fields); }},
      {"osd", f.osd, 3, [&] { FillAllOSD(fields); }},
      {"uniformity", f.uniformity, 4,
       [&] {
         FillAllUniformity(fields, true);
         FillAllUniformity(fields, false);
       }},
      {"coloraccuracy", true, 5, [&] { FillAllColorAccuracy(fields); }},
  };
  for (const auto& s : sections) {
    if (!fields.HasKey(s.key)) continue;
    present[s.index] = true;
    BuildSection(s.flagged, s.index, tab, s.build);
  }
  BuildSection(true, 6, tab, [&] { FillMonitorRating(); });
  FinishBuild(f, tab, present);
}

void wndReport::FillAllGamut(const fw::Dictionary& fields) {
  const std::optional<fw::Dictionary> d = Nested(fields, S::kXMLGamutElementName());
  if (!d) return;
  const auto reading = [&](const char* key) { return Utils::Str2XYZ(Text(*d, key, "0;0;0")); };
  FillGamut(reading("black"), reading("red"), reading("green"), reading("blue"), reading("white"));
}

void wndReport::FillAllTone(const fw::Dictionary& fields) {
  const std::optional<fw::Dictionary> d = Nested(fields, "tone");
  if (!d) return;
  for (const fw::Variant& entry : Entries(*d, "set", kMostSeries)) {
    if (!IsDictionary(entry)) continue;
    if (!TakeSeries()) break;
    const fw::Dictionary series = entry.DictionaryValue();
    FillTone(Readings(series), Text(series, "title", ""), 0);
  }
}

void wndReport::FillAllContrast(const fw::Dictionary& fields) {
  const std::optional<fw::Dictionary> d = Nested(fields, "contrast");
  if (!d) return;
  std::vector<XYZColor> blacks, whites;
  for (const fw::Variant& entry : Entries(*d, "meas")) {
    if (!IsDictionary(entry)) continue;
    const fw::Dictionary step = entry.DictionaryValue();
    blacks.push_back(Utils::Str2XYZ(Text(step, "black", "0;0;0")));
    whites.push_back(Utils::Str2XYZ(Text(step, "white", "0;0;0")));
  }
  FillContrast(blacks, whites);
}

void wndReport::FillAllOSD(const fw::Dictionary& fields) {
  const std::optional<fw::Dictionary> d = Nested(fields, "osd");
  if (!d) return;
  std::vector<std::string> names;
  std::vector<XYZColor> blacks, whites;
  for (const fw::Variant& entry : Entries(*d, "meas")) {
    if (!IsDictionary(entry)) continue;
    const fw::Dictionary preset = entry.DictionaryValue();
    names.push_back(Text(preset, "title", "kXMLTitle"));
    blacks.push_back(Utils::Str2XYZ(Text(preset, "black", "0;0;0")));
    whites.push_back(Utils::Str2XYZ(Text(preset, "white", "0;0;0")));
  }
  FillOSD(names, blacks, whites);
}

void wndReport::FillAllUniformity(const fw::Dictionary& fields, bool colourPart) {
  const std::optional<fw::Dictionary> d = Nested(fields, "uniformity");
  if (!d) return;
  for (const fw::Variant& entry : Entries(*d, "bright", kMostSeries)) {
    if (!IsDictionary(entry)) continue;
    if (!TakeSeries()) break;
    const fw::Dictionary series = entry.DictionaryValue();
    FillUniformity(Text(series, "title", "kXMLTitle"), Readings(series), colourPart);
  }
}

void wndReport::FillAllColorAccuracy(const fw::Dictionary& fields) {
  const std::optional<fw::Dictionary> d = Nested(fields, "coloraccuracy");
  if (!d) return;
  std::vector<std::string> names;
  std::vector<Types::LabColor> reference, measured;
  std::vector<double> deltaE;
  std::vector<int64_t> colours;
  const double minimum = Utils::Str2DeltaE(Text(*d, "min", "0"));
  const double maximum = Utils::Str2DeltaE(Text(*d, "max", "0"));
  const double average = Utils::Str2DeltaE(Text(*d, "avg", "0"));
  for (const fw::Variant& entry : Entries(*d, "sample")) {
    if (!IsDictionary(entry)) continue;
    const fw::Dictionary patch = entry.DictionaryValue();
    names.push_back(Text(patch, "name", ""));
    reference.push_back(Utils::Str2Lab(Text(patch, "oLab", "1;0;0")));
    measured.push_back(Utils::Str2Lab(Text(patch, "mLab", "1;0;0")));
    deltaE.push_back(Utils::Str2DeltaE(Text(patch, "deltaE", "0")));
    colours.push_back(Utils::Str2RGB(Text(patch, "mRGB", "0;0;0")));
  }
  FillColorAccuracy(names, reference, measured, deltaE, minimum, maximum, average, colours);
}

// --- the first layout ---------------------------------------------------------------------

int64_t wndReport::FirstLayoutColour(const std::string& text) {
  const double v = std::trunc(fw::Val(text));
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -9.0e15, 9.0e15));
}

void wndReport::FillAll_V1(const Flags& f) {
  StartBuild(f);
  const fw::XmlNode root = mReportXML->DocumentElement();
  globals::Displayname = root.GetAttribute("title");
  WaitPointer wait(*this);
  int tab = -1;
  std::array<bool, 6> present{};
  const std::string gamutName = Lower(S::kXMLGamutElementName());
  const std::vector<fw::XmlNode> tests = Elements(root, std::numeric_limits<size_t>::max());
  // The sections in the report's fixed order, each over the elements of its name.
  const auto each = [&](const std::string& name, int index, bool flagged,
                        const std::function<void(const fw::XmlNode&)>& build) {
    for (const fw::XmlNode& element : tests) {
      if (Lower(element.Name()) != name) continue;
      present[index] = true;
      if (!TakeSeries()) break;
      BuildSection(flagged, index, tab, [&] { build(element); });
    }
  };
  each(gamutName, 0, f.gamut, [&](const fw::XmlNode& e) {
    FillGamut(Reading(e, "black"), Reading(e, "red"), Reading(e, "green"), Reading(e, "blue"), Reading(e, "white"));
  });
  each("tone", 1, f.tone, [&](const fw::XmlNode& e) {
    std::vector<XYZColor> readings;
    for (const fw::XmlNode& c : Elements(e)) readings.push_back(Reading(c, ""));
    FillTone(readings, e.GetAttribute("title"), Number(e, "tgamma"));
  });
  each("contrast", 2, f.contrast, [&](const fw::XmlNode& e) {
    std::vector<XYZColor> blacks, whites;
    for (const fw::XmlNode& c : Elements(e)) {
      blacks.push_back(Reading(c, "black"));
      whites.push_back(Reading(c, "white"));
    }
    FillContrast(blacks, whites);
  });
  each("osd", 3, f.osd, [&](const fw::XmlNode& e) {
    std::vector<std::string> names;
    std::vector<XYZColor> blacks, whites;
    for (const fw::XmlNode& c : Elements(e)) {
      names.push_back(c.GetAttribute("title"));
      blacks.push_back(Reading(c, "black"));
      whites.push_back(Reading(c, "white"));
    }
    FillOSD(names, blacks, whites);
  });
  for (bool colourPart : {true, false}) {
    each("uniformity", 4, f.uniformity, [&](const fw::XmlNode& e) {
      std::vector<XYZColor> readings;
      for (const fw::XmlNode& c : Elements(e)) readings.push_back(Reading(c, ""));
      FillUniformity(e.GetAttribute("title"), readings, colourPart);
    });
  }
  each("calibrationaccuracy", 5, true, [&](const fw::XmlNode& e) {
    std::vector<std::string> names;
    std::vector<Types::LabColor> reference, measured;
    std::vector<double> deltaE;
    std::vector<int64_t> colours;
    for (const fw::XmlNode& c : Elements(e)) {
      names.push_back(c.GetAttribute("name"));
      reference.push_back({Number(c, "oL"), Number(c, "oa"), Number(c, "ob")});
      measured.push_back({Number(c, "mL"), Number(c, "ma"), Number(c, "mb")});
      deltaE.push_back(Number(c, "deltaE"));
      colours.push_back(FirstLayoutColour(c.GetAttribute("mIntRGB")));
    }
    FillColorAccuracy(names, reference, measured, deltaE, Number(e, "min"), Number(e, "max"), Number(e, "avg"),
                      colours);
  });
  BuildSection(true, 6, tab, [&] { FillMonitorRating(); });
  FinishBuild(f, tab, present);
}
