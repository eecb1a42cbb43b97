/*
 * Draws a chromaticity chart that sets up to two installed display profiles against one standard
 * colour space, and writes each profile's coverage of that space in a label above the chart.
 * Event_Update reloads the installed profiles, refills both pop-ups and reads the colours of the
 * selected files into points_; a later pick in a pop-up reads just its own entry again. Changes of
 * a box or pop-up lead to FillGamut, which builds the picture off screen, keeps it in FilledGamut_
 * and asks the canvas to repaint. Until Event_Opening clears mInitializing, FillGamut does
 * nothing.
 */
#include "overview/overviewCompare.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "app/App.h"
#include "colorsync/folders.h"
#include "colorsync/icc.h"
#include "colour/gamut_chart.h"
#include "colour/gamut_coverage.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "fw/window.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "icc/ICCSupport.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"
#include "wizardtargets/Popups.h"

namespace Compare = TavrelUI::Strings::Overview::Compare;

namespace {

using Space = overviewCompare::StandardSpace;

// The position in this array is also the index into compare_ and into the texts and handlers in
// the constructor, so a new space or a new order has to be carried through all of them. The number
// after the three primaries is the code for PercentOfColorspace_xy and is not the position: the
// entry at 0 has code 2, the one at 2 has code 1. Two of the blue points have a negative y, which
// the chart code has to accept.
const std::array<Space, overviewCompare::kSpaces> kStandardSpaces{{
    {"valueCompareRGB", {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 2, &Compare::PercentRGBText},
    {"valueCompareNTSC", {0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}, 3, &Compare::PercentNTSCText},
    {"valueCompareAdobeRGB", {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 1, &Compare::PercentAdobeRGBText},
    {"valueCompareP3", {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, 4, &Compare::PercentP3Text},
    {"valueCompareRec2020", {0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, 5, &Compare::PercentRec2020Text},
    {"valueCompareACESAP1", {0.713, 0.293}, {0.165, 0.83}, {0.128, 0.044}, 6, &Compare::PercentACESAP1Text},
    {"valueCompareACESAP0", {0.7347, 0.2653}, {0.0, 1.0}, {0.0001, -0.077}, 7, &Compare::PercentACESAP0Text},
    {"valueCompareDavinci", {0.8, 0.313}, {0.1682, 0.9877}, {0.079, -0.1155}, 8, &Compare::PercentDavinciText},
}};

// The profiles keep these colours whatever space is compared; the standard triangle takes the text
// colour of its box instead.
constexpr fw::Color kFirstProfile = fw::ColorFromHex(0xFF0000), kSecondProfile = fw::ColorFromHex(0x0000FF);
constexpr fw::Color kChartBackground = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kCanvasFill = fw::ColorFromHex(0xFEFEFE);

}  // namespace

// --- the coverage labels -----------------------------------------------------------

overviewCompare::labelAdobeRGB::labelAdobeRGB() {
  // Both coverage labels are of this class. This text stands only until FillGamut writes a
  // percentage over it.
  SetText(Compare::AdobeRGBLabel());
  SetTextColor(fw::ColorFromHex(0x000000));
  SetAlignment(fw::TextAlignment::Center);
  SetTransparent(true);
  SetTabIndex(1);
  SetIndex(0);
}

// The delegated constructor sets index 0, so the real index has to be set after it.
overviewCompare::labelAdobeRGB::labelAdobeRGB(int index) : labelAdobeRGB() { SetIndex(index); }

const std::array<overviewCompare::StandardSpace, overviewCompare::kSpaces>& overviewCompare::StandardSpaces() {
  return kStandardSpaces;
}

// --- the panel ---------------------------------------------------------------------

overviewCompare::overviewCompare() {
  using TavrelUI::OmbrixOptionBox;
  gamutIcon_ = &Add<fw::Canvas>("gamutIcon", 6, 39, 404, 400);
  // The list of damaged rectangles is ignored; a paint always covers the whole canvas.
  gamutIcon_->onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) { gamutIcon_Paint(g); };
  labels_[0] = &Add<labelAdobeRGB>("labelAdobeRGB", 6, 15, 202, 20, 0);

  header_ = &Add<TavrelUI::OmbrixHeaderSmall>("header", 415, 25, 328, 59);
  header_->SetMultiline(true);
  header_->SetTextColor(fw::ColorFromHex(0x000000));
  header_->SetText(Compare::Header());

  auto popup = [this](const char* name, int top) {
    auto& menu = Add<TavrelUI::OmbrixPopupMenu>(name, 451, top, 292, 38);
    menu.SetUnselectedText(Compare::NoProfileText());
    return &menu;
  };
  auto checkbox = [this](const char* name, int top) {
    auto& box = Add<OmbrixOptionBox>(name, 417, top, 22, 22);
    box.SetType(OmbrixOptionBox::Checkbox);
    return &box;
  };
  valueProfileOne_ = popup("valueProfileOne", 123);
  valueProfileTwoActive_ = checkbox("valueProfileTwoActive", 182);
  valueProfileOneActive_ = checkbox("valueProfileOneActive", 132);
  headerProfiles_ = &Add<TavrelUI::OmbrixHeaderControl>("headerProfiles", 416, 91, 328, 20);
  headerProfiles_->SetTextColor(fw::ColorFromHex(0x000000));
  headerProfiles_->SetText(Compare::ChooseLabel());
  valueProfileTwo_ = popup("valueProfileTwo", 173);

  // These are functions, not strings, so each text is fetched when its box is made. Their order
  // has to match StandardSpaces().
  std::string (*const texts[kSpaces])(std::string_view) = {
      &Compare::sRGBValue,    &Compare::NTSCValue,    &Compare::AdobeRGBValue, &Compare::P3Value,
      &Compare::Rec2020Value, &Compare::ACESAP1Value, &Compare::ACESAP0Value, &Compare::DavinciValue};
  // The shared group name makes the boxes exclude one another. The first space starts ticked, so
  // FillGamut has a space to compare with from its first run.
  auto space = [&](size_t i, int left, int top) {
    auto& box = Add<OmbrixOptionBox>(kStandardSpaces[i].box, left, top, 150, 22);
    box.SetType(OmbrixOptionBox::Radio);
    box.SetGroupName("compare");
    box.SetOverrideTextColor(true);
    box.SetText(texts[i]({}));
    box.SetValue(i == 0);
    compare_[i] = &box;
  };
  // The boxes stand in two columns of four, 34 apart: spaces 0 to 3 at left 416 with tops 257,
  // 291, 325 and 359, and spaces 4 to 7 at left 585 with the same tops.
  for (size_t i = 0; i < 4; ++i) space(i, 416, 257 + 34 * static_cast<int>(i));
  headerCompare_ = &Add<TavrelUI::OmbrixHeaderControl>("headerCompare", 416, 225, 253, 20);
  headerCompare_->SetTextColor(fw::ColorFromHex(0x000000));
  headerCompare_->SetText(Compare::ToLabel());
  labels_[1] = &Add<labelAdobeRGB>("labelAdobeRGB", 208, 15, 202, 20, 1);
  for (size_t i = 4; i < kSpaces; ++i) space(i, 585, 257 + 34 * static_cast<int>(i - 4));

  // The handlers are attached after the starting values are set, so the first tick above calls
  // none of them.
  valueProfileOne_->onSelectionChanged = [this] { valueProfileOne_SelectionChanged(); };
  valueProfileTwo_->onSelectionChanged = [this] { valueProfileTwo_SelectionChanged(); };
  valueProfileOneActive_->onValueChanged = [this] { valueProfileOneActive_ValueChanged(); };
  valueProfileTwoActive_->onValueChanged = [this] { valueProfileTwoActive_ValueChanged(); };
  // In the order of StandardSpaces().
  static constexpr void (overviewCompare::*kCompareHandlers[kSpaces])() = {
      &overviewCompare::valueCompareRGB_ValueChanged,     &overviewCompare::valueCompareNTSC_ValueChanged,
      &overviewCompare::valueCompareAdobeRGB_ValueChanged, &overviewCompare::valueCompareP3_ValueChanged,
      &overviewCompare::valueCompareRec2020_ValueChanged, &overviewCompare::valueCompareACESAP1_ValueChanged,
      &overviewCompare::valueCompareACESAP0_ValueChanged, &overviewCompare::valueCompareDavinci_ValueChanged};
  for (size_t i = 0; i < kSpaces; ++i) {
    // The handler is copied into each closure. A reference to i would dangle once the loop has
    // ended.
    compare_[i]->onValueChanged = [this, handler = kCompareHandlers[i]] { (this->*handler)(); };
  }
}

// The ticks are set while mInitializing still holds FillGamut back; clearing the flag first would
// let these changes build charts already.
void overviewCompare::Event_Opening() {
  valueProfileOneActive_->SetValue(true);  // draws nothing yet: still opening
  valueProfileTwoActive_->SetValue(false);
  // Replaces the plain text given in the constructor; the escape puts a single backslash in the
  // label.
  compare_[0]->SetText(Compare::sRGBValue() + " \\ Rec709");
  // FillGamut draws the standard triangle in the text colour of its box, so a change here changes
  // the chart too.
  for (TavrelUI::OmbrixOptionBox* box : compare_) box->SetTextColor(fw::ColorFromHex(0x000000));
  mInitializing = false;
  OmbrixContainer::Event_Opening();
}

void overviewCompare::Event_Update() {
  {
    TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixPopupMenu> one(*valueProfileOne_), two(*valueProfileTwo_);
    TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixOptionBox> oneActive(*valueProfileOneActive_),
        twoActive(*valueProfileTwoActive_);
    // A selection change ticks the box of its profile, and filling a menu sets a selection. Saving
    // the ticks here and restoring them after both menus are filled keeps the user's choice: a
    // second profile that was off stays off.
    const bool firstTicked = valueProfileOneActive_->Value(), secondTicked = valueProfileTwoActive_->Value();
    valueProfileOneActive_->SetValue(false);
    valueProfileTwoActive_->SetValue(false);
    loadProfiles();
    populatePopupMenu(*valueProfileOne_, true, m1stDisplayProfile_);
    populatePopupMenu(*valueProfileTwo_, false, m2ndDisplayProfile_);
    valueProfileOneActive_->SetValue(firstTicked);
    valueProfileTwoActive_->SetValue(secondTicked);
  }
  const TavrelUI::OmbrixPopupMenu* menus[2] = {valueProfileOne_, valueProfileTwo_};
  const std::vector<fw::FolderItem>* files[2] = {&m1stDisplayProfile_, &m2ndDisplayProfile_};
  for (int p = 0; p < 2; ++p) {
    const int at = menus[p]->IndexOf(menus[p]->SelectedItem());
    // With no selection, or an index past the file list, the profile is skipped and points_ keeps
    // its earlier colours.
    if (at < 0 || files[p]->empty() || at >= static_cast<int>(files[p]->size())) continue;
    auto& c = points_[p];
    GetRGBW((*files[p])[at], c[0], c[1], c[2], c[3]);
  }
  FillGamut();
  OmbrixContainer::Event_Update();
}

void overviewCompare::valueProfileOne_SelectionChanged() { profileSelectionChanged(0); }
void overviewCompare::valueProfileTwo_SelectionChanged() { profileSelectionChanged(1); }
// The handlers need not say which box changed, because FillGamut reads the state of all boxes
// itself.
void overviewCompare::valueProfileOneActive_ValueChanged() { FillGamut(); }
void overviewCompare::valueProfileTwoActive_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareRGB_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareNTSC_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareAdobeRGB_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareP3_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareRec2020_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareACESAP1_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareACESAP0_ValueChanged() { FillGamut(); }
void overviewCompare::valueCompareDavinci_ValueChanged() { FillGamut(); }

// Picking a profile also switches it on, so a choice in the second pop-up appears in the chart
// without a separate tick.
void overviewCompare::profileSelectionChanged(int profile) {
  TavrelUI::OmbrixPopupMenu& menu = profile == 0 ? *valueProfileOne_ : *valueProfileTwo_;
  const std::vector<fw::FolderItem>& files = profile == 0 ? m1stDisplayProfile_ : m2ndDisplayProfile_;
  const int at = menu.IndexOf(menu.SelectedItem());
  if (at < 0 || at >= static_cast<int>(files.size())) return;
  auto& c = points_[profile];
  // The colours are read before the tick, since ticking can itself run FillGamut through the box's
  // handler and would then draw the former profile. The call at the end is needed when the box was
  // already ticked and its value does not change.
  GetRGBW(files[at], c[0], c[1], c[2], c[3]);
  (profile == 0 ? valueProfileOneActive_ : valueProfileTwoActive_)->SetValue(true);
  FillGamut();
}

void overviewCompare::gamutIcon_Paint(fw::Graphics& g) {
  g.SetDrawingColor(kCanvasFill);
  g.FillRectangle(0, 0, g.Width(), g.Height());
  // The first paint may come before any chart exists. During opening FillGamut returns at once,
  // and only the plain fill is shown.
  if (!FilledGamut_) FillGamut();
  if (FilledGamut_) {
    // Read after FillGamut, which sets it. The picture holds s pixels per canvas unit, so at
    // factor 2 one that is 808 wide is drawn 404 wide; the cast keeps the division in floating
    // point.
    const double s = static_cast<double>(m_scaleFactor);
    g.DrawPicture(FilledGamut_, 0, 0, FilledGamut_.Width() / s, FilledGamut_.Height() / s);
  }
}

// --- the profiles --------------------------------------------------------------------

void overviewCompare::loadProfiles() {
  // Has to run before populatePopupMenu, which lists from installedProfiles_.
  installedProfiles_.clear();
  for (const std::string& path : colorsync::InstalledDisplayProfilePaths()) installedProfiles_.emplace_back(path);
}

// Fills one menu together with its file list. With selectCurrent, the row named like the profile
// of Globals::gGamma is selected; without a match, or without selectCurrent, it is the first row.
// If no file passes the filter, the menu has no selection and files is empty.
void overviewCompare::populatePopupMenu(TavrelUI::OmbrixPopupMenu& menu, bool selectCurrent,
                                        std::vector<fw::FolderItem>& files) {
  TavrelUI::ScopedLockUpdate<TavrelUI::OmbrixPopupMenu> locked(menu);
  menu.RemoveAll();
  std::string current, extension;
  if (selectCurrent && !Globals::gGamma.IsNil()) CMSSupport::GetProfileName(Globals::gGamma, current, extension);
  // Letter case is ignored in every script, not only in ASCII.
  current = fw::Lowercase(current);
  files.clear();
  TavrelUI::OmbrixPopupMenu::Item chosen;
  for (const fw::FolderItem& file : installedProfiles_) {
    if (!Popups::IsSystemMadeProfile(file)) continue;
    const std::string name = Popups::ProfileRowText(file.Name());
    auto item = std::make_shared<TavrelUI::OmbrixPopupMenuItem>(name);
    item->SetTag(file.Path());
    menu.AddItem(item);
    // The loop goes on after a match, so among rows of the same name the last one is selected.
    if (selectCurrent && fw::Lowercase(name) == current) chosen = item;
    // One push for each AddItem keeps menu row n at files[n], and callers use the menu index
    // directly on the list. Sorting or filtering only one of the two would load the wrong profile.
    files.push_back(file);
  }
  if (!chosen && menu.LastItemIndex() >= 0) chosen = menu.ItemAt(0);
  if (chosen) menu.SetSelectedItem(chosen);
}

int64_t overviewCompare::GetRGBW(const fw::FolderItem& file, XYZColor& red, XYZColor& green, XYZColor& blue,
                                 XYZColor& white) {
  // Read into temporaries: a failed read never leaves a mix of new and old.
  XYZColor r = red, g = green, b = blue, w = white;
  // Status 0 is success. With any other status the arguments keep their former values, and the
  // caller can tell by the returned status.
  const int64_t status = ICCSupport::MV02_Read(file, r, g, b, w);
  if (status == 0) {
    red = r;
    green = g;
    blue = b;
    white = w;
  }
  return status;
}

Types::xyColor overviewCompare::XYZToxy(const XYZColor& color) { return GamutChart::XYZToxy(color); }

XYZColor overviewCompare::ScaleXY(const Types::xyColor& xy) { return GamutChart::ScaleXY(xy); }

// --- the chart -----------------------------------------------------------------------

void overviewCompare::FillGamut() {
  if (mInitializing) return;
  // Without a window the chart is built for factor 1.
  const fw::Window* window = TrueWindow();
  const GamutChart::Scale scale = GamutChart::ForFactor(window ? window->ScaleFactor() : 1.0);
  // Kept for gamutIcon_Paint, which divides by it, so it has to stay the factor that FilledGamut_
  // was built with.
  m_scaleFactor = scale.s;
  const int64_t s = m_scaleFactor;
  const GamutChart::PlotArea plot = GamutChart::PlotArea::At(s);

  fw::Picture chart =
      GamutChart::NewChart(gamutIcon_->Width(), gamutIcon_->Height(), scale, App::resourcesFolder(), kChartBackground);
  fw::Graphics& g = chart.GetGraphics();

  // The standard space comes first, so the profile triangles lie over it.
  for (size_t i = 0; i < kSpaces; ++i)
    if (compare_[i]->Value())
      GamutChart::Triangle(g, plot, kStandardSpaces[i].red, kStandardSpaces[i].green, kStandardSpaces[i].blue,
                           compare_[i]->TextColor());

  // The profiles drawn: their triangles, then each one's coverage of the
  // ticked space in its label.
  std::array<std::optional<std::array<Types::xyColor, 3>>, 2> drawn;
  // The second profile also needs a selected row, so its tick alone draws nothing when the menu is
  // empty.
  const bool wanted[2] = {valueProfileOneActive_->Value(),
                          valueProfileTwoActive_->Value() && valueProfileTwo_->SelectedItem() != nullptr};
  for (int p = 0; p < 2; ++p) {
    const auto& c = points_[p];
    if (wanted[p]) drawn[p] = GamutChart::Chromaticities(c[0], c[1], c[2]);
    if (!drawn[p]) {
      labels_[p]->SetVisible(false);
      continue;
    }
    // From here on the profile is drawn, in the same colour order as its label: 0 for the first, 1
    // for the second. The coverage is computed from the XYZ colours in points_, not from these xy
    // values, and its text is set only for a ticked space.
    const auto& xy = *drawn[p];
    GamutChart::Triangle(g, plot, xy[0], xy[1], xy[2], p == 0 ? kFirstProfile : kSecondProfile);
    for (size_t i = 0; i < kSpaces; ++i)
      if (compare_[i]->Value())
        labels_[p]->SetText(GamutChart::WithPercent(
            kStandardSpaces[i].percentText({}),
            ColorSpaces::PercentOfColorspace_xy(kStandardSpaces[i].code, c[0], c[1], c[2])));
    labels_[p]->SetVisible(true);
  }

  // The markers over every line, the second profile's over the first's.
  for (int p = 0; p < 2; ++p)
    if (drawn[p]) GamutChart::Markers(g, s, *drawn[p]);

  // Stored before the refresh, so the next paint finds a picture and does not call FillGamut
  // again.
  FilledGamut_ = chart;
  gamutIcon_->Refresh();
}
