// The RTF writer. The subset written: the header "{\rtf1\ansi\deff0", a
// font table "{\fonttbl{\f0\fnil NAME;}...}" of the fonts the runs use in
// order of first use, the paper and margins (\paperw \paperh \margl \margr
// \margt \margb, twips), then per paragraph "\pard" with \sbN (space before)
// and \liN (left margin) in twips, "\page" before a paragraph with a page
// break, each run as "{\fN\fsN text}" (\fs in half-points, \b when bold) and
// each picture as "{\pict\pngblip\picwN\pichN\picwgoalN\pichgoalN HEX}",
// closed by "\par". Text is escaped: "\", "{" and "}" get a backslash,
// characters past ASCII become "\uN?" (UTF-16, signed), a tab "\tab", a line
// feed "\line"; other control characters are dropped. A picture that cannot
// be encoded is left out, its paragraph says "[picture]".
#include <cmath>
#include <cstdio>
#include <deque>

#include "richtext/richtext.h"
#include "utf8/utf8.h"

namespace ftc {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr char kPicturePlaceholder[] = "[picture]";


long Twips(double inches) { return std::lround(inches * kTwipsPerInch); }

void AppendUtf16Escape(std::string& out, unsigned unit) {
  out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
}

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0, length = 0; pos < text.size(); pos += length) {
    char32_t c = utf8::Decode(text, pos, length);
    if (c == utf8::kInvalid) c = utf8::kReplacement;
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c < 0x20 || c == 0x7F) {
      // other control characters carry nothing a reader could show
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      AppendUtf16Escape(out, static_cast<unsigned>(c));
    } else {
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      AppendUtf16Escape(out, 0xD800 + (v >> 10));
      AppendUtf16Escape(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

// A font name as the table holds it: escaped, without the ";" that ends it.
std::string TableName(const std::string& name) {
  std::string clean;
  for (char c : name)
    if (c != ';') clean += c;
  return Escaped(clean.empty() ? std::string("System") : clean);
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2 + bytes.size() / 64 + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 64 == 0) out += '\n';
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

std::string FTDocument::getRTF() const {
  // Each picture is encoded once, however often the document shows it; one
  // that cannot be encoded gives no bytes.
  std::deque<std::pair<fw::Picture, std::string>> encoded;  // references stay valid as it grows
  const auto png = [&](const fw::Picture& picture) -> const std::string& {
    for (const auto& [known, bytes] : encoded)
      if (known.SameObject(picture)) return bytes;
    std::string bytes;
    try {
      if (picture && picture.Width() > 0 && picture.Height() > 0) bytes = picture.PNGData();
    } catch (const std::exception&) {
      bytes.clear();
    }
    encoded.emplace_back(picture, std::move(bytes));
    return encoded.back().second;
  };

  std::vector<std::string> fonts;
  const auto fontIndex = [&](const std::string& name) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i] == name) return i;
    fonts.push_back(name);
    return fonts.size() - 1;
  };
  std::string body;
  bool first = true;
  for (const auto& p : paragraphs_) {
    if (p->pageBreak() && !first) body += "\\page\n";
    first = false;
    body += "\\pard\\sb" + std::to_string(Twips(p->beforeSpace())) + "\\li" + std::to_string(Twips(p->leftMargin()));
    bool placeholder = false;
    for (const FTObject& o : p->objects()) {
      if (const auto* run = std::get_if<FTStyleRun>(&o)) {
        const size_t f = fontIndex(run->fontName());
        body += "{\\f" + std::to_string(f) + "\\fs" + std::to_string(std::lround(run->size() * 2)) +
                (run->Font().bold ? "\\b" : "") + " " + Escaped(run->text()) + "}";
        continue;
      }
      const FTPicture& pic = std::get<FTPicture>(o);
      const std::string& bytes = png(pic.picture());
      if (bytes.empty()) {
        placeholder = true;
        continue;
      }
      body += "{\\pict\\pngblip\\picw" + std::to_string(pic.picture().Width()) + "\\pich" +
              std::to_string(pic.picture().Height()) + "\\picwgoal" +
              std::to_string(std::lround(pic.widthPoints() * 20)) + "\\pichgoal" +
              std::to_string(std::lround(pic.heightPoints() * 20)) + "\n" + Hex(bytes) + "}";
    }
    if (placeholder) body += std::string(" ") + kPicturePlaceholder;
    body += "\\par\n";
  }
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  if (fonts.empty()) fonts.push_back("System");
  for (size_t i = 0; i < fonts.size(); ++i) rtf += "{\\f" + std::to_string(i) + "\\fnil " + TableName(fonts[i]) + ";}";
  rtf += "}\n\\paperw" + std::to_string(Twips(pageWidth_)) + "\\paperh" + std::to_string(Twips(pageHeight_)) +
         "\\margl" + std::to_string(Twips(left_)) + "\\margr" + std::to_string(Twips(right_)) + "\\margt" +
         std::to_string(Twips(top_)) + "\\margb" + std::to_string(Twips(bottom_)) + "\n";
  rtf += body + "}\n";
  return rtf;
}

}  // namespace ftc
