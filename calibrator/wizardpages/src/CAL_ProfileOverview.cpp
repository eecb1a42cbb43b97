/*
 * Builds the page that compares the gamuts of up to two display profiles with a chosen reference
 * space, and holds its set-up, activation and colour arithmetic. The constructor makes and wires
 * the controls, Event_Opening sets the colours and lets drawing begin, and OnSetActive fills the
 * pop-ups, reads the profiles' primaries and ends with one FillGamut. After that, the check boxes,
 * pop-ups, radio buttons and reference labels redraw the chart through their own handlers. The
 * sheet's Next button reads Quit while the page is active, so the ways out put its caption back.
 */
#include "wizardpages/CAL_ProfileOverview.h"

#include "PageParts.h"
#include "colour/gamut_chart.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc/ICCSupport.h"
#include "mainwindow/MainWindowShell.h"
#include "wizardtargets/Popups.h"
#include "fw/text.h"
#include "texts/DialogStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"

namespace {

using xy = CAL_ProfileOverview::xyColor;

// Inside the triangle r, g, b (counter-clockwise), edges included; the
// tests stop at the first negative value, and NaN is never negative.
bool Inside(double x, double y, const xy& r, const xy& g, const xy& b) {
  // Each test is a cross product whose sign tells on which side of one edge the point lies. For r
  // (0.64, 0.33), g (0.21, 0.71), b (0.15, 0.06) and the point (0.3, 0.3) the three values are
  // about 0.083, 0.077 and 0.142, so the point is inside. With the corners in clockwise order the
  // signs turn round and inner points are rejected.
  if ((g.x - x) * (b.y - y) - (b.x - x) * (g.y - y) < 0) return false;
  if ((x - r.x) * (b.y - r.y) - (b.x - r.x) * (y - r.y) < 0) return false;
  if ((g.x - r.x) * (y - r.y) - (x - r.x) * (g.y - r.y) < 0) return false;
  return true;
}

plugins::XYZColor ToLibrary(const XYZColor& c) { return {c.X, c.Y, c.Z}; }
XYZColor FromLibrary(const plugins::XYZColor& c) { return {c.X, c.Y, c.Z}; }

// The design colour of the page's light texts, which the opening replaces.
constexpr fw::Color kDesignWhite = fw::ColorFromHex(0xFFFEFE);
constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr fw::Color kPanel = fw::ColorFromHex(0x2F2F2F);
constexpr fw::Color kFirstProfile = fw::ColorFromHex(0xFF0000);
constexpr fw::Color kSecondProfile = fw::ColorFromHex(0x2B94E6);

using wizardpages::AddFormLabel;
using wizardpages::AddFormPanel;
namespace S = Vask3_10_Strings;

fw::Label& WhiteLabel(fw::ControlHost& page, fw::Control* parent, const std::string& name, int left, int top,
                      int width, int height, const std::string& text, double size, bool multiline) {
  fw::Label& label = AddFormLabel(page, parent, name, left, top, width, height, text, size, multiline);
  // This colour also works as a mark: Event_Opening recolours just those labels whose text colour
  // still equals it, so a label given another shade here would keep that shade.
  label.SetTextColor(kDesignWhite);
  return label;
}

fw::Label& CoverageLabel(fw::ControlHost& page, fw::Control* parent, const std::string& name, int left,
                         fw::Color color) {
  // The text is a placeholder. FillGamut writes the real figure for the chosen reference space, or
  // hides the label when its profile is not drawn.
  fw::Label& label = AddFormLabel(page, parent, name, left, 179, 200, 20, "NN% of AdobeRGB", 16, false);
  label.SetAlignment(fw::TextAlignment::Center);
  label.SetTextColor(color);
  return label;
}

template <class Button>
Button& ActionButton(fw::ControlHost& page, const std::string& name, int left, int top, int width,
                     const std::string& caption) {
  auto& button = page.Add<Button>(name, left, top, width, 22);
  button.SetCaption(caption);
  return button;
}

fw::BevelButton& ProfileMenu(fw::ControlHost& page, fw::Control& panel, const std::string& name, int top) {
  auto& menu = page.Add<fw::BevelButton>(name, 680, top, 262, 24);
  menu.SetParent(&panel);
  menu.SetFontName("System");
  menu.SetFontSize(13);
  return menu;
}

fw::CheckBox& ProfileCheck(fw::ControlHost& page, fw::Control& panel, const std::string& name, int top) {
  auto& box = page.Add<fw::CheckBox>(name, 652, top, 18, 20);
  box.SetParent(&panel);
  return box;
}

std::string Numbers(double x, double y, double z) {
  return fw::Format(x, "000.000") + " " + fw::Format(y, "000.000") + " " + fw::Format(z, "000.000");
}

}  // namespace

