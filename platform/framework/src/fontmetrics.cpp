// Fonts: the fontconfig aliases that pin the framework's font names to the
// fonts installed with the project, the Qt font for a framework font, and
// the metrics graphics and controls measure text with.
#include "fw/fontmetrics.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "fw/exceptions.h"
#include "graphics_internal.h"

namespace fw {
namespace {

// Loaded after the system's configuration, so these rules run last and win
// over the metric aliases the distribution ships (which would send Segoe UI
// to the default font). Arial goes to Liberation Sans, whose widths are
// Arial's, whatever else the machine has installed. Each rule looks at the
// requested family only (qual="first"): the fallback lists name Helvetica
// too. Type 1 fonts are left out so that Nimbus Sans comes from its
// OpenType files, whose metrics scale linearly (FreeType rounds the line
// metrics of Type 1 faces).
constexpr char kFontAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont><pattern><patelt name="fontformat"><string>Type 1</string></patelt></pattern></rejectfont>
  </selectfont>
  <match target="pattern">
    <test name="family" qual="first"><string>Helvetica</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Nimbus Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Helvetica-Light</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Nimbus Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Segoe UI</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Arial</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>System</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Courier</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Monaco</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Liberation Mono</string></edit>
  </match>
</fontconfig>
)";

constexpr double kDefaultFontSize = 12;

void RequireGuiApplication() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw UnsupportedOperationException("fonts and text need the GUI application, which has not been created");
}

// Metrics are taken on a 72-dpi device, where a point is one unit.
const QImage& MetricsDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(static_cast<int>(std::lround(72 / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(72 / 0.0254)));
    return image;
  }();
  return device;
}

class QtMetrics : public FontMetrics {
 public:
  double TextWidth(const std::string& text, const Font& font) override {
    QString s = QString::fromStdString(text);
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return Metrics(font).horizontalAdvance(s);
  }
  double Ascent(const Font& font) override { return Metrics(font).ascent(); }
  double LineHeight(const Font& font) override { return Metrics(font).lineSpacing(); }

 private:
  QFontMetricsF Metrics(const Font& font) {
    return QFontMetricsF(detail::ToQFont(font, &MetricsDevice()), &MetricsDevice());
  }
};

// Main thread only, like all drawing.
std::shared_ptr<FontMetrics>& Installed() {
  static std::shared_ptr<FontMetrics> metrics;
  return metrics;
}

size_t CodePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80 && c != '\r' && c != '\n') ++n;
  return n;
}

// Runs while the application object is made, before Qt resolves any font,
// so that widgets' fonts resolve through the aliases too. A core
// application (no text) leaves fontconfig alone.
void InstallAliasesAtStart() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) detail::InstallFontAliases();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallAliasesAtStart)

namespace detail {

void InstallFontAliases() {
  static std::once_flag once;
  std::call_once(once, [] {
    // A fresh configuration: the system's files, then the aliases, then the
    // font list (the font selection applies while the list is built).
    FcConfig* config = FcInitLoadConfig();
    bool ok = config &&
              FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontAliases), FcTrue) &&
              FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    if (config) FcConfigDestroy(config);  // the current configuration keeps its own reference
    if (!ok) std::fprintf(stderr, "fw: the font aliases could not be loaded; text follows the system's fonts\n");
  });
}

QFont ToQFont(const Font& font, const QPaintDevice* device) {
  RequireGuiApplication();
  InstallFontAliases();
  QFont f(QString::fromStdString(font.name.empty() ? std::string("System") : font.name));
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  double size = font.size > 0 ? font.size : kDefaultFontSize;
  int dpi = device ? device->logicalDpiY() : 72;
  f.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 72));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

}  // namespace detail

