/*
 * Paints the colour patches that a test measures, over the whole display under test. A test sets
 * the colour and mode fields and calls Redraw; Event_Paint then picks the checkerboard, single
 * cell, results or plain picture. Two counters, asked_ and painted_, compare the look now
 * requested with the look last painted, so PatchOnScreen can tell whether the current patch has
 * been painted. The window and the run's dialogs are tied by ownership, which keeps the dialogs
 * above it.
 */
#include "analysis_windows/wndPatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_windows/TestRunDialog.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "globals/Placement.h"
#include "windowcolorspace/WindowColorSpace.h"

namespace {

uint32_t DisplayUnderTest() { return globals::gGamma.IsNil() ? 0 : globals::gGamma.GetMonitorHandle(); }

int Whole(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// Rounds to the nearest of 256 levels and clamps: 0.5 gives 128, 1.2 gives 255 and negative values
// give 0.
uint8_t DeviceColor::Level(double component) {
  const double v = std::floor(component * 255.0 + 0.5);
  if (!(v > 0)) return 0;  // also not-a-number
  return static_cast<uint8_t>(std::min(v, 255.0));
}

fw::Color DeviceColor::Drive() const { return fw::RGB(Level(red), Level(green), Level(blue)); }

// The menu bar is hidden before the window's own settings are applied.
wndPatch::wndPatch() {
  SetMenuBarVisible(false);
  Layout();
  CreateControls();
  UpdateNSColorSpace();
  SetDisplayTypeForThisDisplay();
}

void wndPatch::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::Borderless);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds({0, 0, 600, 400});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::RGB(0, 0, 0));
}

// The window has no controls: it only paints.
void wndPatch::CreateControls() { fw::FormStep(this, __func__); }

std::shared_ptr<wndPatch> wndPatch::Instance() { return fw::ImplicitInstance<wndPatch>(); }

std::shared_ptr<wndPatch> wndPatch::IfOpen() {
  return std::static_pointer_cast<wndPatch>(fw::detail::FindOpenWindow(typeid(wndPatch)));
}

// Colour space and display type are read again after the positioning, since the constructor read
// them before the window was moved to its display. The owner loop covers dialogs opened earlier;
// TestRunDialog::Event_Opening covers those opened later.
void wndPatch::Event_Opening() {
  SetMenuBarVisible(false);
  Utils::PositionWindowOnThisDevice(this, DisplayUnderTest(), 4);
  UpdateNSColorSpace();
  SetDisplayTypeForThisDisplay();
  patchcolor = fw::RGB(0, 0, 0);
  // The run's dialogs already open stay above it.
  if (fw::Application* app = fw::Application::Current())
    for (int i = 0; i < app->WindowCount(); ++i)
      if (auto* dialog = dynamic_cast<TestRunDialog*>(app->WindowAt(i))) dialog->SetOwner(this);
}

void wndPatch::UpdateNSColorSpace() {
  m_colorspace = colorsync::ColorSpace();
  m_colorspace = WindowColorSpace::ForWindow(this);
}

void wndPatch::Redraw() {
  Refresh(true);
  // The pause of the checkerboard and cell modes, after the paint rather
  // than inside it: events run in it, and a paint must not be re-entered.
  if (checkboard || uniformity) fw::AllowEventsFor(5);
}

// Collects what the paint methods depend on. A new field that changes the picture must be added
// here too, or PatchOnScreen would go on reporting the old picture as current.
wndPatch::Look wndPatch::Current() const {
  Look l{};
  l.colour = patchcolorNS;
  l.plain = patchcolor;
  l.checkboard = checkboard;
  l.uniformity = uniformity;
  l.results = showuniformityresult;
  l.frameworkColour = globals::currentthread == 6;
  l.line = patchline;
  l.number = patchnumber;
  l.level = IREpercentage;
  l.luminance = measuredluminance;
  l.difference = differencepercentage;
  l.width = Width();
  l.height = Height();
  return l;
}

// Counts changes of look, not calls: setting the same colour again leaves the count as it is. The
// first call counts as a change.
void wndPatch::NoteAsked() {
  const Look now = Current();
  if (!lastAsked_ || !(*lastAsked_ == now)) {
    lastAsked_ = now;
    ++asked_;
  }
}

uint64_t wndPatch::PatchesAsked() {
  NoteAsked();
  return asked_;
}

// Changing a field makes asked_ move ahead of painted_, so this is false until the next paint has
// caught up.
bool wndPatch::PatchOnScreen() {
  NoteAsked();
  return Visible() && painted_ == asked_;
}

void wndPatch::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // Has to come before the drawing, so that painted_ below takes the number of the look being
  // drawn. The modes are tested in order: checkerboard wins over cell, and cell over results.
  NoteAsked();
  g.SetFontName("System");
  g.SetFontSize(18);
  g.SetBold(true);
  g.SetAntiAliased(false);
  if (checkboard)
    PaintCheckerboard(g);
  else if (uniformity)
    PaintCell(g);
  else if (showuniformityresult)
    PaintResults(g);
  else
    PaintPlain(g);
  painted_ = asked_;
}