CAL_ProfileOverview::GamutRadio::GamutRadio(CAL_ProfileOverview& page) {
  onAction = [&page] { page.GamutRadio_Action(); };
}

// Rectangle1, ChooseProfiles and ColorSpace are handed as parents to later initializers. Members
// are initialized in the order of their declaration in the class, so these panels must stay
// declared ahead of the controls they hold.
CAL_ProfileOverview::CAL_ProfileOverview()
    : ScreenTitle(WhiteLabel(*this, nullptr, "ScreenTitle", 175, 81, 800, 28, S::IDS_TEXT_ProfileOverview(), 20,
                             false)),
      CompareYourDisplay(WhiteLabel(*this, nullptr, "CompareYourDisplay", 183, 135, 792, 24,
                                    S::IDS_TEXT_CompareYourDisplay(), 16, true)),
      Rectangle1(AddFormPanel(*this, "Rectangle1", 173, 170, 434, 450, kBlack, kBlack, 1)),
      GamutIcon(Add<fw::Canvas>("GamutIcon", 186, 210, 404, 400)),
      PercentAdobeRGBText1(CoverageLabel(*this, &Rectangle1, "PercentAdobeRGBText1", 186, kFirstProfile)),
      PercentAdobeRGBText2(CoverageLabel(*this, &Rectangle1, "PercentAdobeRGBText2", 390, kSecondProfile)),
      ChooseProfiles(AddFormPanel(*this, "ChooseProfiles", 638, 182, 326, 110, kPanel, kPanel, 1)),
      ChooseProfileTitle(WhiteLabel(*this, &ChooseProfiles, "ChooseProfileTitle", 649, 187, 302, 20,
                                    S::IDS_TEXT_ChooseDisplaysToGraph(), 14, false)),
      ProfileCheckBox1(ProfileCheck(*this, ChooseProfiles, "ProfileCheckBox1", 218)),
      CurrentDisplayProfilesCombo(ProfileMenu(*this, ChooseProfiles, "CurrentDisplayProfilesCombo", 216)),
      ProfileCheckBox2(ProfileCheck(*this, ChooseProfiles, "ProfileCheckBox2", 254)),
      SecondDisplayProfilesCombo(ProfileMenu(*this, ChooseProfiles, "SecondDisplayProfilesCombo", 252)),
      ColorSpace(AddFormPanel(*this, "ColorSpace", 638, 305, 326, 186, kPanel, kPanel, 1)),
      CompareToTitle(WhiteLabel(*this, &ColorSpace, "CompareToTitle", 650, 310, 302, 20, S::IDS_TEXT_CompareTo(), 14,
                                false)),
      sRGBLabel(AddFormLabel(*this, &ColorSpace, "sRGBLabel", 677, 338, 119, 20, STRs::IDS_sRGB(), 16, false)),
      NTSCLabel(AddFormLabel(*this, &ColorSpace, "NTSCLabel", 677, 367, 96, 20, STRs::IDS_NTSC(), 16, false)),
      AdobeRGBLabel(
          AddFormLabel(*this, &ColorSpace, "AdobeRGBLabel", 677, 395, 98, 20, STRs::IDS_AdobeRGB(), 16, false)),
      DCIP3Label(AddFormLabel(*this, &ColorSpace, "DCIP3Label", 678, 423, 95, 20, STRs::IDS_P3(), 16, false)),
      Rec2020Label(
          AddFormLabel(*this, &ColorSpace, "Rec2020Label", 678, 451, 95, 20, STRs::IDS_Rec2020(), 16, false)),
      ACESAP1Label(
          AddFormLabel(*this, &ColorSpace, "ACESAP1Label", 832, 339, 97, 20, STRs::IDS_ACES_AP1(), 16, false)),
      ACESAP0Label(
          AddFormLabel(*this, &ColorSpace, "ACESAP0Label", 832, 367, 97, 20, STRs::IDS_ACES_AP0(), 16, false)),
      DavinciLabel(
          AddFormLabel(*this, &ColorSpace, "DavinciLabel", 832, 395, 97, 20, STRs::IDS_Davinci(), 16, false)),
      ActionButtonViewInfo(
          ActionButton<HelpPushButton>(*this, "ActionButtonViewInfo", 656, 555, 122, S::IDS_ViewInfo())),
      ActionButtonPrint(ActionButton<HelpPushButton>(*this, "ActionButtonPrint", 806, 555, 122, S::IDS_Print())),
      ActionButtonAdvancedAnalysis(ActionButton<fw::PushButton>(*this, "ActionButtonAdvancedAnalysis", 653, 586, 191,
                                                                Vask3_10_StringsCHANGED::IDS_AdvancedAnalysis())),
      ActionButtonCalibrateAnother(ActionButton<HelpPushButton>(*this, "ActionButtonCalibrateAnother", 171, 632, 191,
                                                                S::IDS_CalibrateAnother())) {
  SetHeight(kPageHeight);
  GamutIcon.SetParent(&Rectangle1);
  GamutIcon.SetEnabled(false);
  GamutIcon.SetTransparent(true);
  GamutIcon.SetAllowFocus(false);

  // The position in this list is the number of the reference space. The radio places below, the
  // kSpaces table and the indexes passed to SelectReferenceSpace follow the same order, so moving
  // one entry alone would pair a label with another space's triangle and percentage.
  referenceLabels_ = {&sRGBLabel,  &NTSCLabel,    &AdobeRGBLabel, &DCIP3Label,
                      &Rec2020Label, &ACESAP1Label, &ACESAP0Label,  &DavinciLabel};
  constexpr std::array<std::array<int, 2>, kReferenceSpaces> kRadioPlaces{
      {{653, 338}, {653, 366}, {653, 394}, {653, 422}, {653, 450}, {807, 338}, {807, 367}, {807, 395}}};
  for (int i = 0; i < kReferenceSpaces; ++i) {
    // The word class is needed because the page also has a member function called GamutRadio,
    // which hides the type of that name.
    auto& radio = Add<class GamutRadio>("GamutRadio", kRadioPlaces[i][0], kRadioPlaces[i][1], 20, 20, i);
    radio.SetParent(&ColorSpace);
    gamutRadio_[i] = &radio;
  }
  // One reference space is on from the start, since FillGamut draws a reference triangle and
  // writes percentages only for a radio button that is set.
  GamutRadio(0).SetValue(true);
  for (int i = 0; i < kReferenceSpaces; ++i) GamutRadio(i).onAction = [this] { GamutRadio_Action(); };
  // A click on a label stands for a click on its radio button. SelectReferenceSpace changes the
  // button only if it is off, so a click on the current space draws nothing anew.
  sRGBLabel.onMouseDown = [this](int x, int y) { return sRGBLabel_MouseDown(x, y); };
  NTSCLabel.onMouseDown = [this](int x, int y) { return NTSCLabel_MouseDown(x, y); };
  AdobeRGBLabel.onMouseDown = [this](int x, int y) { return AdobeRGBLabel_MouseDown(x, y); };
  DCIP3Label.onMouseDown = [this](int x, int y) { return DCIP3Label_MouseDown(x, y); };
  Rec2020Label.onMouseDown = [this](int x, int y) { return Rec2020Label_MouseDown(x, y); };
  ACESAP1Label.onMouseDown = [this](int x, int y) { return ACESAP1Label_MouseDown(x, y); };
  ACESAP0Label.onMouseDown = [this](int x, int y) { return ACESAP0Label_MouseDown(x, y); };
  DavinciLabel.onMouseDown = [this](int x, int y) { return DavinciLabel_MouseDown(x, y); };
  ProfileCheckBox1.onAction = [this] { ProfileCheckBox1_Action(); };
  ProfileCheckBox2.onAction = [this] { ProfileCheckBox2_Action(); };
  CurrentDisplayProfilesCombo.onMenuAction = [this](int row) { CurrentDisplayProfilesCombo_Action(row); };
  SecondDisplayProfilesCombo.onMenuAction = [this](int row) { SecondDisplayProfilesCombo_Action(row); };
  // Painting only copies the picture kept in FilledGamut. The chart itself is computed in
  // FillGamut, which then refreshes the canvas, so a repaint costs no new calculation.
  GamutIcon.onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) { GamutIcon_Paint(g); };

  ActionButtonCalibrateAnother.SetVisible(false);
  ActionButtonCalibrateAnother.onAction = [this] { ActionButtonCalibrateAnother_Action(); };
  ActionButtonPrint.onAction = [this] { ActionButtonPrint_Action(); };
  ActionButtonViewInfo.onAction = [this] { ActionButtonViewInfo_Action(); };
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void CAL_ProfileOverview::Event_Opening() {
  WizardPage::Event_Opening();
  ProfileCheckBox1.SetValue(true);
  ProfileCheckBox2.SetValue(false);
  sRGBLabel.SetText(sRGBLabel.Text() + " \\ Rec709");
  // Light design texts take the classic text colour; the chart's panel
  // turns white and the others the classic panel colour.
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) {
      // The exact comparison leaves the two coverage figures alone: they carry the profile colours
      // set in CoverageLabel.
      if (control->TextColor() == kDesignWhite) control->SetTextColor(text);
    } else if (auto* panel = dynamic_cast<HelpRectangle*>(control)) {
      panel->SetFillColor(panel->Name() == "Rectangle1" ? fw::ColorFromHex(0xFFFFFF) : ClassicColours::kRect);
    }
  }
  // This sets more than the labels, because FillGamut takes the line colour of the reference
  // triangle from the text colour of its label.
  for (fw::Label* label : {&ACESAP0Label, &ACESAP1Label, &DavinciLabel, &AdobeRGBLabel, &DCIP3Label, &NTSCLabel,
                           &Rec2020Label, &sRGBLabel})
    label->SetTextColor(kBlack);
  // FillGamut returns at once while this flag is set, so it is cleared only after the colours that
  // the chart uses are in place.
  mInitializing = false;
}

