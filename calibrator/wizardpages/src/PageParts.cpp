/*
 * Supplies the shared pieces the pages are built from: styling for labels and panels, pictures, a
 * restyling pass, a refresh throttle, the calibration status texts and a filter for typed
 * characters. Pictures come through ClassicArtwork, which prefers an installed resource and
 * otherwise draws a display; WorkflowArtwork paints further shapes over that result for three
 * known names. The functions keep no state of their own: what must last between calls, such as the
 * throttle's time, belongs to the caller.
 */
#include "PageParts.h"

#include <algorithm>
#include <functional>

#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"

namespace wizardpages {

void StyleFormLabel(fw::Label& label, fw::Control* parent, const std::string& text, double size, bool multiline) {
  if (parent) label.SetParent(parent);
  label.SetFontName("System");
  label.SetFontSize(size);
  label.SetMultiline(multiline);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetAlignment(fw::TextAlignment::Left);
  label.SetText(text);
}

fw::Canvas& AddFormPicture(fw::ControlHost& page, fw::Control* parent, const std::string& name, int left, int top,
                           int width, int height, const std::string& picture) {
  auto& canvas = page.Add<fw::Canvas>(name, left, top, width, height);
  if (parent) canvas.SetParent(parent);
  canvas.SetTransparent(true);
  canvas.SetAllowFocus(false);
  // The picture is made at the canvas's own size, so it fills the canvas without further scaling.
  canvas.SetBackdrop(ClassicArtwork(picture, width, height));
  return canvas;
}

void StyleFormPanel(HelpRectangle& panel, fw::Color fill, fw::Color border, double thickness, fw::Control* parent) {
  if (parent) panel.SetParent(parent);
  panel.SetFillColor(fill);
  panel.SetBorderColor(border);
  panel.SetBorderThickness(thickness);
}

namespace {

// The installed picture of that name, scaled to fit the size and centred
// in it; nil when the resources hold none.
fw::Picture InstalledArtwork(const std::string& picture, int width, int height) {
  fw::Picture installed;
  try {
    installed = fw::PictureOpenFromApp(picture);
  } catch (const fw::UnsupportedFormatException&) {
    return fw::Picture();  // a damaged resource: the drawn artwork instead
  } catch (const fw::IOException&) {
    return fw::Picture();
  }
  // Empty sizes are turned away here because the scale below divides by them.
  if (installed.IsNil() || installed.Width() <= 0 || installed.Height() <= 0) return fw::Picture();
  // The smaller ratio keeps the proportions and fits both sides. A 400 by 200 picture in a 168 by
  // 139 area gets min(0.42, 0.695) = 0.42, so it is drawn 168 by 84 with 27.5 left free above and
  // below. Small pictures are enlarged by the same rule.
  const double scale = std::min(static_cast<double>(width) / installed.Width(),
                                static_cast<double>(height) / installed.Height());
  const double w = installed.Width() * scale, h = installed.Height() * scale;
  fw::Picture art(width, height);
  fw::Graphics& g = art.GetGraphics();
  g.DrawPicture(installed, (width - w) / 2, (height - h) / 2, w, h);
  return art;
}

}  // namespace

// The parts are fractions of the rectangle and are painted from back to front: frame, screen,
// white spot, then the stand. In a 100 by 100 rectangle the frame spans 8 to 70 downwards, the
// neck 70 to 82 and the foot 82 to 88, so each part meets the next.
void DrawDisplayArtwork(fw::Graphics& g, double left, double top, double w, double h, fw::Color screen) {
  g.SetAntiAliased(true);
  g.SetDrawingColor(fw::Color{40, 40, 40});
  g.FillRoundRectangle(left + w * 0.1, top + h * 0.08, w * 0.8, h * 0.62, 8, 8);
  g.SetDrawingColor(screen);
  g.FillRectangle(left + w * 0.14, top + h * 0.13, w * 0.72, h * 0.52);
  g.SetDrawingColor(fw::Color{255, 255, 255});
  // Both diameters come from the width, which keeps the spot round in a rectangle of any
  // proportions.
  g.FillOval(left + w * 0.42, top + h * 0.26, w * 0.16, w * 0.16);
  g.SetDrawingColor(fw::Color{70, 70, 70});
  g.FillRectangle(left + w * 0.45, top + h * 0.7, w * 0.1, h * 0.12);
  g.FillRoundRectangle(left + w * 0.3, top + h * 0.82, w * 0.4, h * 0.06, 4, 4);
}

fw::Picture WorkflowArtwork(const std::string& picture, int width, int height) {
  // The shapes below are painted over this picture, whether it was installed or drawn.
  fw::Picture art = ClassicArtwork(picture, width, height);
  fw::Graphics& g = art.GetGraphics();
  const double w = width, h = height;
  constexpr fw::Color kScreen = fw::ColorFromHex(0xDDE6F0), kAccent = fw::ColorFromHex(0x276CC8),
                      kMuted = fw::ColorFromHex(0x9AA4AE);
  if (picture == "Backdrop_WorkflowCorvasync") {
    // Each display is 0.4 of the width, so they span 0.08 to 0.48 and 0.52 to 0.92 and leave equal
    // margins at the sides.
    for (const double left : {w * 0.08, w * 0.52}) DrawDisplayArtwork(g, left, h * 0.15, w * 0.4, h * 0.7, kScreen);
  } else if (picture == "Backdrop_WorkflowWizard") {
    DrawDisplayArtwork(g, w * 0.04, h * 0.15, w * 0.5, h * 0.7, kScreen);
    // Three steps, the first one done.
    for (int i = 0; i < 3; ++i) {
      const double y = h * (0.24 + 0.2 * i);
      g.SetDrawingColor(i == 0 ? kAccent : kMuted);
      g.FillOval(w * 0.6, y, h * 0.12, h * 0.12);
      g.FillRoundRectangle(w * 0.6 + h * 0.17, y + h * 0.03, w * 0.26, h * 0.06, 4, 4);
    }
  } else if (picture == "Backdrop_WorkflowExpert") {
    DrawDisplayArtwork(g, w * 0.04, h * 0.15, w * 0.5, h * 0.7, kScreen);
    // Sliders, each with its knob.
    for (int i = 0; i < 4; ++i) {
      const double y = h * (0.24 + 0.15 * i);
      g.SetDrawingColor(kMuted);
      g.FillRoundRectangle(w * 0.6, y + h * 0.03, w * 0.34, h * 0.04, 3, 3);
      g.SetDrawingColor(kAccent);
      // (i * 3) % 4 runs through 0, 3, 2, 1, which puts the knobs at 0.64, 0.85, 0.78 and 0.71 of
      // the width, so no two stand at the same place.
      g.FillOval(w * (0.64 + 0.07 * ((i * 3) % 4)), y, h * 0.1, h * 0.1);
    }
  }
  return art;
}

fw::Picture ClassicArtwork(const std::string& picture, int width, int height) {
  // The picture the page names, from the installed resources.
  if (fw::Picture installed = InstalledArtwork(picture, width, height); !installed.IsNil()) return installed;
  // Else a framed screen with a stand, tinted by the picture's name so that
  // the pictures of one page tell apart.
  const size_t hash = std::hash<std::string>{}(picture);
  // Each remainder is at most 119, so the channels stay within 60 to 179, 80 to 199 and 110 to 229
  // and fit a byte. Different bits of the hash feed each channel; two names can still happen to
  // share a tint.
  const fw::Color tint{static_cast<uint8_t>(60 + hash % 120), static_cast<uint8_t>(80 + (hash >> 8) % 120),
                       static_cast<uint8_t>(110 + (hash >> 16) % 120)};
  fw::Picture art(width, height);
  DrawDisplayArtwork(art.GetGraphics(), 0, 0, width, height, tint);
  return art;
}

// The running application's custom text colour takes precedence, and the classic one serves only
// when no application runs. Moves and widening add up, so a second call would shift the page
// again.
void RestyleRoomLightPage(fw::ControlHost& page, HelpRectangle& widened) {
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < page.ControlCount(); ++i) {
    fw::Control* control = page.ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(text);
    if (auto* panel = dynamic_cast<HelpRectangle*>(control)) {
      panel->SetFillColor(ClassicColours::kRect);
      panel->MoveBy(3, 2);
    }
  }
  widened.SetWidth(widened.Width() + 5);
}