bool FontExists(const std::string& name) {
  static const char* const kPinned[] = {"System", "Segoe UI", "Helvetica", "Helvetica-Light", "Arial",
                                        "Courier", "Monaco"};
  if (name.empty()) return true;
  for (const char* pinned : kPinned)
    if (name == pinned) return true;
  RequireGuiApplication();
  detail::InstallFontAliases();
  return QFontDatabase::hasFamily(QString::fromStdString(name));
}


FontMetrics& CurrentFontMetrics() {
  if (!Installed()) Installed() = QtFontMetrics();
  return *Installed();
}

void SetFontMetrics(std::shared_ptr<FontMetrics> metrics) {
  Installed() = std::move(metrics);
}

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The installed font whose file is called `lowerName`, through fontconfig.
std::optional<Font> InstalledFontFile(const std::string& lowerName) {
  detail::InstallFontAliases();
  std::optional<Font> found;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* fonts = (pattern && objects) ? FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
      continue;
    std::string path = reinterpret_cast<const char*>(file);
    if (Lower(path.substr(path.find_last_of('/') + 1)) != lowerName) continue;
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
    Font f;
    f.name = reinterpret_cast<const char*>(family);
    f.bold = weight >= FC_WEIGHT_BOLD;
    f.italic = slant != FC_SLANT_ROMAN;
    found = f;
  }
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  return found;
}

}  // namespace

Font FontForFileName(const std::string& fileName, double size) {
  Font font;
  font.size = size;
  const std::string lower = Lower(fileName);
  const size_t dot = lower.find_last_of('.');
  const std::string extension = dot == std::string::npos ? "" : lower.substr(dot);
  if (extension != ".ttf" && extension != ".ttc" && extension != ".otf") {
    font.name = fileName;
    return font;
  }
  struct Known {
    const char* file;
    const char* family;
    bool bold, italic;
  };
  static constexpr Known kKnown[] = {
      {"arial.ttf", "Arial", false, false},    {"arialbd.ttf", "Arial", true, false},
      {"ariali.ttf", "Arial", false, true},    {"arialbi.ttf", "Arial", true, true},
      {"cour.ttf", "Courier", false, false},   {"courbd.ttf", "Courier", true, false},
      {"couri.ttf", "Courier", false, true},   {"courbi.ttf", "Courier", true, true},
  };
  for (const Known& k : kKnown)
    if (lower == k.file) {
      font.name = k.family;
      font.bold = k.bold;
      font.italic = k.italic;
      return font;
    }
  // The font list is read once per name (main thread only, like all text).
  static std::map<std::string, Font> looked;
  auto found = looked.find(lower);
  if (found == looked.end()) {
    Font named;
    named.name = fileName.substr(0, dot);
    found = looked.emplace(lower, InstalledFontFile(lower).value_or(named)).first;
  }
  font = found->second;
  font.size = size;
  return font;
}

std::shared_ptr<FontMetrics> QtFontMetrics() {
  static std::shared_ptr<FontMetrics> qt = std::make_shared<QtMetrics>();
  return qt;
}

double FixedFontMetrics::TextWidth(const std::string& text, const Font& font) {
  double size = font.size > 0 ? font.size : kDefaultFontSize;
  return static_cast<double>(CodePoints(text)) * size * (font.bold ? boldAdvance_ : advance_);
}

double FixedFontMetrics::Ascent(const Font& font) { return (font.size > 0 ? font.size : kDefaultFontSize) * ascent_; }

double FixedFontMetrics::LineHeight(const Font& font) {
  return (font.size > 0 ? font.size : kDefaultFontSize) * lineHeight_;
}

}  // namespace fw

namespace fw {

std::optional<std::string> FontFile(const Font& font) {
  detail::InstallFontAliases();
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  const std::string family = font.name.empty() ? std::string("System") : font.name;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_SIZE, font.size > 0 ? font.size : kDefaultFontSize);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<std::string> file;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path && *path)
    file = reinterpret_cast<const char*>(path);
  FcPatternDestroy(match);
  return file;
}

}  // namespace fw