void CAL_ProfileOverview::OnSetActive() {
  ApplyLanguageWidths();
  // The boxes are hidden while the page gets ready, so that nothing draws
  // the chart through them before the end; their values are put back.
  ProfileCheckBox1.SetVisible(false);
  ProfileCheckBox2.SetVisible(false);
  // The values must be saved before the boxes are cleared, and the boxes hidden before that,
  // because their actions redraw only when the box is visible.
  const bool first = ProfileCheckBox1.Value(), second = ProfileCheckBox2.Value();
  ProfileCheckBox1.SetValue(false);
  ProfileCheckBox2.SetValue(false);
  SetNextCaption(DialogStrings::IDS_Quit());
  // One rebuild of each pop-up: the second pair of rebuilds the original
  // system made on its newer releases gives the same rows and selection.
  Popups::DisplayProfilePopup_Setup(CurrentDisplayProfilesCombo, true, m1stDisplayProfile);
  Popups::DisplayProfilePopup_Setup(SecondDisplayProfilesCombo, false, m2ndDisplayProfile);
  // A pop-up without a chosen row keeps its caption, and so does the one
  // after it.
  for (fw::BevelButton* combo : {&CurrentDisplayProfilesCombo, &SecondDisplayProfilesCombo}) {
    const int row = combo->MenuValue();
    if (row < 0 || row >= combo->MenuRowCount()) break;
    combo->SetCaption(combo->MenuRowText(row));
  }
  ActionButtonCalibrateAnother.SetVisible(Globals::gGammaTracker.GetCount() > 1);
  // The ticks return while the boxes are still hidden. Showing the boxes first would let each tick
  // draw a chart from primaries that have not yet been read for this activation.
  ProfileCheckBox1.SetValue(first);
  ProfileCheckBox2.SetValue(second);
  ProfileCheckBox1.SetVisible(true);
  ProfileCheckBox2.SetVisible(true);
  ActionButtonAdvancedAnalysis.SetVisible(false);
  {
    // The page's container raises no paint of its own: its paint step runs
    // here, before the title is first seen, on a scratch picture in whose
    // graphics the label's font measures as on the page.
    fw::Picture scratch(1, 1);
    Event_Paint(scratch.GetGraphics(), {});
  }
  if (!m1stDisplayProfile.empty()) ReadProfile(0, CurrentDisplayProfilesCombo.MenuValue());
  // The second profile is read even if its box is not ticked. ProfileCheckBox2_Action only redraws
  // and reads no file, so the points must be there for a later tick.
  if (ProfileCheckBox2.Visible() && ProfileCheckBox2.Enabled() && !m2ndDisplayProfile.empty())
    ReadProfile(1, SecondDisplayProfilesCombo.MenuValue());
  // Both point sets are settled by now, so one drawing shows the whole state. It also covers a
  // change of the window's scale factor since the last visit.
  FillGamut();
}

