// The uncorrected-primaries tag 'MV02': the XYZ of the display's red, green,
// blue and white measured before the calibration corrected them, as a
// one-line XML text in an ICC textType tag:
//   <?xml version="1.0" encoding="UTF-8"?><Uncorrected><R>X;Y;Z</R><G>…</G><B>…</B><W>…</W></Uncorrected>
// Numbers have four decimals and "." as the decimal point in every locale.
#include <map>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"

namespace ICCSupport {
namespace {

constexpr OSType kMV02 = colorsync::MakeSignature("MV02");

XYZColor FromPlugin(const plugins::XYZColor& c) { return XYZColor{c.X, c.Y, c.Z}; }

}  // namespace

std::string XYZ2Str(const XYZColor& color) {
  std::string text = fw::Format(color.X, "#0.0000") + ";" + fw::Format(color.Y, "#0.0000") + ";" +
                     fw::Format(color.Z, "#0.0000");
  // The pattern has no grouping: a "," can only be a decimal comma.
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

XYZColor Str2XYZ(const std::string& text) {
  double field[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    field[i] = fw::Val(text.substr(start, end - start));
    start = end + 1;
  }
  return XYZColor{field[0], field[1], field[2]};
}

void ParseXmlToDict(std::map<std::string, std::string>& dict, const fw::XmlNode& node) {
  // Walks the subtree in document order without recursion, so that a deeply
  // nested text cannot exhaust the stack.
  fw::XmlNode current = node.FirstChild();
  while (!current.IsNull()) {
    if (current.GetType() == fw::XmlNode::Type::Text) dict[current.Parent().Name()] = current.Value();
    fw::XmlNode next = current.FirstChild();
    while (next.IsNull() && !(current == node)) {
      next = current.NextSibling();
      if (next.IsNull()) current = current.Parent();
    }
    if (next.IsNull()) break;
    current = next;
  }
}

std::vector<uint8_t> MV02_Write1(const plugins::Lumtra& gamma) {
  fw::XmlDocument doc;
  fw::XmlNode root = doc.AppendChild(doc.CreateElement("Uncorrected"));
  using Getter = void (plugins::Lumtra::*)(plugins::XYZColor&) const;
  const std::pair<const char*, Getter> colours[] = {{"R", &plugins::Lumtra::GetUncorrectedRed},
                                                    {"G", &plugins::Lumtra::GetUncorrectedGreen},
                                                    {"B", &plugins::Lumtra::GetUncorrectedBlue},
                                                    {"W", &plugins::Lumtra::GetUncorrectedWhite}};
  for (const auto& [name, get] : colours) {
    plugins::XYZColor c;
    (gamma.*get)(c);
    fw::XmlNode element = root.AppendChild(doc.CreateElement(name));
    element.AppendChild(doc.CreateTextNode(XYZ2Str(FromPlugin(c))));
  }
  return MakeTextTypeTag(doc.ToString());
}

int64_t MV02_Read(const fw::FolderItem& file, XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor& white) {
  OpenedProfile profile;
  if (int64_t s = profile.OpenFile(file)) return s;
  std::vector<uint8_t> tag;
  int64_t s = 0;
  if (!ReadTag(profile.get(), kMV02, tag, &s)) return s;
  std::string text;
  if (!PrivateTextTagText(tag, text)) return 1;
  std::map<std::string, std::string> dict;
  try {
    fw::XmlDocument doc = fw::XmlDocument::Parse(text);
    if (doc.DocumentElement().IsNull()) return 1;
    ParseXmlToDict(dict, doc.DocumentElement());
  } catch (const fw::XMLException&) {
    return 1;
  }
  const char* keys[4] = {"R", "G", "B", "W"};
  for (const char* key : keys)
    if (!dict.count(key)) return 2;
  red = Str2XYZ(dict["R"]);
  green = Str2XYZ(dict["G"]);
  blue = Str2XYZ(dict["B"]);
  white = Str2XYZ(dict["W"]);
  return 0;
}

}  // namespace ICCSupport
