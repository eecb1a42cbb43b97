// Measuring text: the width of a text, the ascent and the line height of a
// font, all in points. Graphics and controls measure through the current
// FontMetrics, which is Qt's (the pinned fonts) unless a test injects another.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace fw {

// A font as the framework names it. An empty name or the name "System"
// gives the system font; a size of 0 or less gives the default size (12).
struct Font {
  std::string name = "System";
  double size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;  // does not change any metric
  friend bool operator==(const Font&, const Font&) = default;
};

// The font file the framework draws a font with: the full path of the file
// that fontconfig matches for its name (the pinned aliases applied), weight
// and slant; nothing when fontconfig matches no file. "System" at size 0 is
// the system interface font at the default size.
std::optional<std::string> FontFile(const Font& font);
// (The way back, from a file's name to its font, is FontForFileName.)

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // The advance of the text drawn on one line (UTF-8; line breaks count as nothing).
  virtual double TextWidth(const std::string& text, const Font& font) = 0;
  virtual double Ascent(const Font& font) = 0;
  // The distance from one baseline to the next (ascent + descent + leading).
  virtual double LineHeight(const Font& font) = 0;
};

// Whether text in a font of that name is set in that font: the system font,
// the names the framework pins to its installed fonts ("Segoe UI",
// "Helvetica", ...) and the families installed on the machine. Other names
// would fall back to whatever the font configuration substitutes.
bool FontExists(const std::string& name);

// The font a font file's name stands for, as texts name fonts by their file
// ("arial.ttf", "LiberationSans-Bold.ttf"): the common file names of the
// fonts the framework pins to its own ("arial*.ttf" to Liberation Sans,
// "cour*.ttf" to Liberation Mono, with their bold and italic faces), else the
// installed font whose file has that name (letter case aside), else the
// name without its extension as a family name. A name that is no file name
// (no font extension) is a family name as it stands. Only the name is
// looked at: no file is opened.
Font FontForFileName(const std::string& fileName, double size = 12);

// The metrics graphics and controls use; never null.
FontMetrics& CurrentFontMetrics();
// Installs other metrics; nullptr goes back to the Qt ones.
void SetFontMetrics(std::shared_ptr<FontMetrics> metrics);
// The metrics of the fonts Qt draws with (the pinned fonts of the framework).
std::shared_ptr<FontMetrics> QtFontMetrics();

// Metrics for tests that need round numbers: every character (UTF-8 code
// point) advances size × advance, bold ones size × boldAdvance; the ascent is
// size × ascent and the line height size × lineHeight, whatever the font name.
class FixedFontMetrics : public FontMetrics {
 public:
  explicit FixedFontMetrics(double advance = 0.5, double boldAdvance = 0.6, double ascent = 0.8,
                            double lineHeight = 1.25)
      : advance_(advance), boldAdvance_(boldAdvance), ascent_(ascent), lineHeight_(lineHeight) {}
  double TextWidth(const std::string& text, const Font& font) override;
  double Ascent(const Font& font) override;
  double LineHeight(const Font& font) override;

 private:
  double advance_, boldAdvance_, ascent_, lineHeight_;
};

}  // namespace fw