void CAL_ProfileOverview::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // OnSetActive calls this on each activation, but the title is expanded only once in the life of
  // the page.
  if (fExpansionDone) return;
  Utils::ExpandStaticText(&g, &ChooseProfileTitle, false);
  fExpansionDone = true;
}

void CAL_ProfileOverview::ApplyLanguageWidths() {
  const std::string language = QVN_21_Strings::kLanguage();
  const auto is = [&](const char* code) { return fw::EqualsIgnoringCase(language, code); };
  // English keeps the widths from the constructor. Russian, French, German, Italian and Spanish
  // widen all three buttons, Japanese only the one for another calibration, and other languages
  // only Print and View Info, from 122 to the 191 of the advanced analysis button. Widths are set
  // rather than added to, so repeated activations give the same result.
  if (is("ENU")) return;
  const bool european = is("RUS") || is("FRA") || is("DEU") || is("ITA") || is("ESP");
  if (european || is("JPN")) ActionButtonCalibrateAnother.SetWidth(260);
  if (is("JPN")) return;
  ActionButtonPrint.SetWidth(ActionButtonAdvancedAnalysis.Width());
  ActionButtonViewInfo.SetWidth(ActionButtonAdvancedAnalysis.Width());
}

bool CAL_ProfileOverview::OnKillActive() {
  SetNextCaption(DialogStrings::IDS_Next());
  // The page does not object to being left, whatever the state of the chart.
  return true;
}

