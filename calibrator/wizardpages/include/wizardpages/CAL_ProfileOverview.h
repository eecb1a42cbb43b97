// Page 23 of the classic wizard, the profile overview: the last page of a
// calibration. A CIE xy chart (FilledGamut, nil until drawn, which the
// printed display information carries) compares the gamut of a profile,
// and optionally of a second one, with one of eight reference spaces; the
// page offers "Calibrate Another Display", "Print Report" and "View Info",
// and the wizard's Next reads "Quit" while the page is shown.
//
// Its chromaticity helpers: a profile's measured primaries and white (the
// private "MV02" tag), XYZ to xy, xy to pixels of the chart picture, and a
// grid count of how much of the Adobe RGB gamut three primaries cover.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "colour/types.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "wizardframe/WizardSheet.h"

class CAL_ProfileOverview : public WizardPage {
 public:
  static constexpr int kPageHeight = 677;
  static constexpr int kReferenceSpaces = 8;

  // The radio-button class of the set GamutRadio's members, each made with
  // its index. The set's accessor of the same name hides it inside the
  // page: there it is named `class GamutRadio`. A member added at run time
  // (the page adds none) gets the set's shared Action handler; its design
  // is its place alone, which the page's Add gives with the set's name.
  class GamutRadio : public fw::RadioButton {
   public:
    explicit GamutRadio(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit GamutRadio(CAL_ProfileOverview& page);
  };

  CAL_ProfileOverview();

  // Gets the page ready each time it is shown: button widths by language;
  // Next reads "Quit"; both profile pop-ups rebuilt with the installed
  // profiles this system made (the first selecting the current display's)
  // and captioned; "Calibrate Another Display" shown when more than one
  // display is attached, "Display Analysis" hidden; the chosen profiles'
  // primaries read; the chart drawn. The check boxes keep their values and
  // draw nothing meanwhile. The title of the profile choices is fitted to
  // its text once, before it is first seen.
  void OnSetActive() override;
  // Next reads "Next" again; the page is always left.
  bool OnKillActive() override;

  // "Calibrate Another Display": page 47, with an empty return stack so that
  // Back there does not come back here.
  void ActionButtonCalibrateAnother_Action();
  // "Print Report": the application prints the display information and,
  // as this page is shown, the chart.
  void ActionButtonPrint_Action();
  // "View Info": the application's one information window, placed on the
  // display being calibrated and brought to the front.
  void ActionButtonViewInfo_Action();

  // Builds the chart picture anew (nothing while the page is opening): the
  // background at the display's scale, the chosen reference space's
  // triangle, the profiles' triangles with their coverage figures and their
  // markers; then GamutIcon is refreshed.
  void FillGamut();

  // The user's choices.
  void GamutRadio_Action();
  // A press on a reference space's name selects its radio button when it is
  // not selected yet; the press is not claimed.
  bool sRGBLabel_MouseDown(int x, int y);
  bool NTSCLabel_MouseDown(int x, int y);
  bool AdobeRGBLabel_MouseDown(int x, int y);
  bool DCIP3Label_MouseDown(int x, int y);
  bool Rec2020Label_MouseDown(int x, int y);
  bool ACESAP1Label_MouseDown(int x, int y);
  bool ACESAP0Label_MouseDown(int x, int y);
  bool DavinciLabel_MouseDown(int x, int y);
  // A profile's box redraws the chart when it shows.
  void ProfileCheckBox1_Action();
  void ProfileCheckBox2_Action();
  // The row picked in a profile pop-up: its caption, its primaries read,
  // its box ticked and the chart redrawn.
  void CurrentDisplayProfilesCombo_Action(int row);
  void SecondDisplayProfilesCombo_Action(int row);
  void GamutIcon_Paint(fw::Graphics& g);
  // The page's paint: the first one fits the title of the profile choices
  // to its text in the paint's graphics; later ones do nothing.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);

  fw::Picture FilledGamut;
  bool fExpansionDone = false;
  std::vector<fw::FolderItem> m1stDisplayProfile, m2ndDisplayProfile;
  XYZColor mRedPoint{}, mGreenPoint{}, mBluePoint{}, mWhitePoint{};
  XYZColor mRedPoint2{}, mGreenPoint2{}, mBluePoint2{}, mWhitePoint2{};
  // Whether each point set holds the primaries of the profile chosen: only
  // a complete read of the chosen file sets it, any failed read or a choice
  // outside the list clears it. A set not valid is never drawn.
  bool mPointsValid = false, mPoints2Valid = false;
  // True until the opening has coloured the page; no chart is built before.
  bool mInitializing = true;
  // Pixel scale of the chart picture (1, 2 or 3).
  int64_t m_scaleFactor = 1;

