// Page 15 of the classic wizard: which adjustment controls the display
// offers. One framed row per control with a picture, a check box and its
// text: brightness (the backlight for an LCD or a laptop), Kelvin presets
// and RGB sliders; the contrast and Kelvin slider rows are built and never
// shown. The boxes show the current display object's flags; leaving the
// page (Next, a jump, and Back too) writes them back, into the object and
// its record, and asks about RGB controls on an LCD or a laptop.
#pragma once

#include <array>
#include <cstdint>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/StaticTextEX.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class TGT_IdentifyControls : public WizardPage {
 public:
  // The rows by index.
  enum Row : int64_t { kContrast = 0, kBrightness, kKelvinPresets, kKelvinSlider, kRGBSliders };

  // The classes of the rows' two sets. The accessors of the same names hide
  // them inside the page, where they are named `class m_controlTypeRect`
  // and `class m_ControlType`. The page makes every member with its index;
  // one made without an index is member 0: its form, the page's handler
  // and Index 0, registered under the set's name by the page's Add.
  class m_controlTypeRect : public HelpRectangle {
   public:
    explicit m_controlTypeRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_controlTypeRect(TGT_IdentifyControls& page);
  };
  class m_ControlType : public fw::CheckBox {
   public:
    explicit m_ControlType(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_ControlType(TGT_IdentifyControls& page);
  };

  TGT_IdentifyControls();

  fw::Label& ScreenTitle;
  fw::Label& ScreenSubTitle;
  class m_controlTypeRect& m_controlTypeRect0;
  fw::Canvas& ContrastIcon;
  class m_ControlType& m_ControlType0;
  StaticTextEX& TextContrast;
  class m_controlTypeRect& m_controlTypeRect1;
  fw::Canvas& BrightnessIcon;
  class m_ControlType& m_ControlType1;
  StaticTextEX& TextBrightness;
  class m_controlTypeRect& m_controlTypeRect2;
  fw::Canvas& KelvinPresetsIcon;
  class m_ControlType& m_ControlType2;
  StaticTextEX& TextPresets;
  class m_controlTypeRect& m_controlTypeRect3;
  fw::Canvas& KelvinSliderIcon;
  class m_ControlType& m_ControlType3;
  StaticTextEX& TextSlider;
  class m_controlTypeRect& m_controlTypeRect4;
  fw::Canvas& RGBSlidersIcon;
  class m_ControlType& m_ControlType4;
  StaticTextEX& TextSliders;
  fw::Canvas& ControlsIcon;
  fw::Line& Line1;

  // The control arrays by row index (0 to 4).
  class m_controlTypeRect& m_controlTypeRect(int64_t row) const;
  class m_ControlType& m_ControlType(int64_t row) const;

  // The boxes from the flags, the picture and subtitle of the kind, the RGB
  // row only when offered; the Kelvin slider flag 0.
  void OnSetActive() override;
  // The flags from the boxes, the record updated and written (False when it
  // cannot be written: reported, the page stays), then the RGB question on
  // an LCD or a laptop: False unless answered OK.
  bool OnKillActive() override;

  // The row's rectangle in the chosen colour when its box is ticked, else
  // in the lighter one.
  void ToggleRect(int64_t row);
  bool m_controlTypeRect_MouseDown(HelpRectangle& rect, int x, int y);
  void m_ControlType_Action(fw::CheckBox& box);

  // The picture ControlsIcon shows for the kind ("" for another value).
  static const char* ControlsPictureOfKind(int64_t kind);

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);

 private:
  std::array<class m_controlTypeRect*, 5> rects_{};
  std::array<class m_ControlType*, 5> boxes_{};
};