bool ActivationDue(std::optional<int64_t>& then, int64_t gapMicroseconds) {
  const int64_t now = fw::Microseconds();
  // A refused activation leaves `then` alone, so a steady stream of them cannot postpone the
  // refresh. With a gap of 1000000, calls at 0, 600000 and 1100000 give true, false, true.
  if (then && now - *then < gapMicroseconds) return false;
  then = now;
  return true;
}

namespace {

// The text with its first "#1" replaced by the value; a later "#1" stays.
std::string WithFirstPlaceholder(std::string text, const std::string& value) {
  if (const size_t at = text.find("#1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

std::string ShowCalibrationStatus(fw::Label& lastCalibrationDate, fw::Label& profileName) {
  const std::string stamp = DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated");
  std::string date = Vask3_10_Strings::IDS_Uncalibrated();
  // The date starts as the uncalibrated text and is replaced only when the stamp parses, so an
  // empty or malformed stamp needs no branch of its own.
  if (fw::Date when; fw::ParseSQLDateTime(stamp, when)) date = fw::ShortDate(when);
  std::string name, extension;
  CMSSupport::GetProfileName(Globals::gGamma, name, extension);
  // An extension without its dot gets one; an empty one becomes the dot
  // alone.
  if (extension.empty() || extension[0] != '.') extension = "." + extension;
  lastCalibrationDate.SetText(WithFirstPlaceholder(Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings7(), date));
  profileName.SetText(WithFirstPlaceholder(Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings8(), name + extension));
  return stamp;
}

// For the text "a/b/c:d" and refused "/:" the result is "abcd" with two beeps. The comparison goes
// char by char, so `refused` must hold only characters of a single byte; a longer one would be
// split and could damage other text.
bool RemoveRefusedCharacters(std::string& text, std::string_view refused) {
  bool removed = false;
  for (const char c : refused) {
    if (text.find(c) == std::string::npos) continue;
    if (HasRunningApp()) RunningApp().DoBeep();
    std::erase(text, c);
    removed = true;
  }
  return removed;
}

}  // namespace wizardpages