// The tiles are laid out from the bottom left with y upwards, as the
// original drawing context does; each is turned into the window's top-down
// coordinates here.
void wndPatch::PaintCheckerboard(fw::Graphics& g) {
  if (!patchcolorNS) return;  // no caller selects the mode without a colour
  // Red alone decides the opposite colour: above 0.5 it is black, otherwise white, so exactly 0.5
  // gives white.
  const DeviceColor contrast{m_colorspace, patchcolorNS->red > 0.5 ? 0.0 : 1.0,
                             patchcolorNS->red > 0.5 ? 0.0 : 1.0, patchcolorNS->red > 0.5 ? 0.0 : 1.0, 1.0};
  // Cutting the thirds can leave a strip of background. At 1000 × 1000 the tiles are 333 wide and
  // high, and one pixel stays free at the right and, as rows count from the bottom, at the top.
  const int w = Whole(Width() / 3.0), h = Whole(Height() / 3.0);
  const auto tile = [&](int x, int yUp) { g.FillRectangle(x, Height() - yUp - h, w, h); };
  g.SetDrawingColor(patchcolorNS->Drive());
  // The patch colour takes the four corners and the centre; the contrast takes the four tiles
  // between them.
  tile(0, 0), tile(2 * w, 0), tile(w, h), tile(0, 2 * h), tile(2 * w, 2 * h);
  g.SetDrawingColor(contrast.Drive());
  tile(w, 0), tile(0, h), tile(2 * w, h), tile(w, 2 * h);
}

// The window is cleared to black, then one cell is filled. At 1920 × 1080 with three cells a line,
// number 5 gives x = 2 × 640 = 1280 and yUp = 1 × 360, which is 360 from the top: right column,
// middle row.
void wndPatch::PaintCell(fw::Graphics& g) {
  const int64_t line = std::max<int64_t>(patchline, 1);
  const int cw = Whole(static_cast<double>(Width()) / line), ch = Whole(static_cast<double>(Height()) / line);
  g.SetDrawingColor(fw::RGB(0, 0, 0));
  g.FillRectangle(0, 0, Width(), Height());
  if (!patchcolorNS) return;
  const int64_t x = (patchnumber % line) * cw;
  const int64_t yUp = (line - 1 - patchnumber / line) * ch;
  g.SetDrawingColor(patchcolorNS->Drive());
  g.FillRectangle(static_cast<double>(x), static_cast<double>(Height() - yUp - ch), cw, ch);
}

// Writes nine blocks of three lines, each centred in its cell. With a cell 360 high and text 20
// high the lines start 150, 170 and 190 below the cell's top.
void wndPatch::PaintResults(fw::Graphics& g) {
  const int64_t line = std::max<int64_t>(patchline, 1);
  const int cw = Whole(static_cast<double>(Width()) / line), ch = Whole(static_cast<double>(Height()) / line);
  g.SetDrawingColor(fw::RGB(0, 0, 0));
  g.FillRectangle(0, 0, Width(), Height());
  g.SetDrawingColor(fw::RGB(255, 255, 255));
  const double th = g.TextHeight();
  for (int i = 0; i < 9; ++i) {
    const int64_t column = i % line, row = i / line;
    const std::array<std::string, 3> lines = ResultTexts(i);
    for (int k = 0; k < 3; ++k) {
      const double x = (cw - g.TextWidth(lines[k])) / 2 + static_cast<double>(cw * column);
      const double y = (ch - 3 * th) / 2 + static_cast<double>(ch * row) + k * th;
      g.DrawText(lines[k], x, y);
    }
  }
}

std::array<std::string, 3> wndPatch::ResultTexts(int cell) const {
  // The remainder keeps the index within 0 to 8.
  const size_t i = static_cast<size_t>(cell) % 9;
  return {pxr::PXR_Strings1::kMeasuredValue() + " " + fw::Format(measuredluminance[i], "#0"),
          pxr::PXR_Strings1::kDifferencePercentage() + " " + fw::Format(differencepercentage[i], "#0.0") + "%",
          pxr::PXR_Strings1::kIRE() + " " + std::to_string(IREpercentage) + "%"};
}

void wndPatch::PaintPlain(fw::Graphics& g) {
  // Test 6 is painted with patchcolor as it is; the other tests go through patchcolorNS and its
  // rounded drive levels. Current records this choice as frameworkColour.
  if (globals::currentthread == 6) {
    g.SetDrawingColor(patchcolor);
    g.FillRectangle(0, 0, Width(), Height());
    return;
  }
  // Before the first colour the black background shows.
  if (!patchcolorNS) return;
  g.SetDrawingColor(patchcolorNS->Drive());
  g.FillRectangle(0, 0, Whole(g.Width()), Whole(g.Height()));
}
