// The results overview's gamut comparison panel: up to two display profiles
// this program made (the installed profiles carrying the private tag "MV02"
// with the display's measured primaries) and one of eight standard spaces,
// drawn on a CIE 1931 xy chart, each drawn profile labelled with its
// coverage of the chosen space ("97% of sRGB").
//
// FillGamut renders the chart into FilledGamut at 1, 2 or 3 times the
// canvas's size, chosen from the display's scale; the canvas gamutIcon paints
// it back scaled down by that factor, and the overview stage prints it.
// Nothing chosen here is stored in preferences or files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "colour/types.h"
#include "fw/canvas.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"
#include "ui/popup_menu.h"
#include "wizardtargets/Popups.h"

class overviewCompare : public TavrelUI::OmbrixContainer {
 public:
  // The size the overview stage embeds the panel at.
  static constexpr int kWidth = 763, kHeight = 449;
  // Installed profiles larger than this are not opened.
  static constexpr int64_t kMaxProfileBytes = Popups::kMaxProfileBytes;

  // The coverage labels' control set: element 0 above the chart's left half
  // (the first profile), element 1 above its right half (the second).
  class labelAdobeRGB : public TavrelUI::OmbrixHeaderControl {
   public:
    // Element 0's settings.
    labelAdobeRGB();
    // The element of that index, with element 0's settings.
    explicit labelAdobeRGB(int index);
  };

  // A standard space of the chart: its option box's name, its primaries'
  // chromaticities, its code for ColorSpaces::PercentOfColorspace_xy and
  // the text of its coverage label ("{P}% of sRGB").
  struct StandardSpace {
    const char* box;
    Types::xyColor red, green, blue;
    int64_t code;
    std::string (*percentText)(std::string_view language);
  };
  static constexpr size_t kSpaces = 8;
  // In the order the chart handles them (sRGB first, DaVinci last).
  static const std::array<StandardSpace, kSpaces>& StandardSpaces();

  overviewCompare();

  // --- the profiles and their primaries --------------------------------------------
  // Rebuilds installedProfiles from the installed display profiles, in the
  // order the colour management lists them (user, local, system folders).
  void loadProfiles();
  // Refills the pop-up and its file array from installedProfiles with the
  // profiles that open and carry "MV02" (item i belongs to files[i]), named
  // by the file name less ".icc"/".icm" and then less ".crv"/".tgt". With
  // selectCurrent the item named as the display's current profile is
  // selected (case ignored, a later match wins), else the first item. The
  // pop-up is locked meanwhile, so it raises no SelectionChanged.
  void populatePopupMenu(TavrelUI::OmbrixPopupMenu& menu, bool selectCurrent, std::vector<fw::FolderItem>& files);
  // The profile's "MV02" red, green, blue and white: ICCSupport::MV02_Read's
  // status; the four colours change only when it is 0.
  static int64_t GetRGBW(const fw::FolderItem& file, XYZColor& red, XYZColor& green, XYZColor& blue,
                         XYZColor& white);
  // (X / (X + Y + Z), Y / (X + Y + Z)); both NaN when X + Y + Z is 0.
  static Types::xyColor XYZToxy(const XYZColor& color);
  // A chromaticity's point of the chart in points at scale 1 (X across, Y
  // down, Z 0): 39 + 408.75·x, 16 + 407.77…·(0.9 − y).
  static XYZColor ScaleXY(const Types::xyColor& xy);

  // --- the chart -------------------------------------------------------------------
  // Draws the chart from the current choices into FilledGamut and sets the
  // coverage labels; nothing while the panel is still opening.
  void FillGamut();
  // The chart as last drawn; nil until the first FillGamut.
  const fw::Picture& FilledGamut() const { return FilledGamut_; }
  int64_t scaleFactor() const { return m_scaleFactor; }
  bool initializing() const { return mInitializing; }

  // --- state -----------------------------------------------------------------------
  const std::vector<fw::FolderItem>& installedProfiles() const { return installedProfiles_; }
  const std::vector<fw::FolderItem>& m1stDisplayProfile() const { return m1stDisplayProfile_; }
  const std::vector<fw::FolderItem>& m2ndDisplayProfile() const { return m2ndDisplayProfile_; }
  // Red, green, blue and white of the first (profile 0) or second profile.
  const std::array<XYZColor, 4>& points(int profile) const { return points_[profile == 0 ? 0 : 1]; }