void CAL_ProfileOverview::Event_OnButtonClick(bool& /*handled*/, Enums::ButtonClickType type) {
  // Back leaves without asking OnKillActive, so the caption is put back for
  // both directions here.
  if (type == Enums::ButtonClickType::Next || type == Enums::ButtonClickType::Back)
    SetNextCaption(DialogStrings::IDS_Next());
}

void CAL_ProfileOverview::SetNextCaption(const std::string& caption) {
  if (!mSheet) return;
  // The cast yields null for a missing button or one of another type, and the caption is then left
  // alone.
  if (auto* next = dynamic_cast<fw::PushButton*>(mSheet->nextButton)) next->SetCaption(caption);
}

void CAL_ProfileOverview::ActionButtonCalibrateAnother_Action() {
  WP_Go(47);
  WizardSheet::ClearReturn();
}

void CAL_ProfileOverview::ActionButtonPrint_Action() { RunningShell().PrintInformation(); }

void CAL_ProfileOverview::ActionButtonViewInfo_Action() { RunningShell().DoMenuItemInformation(); }

int64_t CAL_ProfileOverview::GetRGBW(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                                     XYZColor& white) {
  // The reader's status is passed on unchanged. ReadProfile takes 0 as success and marks the point
  // set as not valid on other values, which keeps that profile out of the chart.
  return ICCSupport::MV02_Read(profile, red, green, blue, white);
}

