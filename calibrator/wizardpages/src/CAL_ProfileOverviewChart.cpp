// The profile overview's chart and the choices that redraw it: the
// reference space's triangle, the profiles' triangles, their coverage of
// that space and their primaries' markers, at the display's backing scale.
#include <array>
#include <optional>
#include <string>

#include "colour/gamut_chart.h"
#include "colour/gamut_coverage.h"
#include "fw/window.h"
#include "globals/AppServices.h"
#include "texts/Vask3_10_Strings.h"
#include "wizardpages/CAL_ProfileOverview.h"

namespace {

namespace S = Vask3_10_Strings;

constexpr fw::Color kWhite = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kFirstProfile = fw::ColorFromHex(0xFF0000);
constexpr fw::Color kSecondProfile = fw::ColorFromHex(0x0000FF);

// The reference spaces in the order of the radio buttons, with the index
// the coverage count takes and the figure's template.
struct ReferenceSpace {
  Types::xyColor red, green, blue;
  int64_t coverage;
  std::string (*percentText)(std::string_view);
};
const std::array<ReferenceSpace, CAL_ProfileOverview::kReferenceSpaces> kSpaces{{
    {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, 2, &S::IDS_PercentSRGB},
    {{0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}, 3, &S::IDS_PercentNTSC},
    {{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, 1, &S::IDS_PercentAdobeRGB},
    {{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, 4, &S::IDS_PercentP3},
    {{0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, 5, &S::IDS_PercentRec2020},
    {{0.713, 0.293}, {0.165, 0.83}, {0.128, 0.044}, 6, &S::IDS_PercentACES_AP1},
    {{0.7347, 0.2653}, {0.1, 1.0}, {0.0001, -0.077}, 7, &S::IDS_PercentACES_AP0},
    {{0.8, 0.313}, {0.1682, 0.9877}, {0.079, -0.1155}, 8, &S::IDS_PercentDavinci},
}};

}  // namespace

bool CAL_ProfileOverview::SecondProfileShown() const {
  return ProfileCheckBox2.Value() && ProfileCheckBox2.Visible() &&
         SecondDisplayProfilesCombo.Caption() != S::IDS_TEXT_NoOtherProfile();
}

void CAL_ProfileOverview::FillGamut() {
  if (mInitializing) return;
  const fw::Window* window = TrueWindow();
  const GamutChart::Scale scale = GamutChart::ForFactor(window ? window->ScaleFactor() : 1.0);
  m_scaleFactor = scale.s;
  const GamutChart::PlotArea plot = GamutChart::PlotArea::At(scale.s);
  fw::Picture chart =
      GamutChart::NewChart(GamutIcon.Width(), GamutIcon.Height(), scale, Globals::ResourcesFolder(), kWhite);
  fw::Graphics& g = chart.GetGraphics();

  for (int i = 0; i < kReferenceSpaces; ++i)
    if (GamutRadio(i).Value())
      GamutChart::Triangle(g, plot, kSpaces[i].red, kSpaces[i].green, kSpaces[i].blue,
                           ReferenceLabel(i).TextColor().value_or(fw::ColorFromHex(0x000000)));

  // A profile is drawn when it is wanted and its point set holds the
  // primaries of the profile chosen; otherwise its figure is hidden.
  const std::array<XYZColor, 3> points[2] = {{mRedPoint, mGreenPoint, mBluePoint},
                                             {mRedPoint2, mGreenPoint2, mBluePoint2}};
  const bool wanted[2] = {ProfileCheckBox1.Value() && mPointsValid, SecondProfileShown() && mPoints2Valid};
  fw::Label* figures[2] = {&PercentAdobeRGBText1, &PercentAdobeRGBText2};
  std::optional<std::array<Types::xyColor, 3>> drawn[2];
  for (int p = 0; p < 2; ++p) {
    const auto& c = points[p];
    if (wanted[p]) drawn[p] = GamutChart::Chromaticities(c[0], c[1], c[2]);
    if (!drawn[p]) {
      figures[p]->SetVisible(false);
      continue;
    }
    const auto& xy = *drawn[p];
    GamutChart::Triangle(g, plot, xy[0], xy[1], xy[2], p == 0 ? kFirstProfile : kSecondProfile);
    for (int i = 0; i < kReferenceSpaces; ++i)
      if (GamutRadio(i).Value())
        figures[p]->SetText(GamutChart::WithPercent(
            kSpaces[i].percentText({}), ColorSpaces::PercentOfColorspace_xy(kSpaces[i].coverage, c[0], c[1], c[2])));
    figures[p]->SetVisible(true);
  }

  // The markers over every line, the second profile's over the first's.
  for (const auto& xy : drawn)
    if (xy) GamutChart::Markers(g, scale.s, *xy);
  FilledGamut = chart;
  GamutIcon.Refresh();
}

void CAL_ProfileOverview::GamutIcon_Paint(fw::Graphics& g) {
  g.SetDrawingColor(kWhite);
  g.FillRectangle(0, 0, g.Width(), g.Height());
  // Before the first chart there is nothing more to draw.
  if (!FilledGamut) return;
  const double s = static_cast<double>(m_scaleFactor);
  g.DrawPicture(FilledGamut, 0, 0, FilledGamut.Width() / s, FilledGamut.Height() / s);
}

void CAL_ProfileOverview::ReadProfile(int64_t profile, int row) {
  const std::vector<fw::FolderItem>& files = profile == 0 ? m1stDisplayProfile : m2ndDisplayProfile;
  bool& valid = profile == 0 ? mPointsValid : mPoints2Valid;
  // A row outside the list (none chosen, or a list rebuilt since) reads
  // nothing and shows nothing of that profile.
  if (row < 0 || row >= static_cast<int>(files.size())) {
    valid = false;
    return;
  }
  const int64_t status = profile == 0 ? GetRGBW(files[row], mRedPoint, mGreenPoint, mBluePoint, mWhitePoint)
                                      : GetRGBW(files[row], mRedPoint2, mGreenPoint2, mBluePoint2, mWhitePoint2);
  valid = status == 0;
}

void CAL_ProfileOverview::ChooseProfile(int64_t profile, int row) {
  fw::BevelButton& combo = profile == 0 ? CurrentDisplayProfilesCombo : SecondDisplayProfilesCombo;
  if (row >= 0 && row < combo.MenuRowCount()) combo.SetCaption(combo.MenuRowText(row));
  ReadProfile(profile, row);
  // Ticking the box redraws through its own action when it shows.
  (profile == 0 ? ProfileCheckBox1 : ProfileCheckBox2).SetValue(true);
  FillGamut();
}

void CAL_ProfileOverview::CurrentDisplayProfilesCombo_Action(int row) { ChooseProfile(0, row); }
void CAL_ProfileOverview::SecondDisplayProfilesCombo_Action(int row) { ChooseProfile(1, row); }

void CAL_ProfileOverview::ProfileCheckBox1_Action() {
  if (ProfileCheckBox1.Visible()) FillGamut();
}

void CAL_ProfileOverview::ProfileCheckBox2_Action() {
  if (ProfileCheckBox2.Visible()) FillGamut();
}

void CAL_ProfileOverview::GamutRadio_Action() { FillGamut(); }

bool CAL_ProfileOverview::SelectReferenceSpace(int64_t index) {
  // Selecting the radio button raises its action, which redraws.
  if (!GamutRadio(index).Value()) GamutRadio(index).SetValue(true);
  return false;
}

bool CAL_ProfileOverview::sRGBLabel_MouseDown(int, int) { return SelectReferenceSpace(0); }
bool CAL_ProfileOverview::NTSCLabel_MouseDown(int, int) { return SelectReferenceSpace(1); }
bool CAL_ProfileOverview::AdobeRGBLabel_MouseDown(int, int) { return SelectReferenceSpace(2); }
bool CAL_ProfileOverview::DCIP3Label_MouseDown(int, int) { return SelectReferenceSpace(3); }
bool CAL_ProfileOverview::Rec2020Label_MouseDown(int, int) { return SelectReferenceSpace(4); }
bool CAL_ProfileOverview::ACESAP1Label_MouseDown(int, int) { return SelectReferenceSpace(5); }
bool CAL_ProfileOverview::ACESAP0Label_MouseDown(int, int) { return SelectReferenceSpace(6); }
bool CAL_ProfileOverview::DavinciLabel_MouseDown(int, int) { return SelectReferenceSpace(7); }