  fw::Label& ScreenTitle;
  fw::Label& CompareYourDisplay;
  HelpRectangle& Rectangle1;
  fw::Canvas& GamutIcon;
  fw::Label& PercentAdobeRGBText1;
  fw::Label& PercentAdobeRGBText2;
  HelpRectangle& ChooseProfiles;
  fw::Label& ChooseProfileTitle;
  fw::CheckBox& ProfileCheckBox1;
  fw::BevelButton& CurrentDisplayProfilesCombo;
  fw::CheckBox& ProfileCheckBox2;
  fw::BevelButton& SecondDisplayProfilesCombo;
  HelpRectangle& ColorSpace;
  fw::Label& CompareToTitle;
  fw::Label& sRGBLabel;
  fw::Label& NTSCLabel;
  fw::Label& AdobeRGBLabel;
  fw::Label& DCIP3Label;
  fw::Label& Rec2020Label;
  fw::Label& ACESAP1Label;
  fw::Label& ACESAP0Label;
  fw::Label& DavinciLabel;
  HelpPushButton& ActionButtonViewInfo;
  HelpPushButton& ActionButtonPrint;
  fw::PushButton& ActionButtonAdvancedAnalysis;
  HelpPushButton& ActionButtonCalibrateAnother;

  // The reference-space radio button of an index, 0 (sRGB) to 7 (DaVinci).
  class GamutRadio& GamutRadio(int64_t index) const { return *gamutRadio_.at(static_cast<size_t>(index)); }
  // The label of that radio button.
  fw::Label& ReferenceLabel(int64_t index) const { return *referenceLabels_.at(static_cast<size_t>(index)); }

  // Chromaticity x then y.
  using xyColor = Types::xyColor;

  // The measured red, green, blue and white the profile's "MV02" tag
  // holds: 0 when all four were read; a colour not read keeps its value.
  static int64_t GetRGBW(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                         XYZColor& white);
  // The same four colours from the profile's private data block, through
  // the calibration library's target class (the file by its POSIX path);
  // then a message box compares the current display's measured blue with
  // the blue read. The first failing status of opening, reading and
  // taking the colours, else 0; the target is closed and the message shown
  // either way. fw::NilObjectException without a current display.
  static int64_t GetRGBWXXX(const fw::FolderItem& profile, XYZColor& red, XYZColor& green, XYZColor& blue,
                            XYZColor& white);
  // x = X / (X + Y + Z), y likewise, in IEEE arithmetic (0 gives NaN).
  static xyColor XYZToxy(const XYZColor& color);
  // The same chromaticity as an XYZColor: x, y and 0.
  static XYZColor ConvertXYZColor2XY(const XYZColor& color);
  // The chart picture's pixel of a chromaticity at scale factor 1: column,
  // row and 0; (0, 0.9) lies at (39, 16), (0.8, 0) at (366, 383); no clamping.
  static XYZColor ScaleXY(const xyColor& xy);
  // The share, 0 to 100 truncated, of a 0.001 grid over the Adobe RGB
  // triangle that also lies in the triangle of the three primaries (their
  // vertices counter-clockwise, as displays' red, green and blue run). The
  // framework's events run every 10 ms of its clock meanwhile.
  static int64_t CalcPercentOfAdobeRGBXXX(const XYZColor& red, const XYZColor& green, const XYZColor& blue);
  static constexpr int64_t kYieldEveryMicroseconds = 10000;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  // Reads the file of the pop-up's row into the profile's point set and
  // records whether that gave its primaries.
  void ReadProfile(int64_t profile, int row);
  // The steps both profile pop-ups share, on the profile's own set.
  void ChooseProfile(int64_t profile, int row);
  // The steps the eight names of the reference spaces share.
  bool SelectReferenceSpace(int64_t index);
  bool SecondProfileShown() const;
  void ApplyLanguageWidths();
  void SetNextCaption(const std::string& caption);

  std::array<class GamutRadio*, kReferenceSpaces> gamutRadio_{};
  std::array<fw::Label*, kReferenceSpaces> referenceLabels_{};
};