int64_t CAL_ProfileOverview::GetRGBWXXX(const fw::FolderItem& profile, XYZColor& red, XYZColor& green,
                                        XYZColor& blue, XYZColor& white) {
  // The current display is needed further down for its measured blue, so its absence is raised
  // before the profile file is opened.
  if (Globals::gGamma.IsNil()) throw fw::NilObjectException("no current display");
  plugins::VaridexTarget target = plugins::VaridexTarget::New();
  // The library takes the file by its POSIX path on this system.
  target.SetFSSpec(profile.Path(), plugins::VaridexTarget::kPathPOSIX);
  // The library works on copies, which go back to the caller only if each step returned 0. After a
  // failure the four colours keep the values they came in with.
  plugins::XYZColor r = ToLibrary(red), g = ToLibrary(green), b = ToLibrary(blue), w = ToLibrary(white);
  // Each step runs only if the one before it returned 0, so the first failing status is the one
  // returned. CloseTarget runs in either case, even when opening failed.
  int64_t status = target.OpenTarget();
  if (status == 0) status = target.ReadTarget();
  if (status == 0) status = target.PD_GetRGBW(r, g, b, w);
  target.CloseTarget();
  if (status == 0) red = FromLibrary(r), green = FromLibrary(g), blue = FromLibrary(b), white = FromLibrary(w);

  plugins::XYZColor measured;
  Globals::gGamma.GetUncorrectedBlue(measured);
  fw::MessageBoxRequest request;
  // The message appears after a failed read too, and then shows the blue that the caller passed
  // in.
  request.message = "measuredBlue " + Numbers(measured.X, measured.Y, measured.Z) + "\n" + "profileBlue      " +
                    Numbers(blue.X, blue.Y, blue.Z) + "\n";
  fw::ShowMessageBox(request);
  return status;
}

CAL_ProfileOverview::xyColor CAL_ProfileOverview::XYZToxy(const XYZColor& color) {
  // Dividing by the sum removes brightness and leaves the hue and saturation part. X 0.9505, Y 1
  // and Z 1.089 add up to 3.0395 and give x 0.3127 and y 0.3290. Three zeros give 0/0, which is
  // NaN in both parts and raises no exception.
  const double sum = (color.X + color.Y) + color.Z;
  return {color.X / sum, color.Y / sum};
}

XYZColor CAL_ProfileOverview::ConvertXYZColor2XY(const XYZColor& color) {
  const xyColor c = XYZToxy(color);
  // The result borrows the XYZ type to carry x and y, with the third part fixed at 0, so it must
  // not be fed back in as a real XYZ colour.
  return {c.x, c.y, 0};
}

XYZColor CAL_ProfileOverview::ScaleXY(const xyColor& xy) { return GamutChart::ScaleXY(xy); }

int64_t CAL_ProfileOverview::CalcPercentOfAdobeRGBXXX(const XYZColor& red, const XYZColor& green,
                                                      const XYZColor& blue) {
  // The share is found by counting points on a grid with a step of 0.001, not by intersecting the
  // triangles. The AdobeRGB triangle has an area of about 0.151, so some 151,000 points fall in
  // it. Red, green and blue must run counter-clockwise here, as Inside requires.
  const xy r = XYZToxy(red), g = XYZToxy(green), b = XYZToxy(blue);
  const xy adobeR{0.64, 0.33}, adobeG{0.21, 0.71}, adobeB{0.15, 0.06};
  double adobe = 0, common = 0;
  int64_t lastYield = fw::Microseconds();
  // The steps accumulate their rounding as the running sums of doubles do.
  for (double x = 0; x <= 1; x = 0.001 + x) {
    // x + y cannot exceed 1 for real colours, so the grid covers only the half of the unit square
    // below that line.
    for (double y = 0; y <= 1 - x; y = 0.001 + y) {
      // Points outside AdobeRGB are dropped before the profile is tested. Thus common cannot
      // exceed adobe, and a gamut wider than AdobeRGB still gives at most 100.
      if (!Inside(x, y, adobeR, adobeG, adobeB)) continue;
      adobe += 1;
      if (Inside(x, y, r, g, b)) common += 1;
    }
    // Events run now and then rather than after each of the half a million
    // points, which cost far more than the count itself.
    if (fw::Microseconds() - lastYield >= kYieldEveryMicroseconds) {
      fw::DoEvents();
      lastYield = fw::Microseconds();
    }
  }
  // Both counts are doubles, so the division keeps its fraction, and the cast then cuts it off: a
  // share of 0.859 returns 85. The divisor is not zero, because the AdobeRGB triangle is fixed and
  // holds grid points.
  return static_cast<int64_t>(common / adobe * 100);
}