  // --- controls --------------------------------------------------------------------
  fw::Canvas& gamutIcon() const { return *gamutIcon_; }
  labelAdobeRGB& labelAdobeRGBAt(int index) const { return *labels_[index == 0 ? 0 : 1]; }
  TavrelUI::OmbrixHeaderSmall& header() const { return *header_; }
  TavrelUI::OmbrixHeaderControl& headerProfiles() const { return *headerProfiles_; }
  TavrelUI::OmbrixHeaderControl& headerCompare() const { return *headerCompare_; }
  TavrelUI::OmbrixPopupMenu& valueProfileOne() const { return *valueProfileOne_; }
  TavrelUI::OmbrixPopupMenu& valueProfileTwo() const { return *valueProfileTwo_; }
  TavrelUI::OmbrixOptionBox& valueProfileOneActive() const { return *valueProfileOneActive_; }
  TavrelUI::OmbrixOptionBox& valueProfileTwoActive() const { return *valueProfileTwoActive_; }
  // The standard space's box, in the order of StandardSpaces().
  TavrelUI::OmbrixOptionBox& valueCompare(size_t space) const { return *compare_[space]; }
  TavrelUI::OmbrixOptionBox& valueCompareRGB() const { return *compare_[0]; }
  TavrelUI::OmbrixOptionBox& valueCompareNTSC() const { return *compare_[1]; }
  TavrelUI::OmbrixOptionBox& valueCompareAdobeRGB() const { return *compare_[2]; }
  TavrelUI::OmbrixOptionBox& valueCompareP3() const { return *compare_[3]; }
  TavrelUI::OmbrixOptionBox& valueCompareRec2020() const { return *compare_[4]; }
  TavrelUI::OmbrixOptionBox& valueCompareACESAP1() const { return *compare_[5]; }
  TavrelUI::OmbrixOptionBox& valueCompareACESAP0() const { return *compare_[6]; }
  TavrelUI::OmbrixOptionBox& valueCompareDavinci() const { return *compare_[7]; }

 protected:
  void Event_Opening() override;
  void Event_Update() override;

 private:
  void gamutIcon_Paint(fw::Graphics& g);
  // A profile chosen in its pop-up: its primaries are read and it is drawn.
  void valueProfileOne_SelectionChanged();
  void valueProfileTwo_SelectionChanged();
  // A tick changed: the chart is drawn again.
  void valueProfileOneActive_ValueChanged();
  void valueProfileTwoActive_ValueChanged();
  void valueCompareRGB_ValueChanged();
  void valueCompareNTSC_ValueChanged();
  void valueCompareAdobeRGB_ValueChanged();
  void valueCompareP3_ValueChanged();
  void valueCompareRec2020_ValueChanged();
  void valueCompareACESAP1_ValueChanged();
  void valueCompareACESAP0_ValueChanged();
  void valueCompareDavinci_ValueChanged();
  // The steps of the two pop-ups' handlers (0 the first, 1 the second).
  void profileSelectionChanged(int profile);

  fw::Canvas* gamutIcon_ = nullptr;
  std::array<labelAdobeRGB*, 2> labels_{};
  TavrelUI::OmbrixHeaderSmall* header_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerProfiles_ = nullptr;
  TavrelUI::OmbrixHeaderControl* headerCompare_ = nullptr;
  TavrelUI::OmbrixPopupMenu* valueProfileOne_ = nullptr;
  TavrelUI::OmbrixPopupMenu* valueProfileTwo_ = nullptr;
  TavrelUI::OmbrixOptionBox* valueProfileOneActive_ = nullptr;
  TavrelUI::OmbrixOptionBox* valueProfileTwoActive_ = nullptr;
  std::array<TavrelUI::OmbrixOptionBox*, kSpaces> compare_{};

  std::vector<fw::FolderItem> installedProfiles_, m1stDisplayProfile_, m2ndDisplayProfile_;
  std::array<std::array<XYZColor, 4>, 2> points_{};
  fw::Picture FilledGamut_;
  int64_t m_scaleFactor = 1;
  bool mInitializing = true;
};
