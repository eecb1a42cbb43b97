// Page 12 of the classic wizard, its home page: the welcome and a checklist
// of four cards (warm-up, lighting, display controls, colorimeter
// connection). Until the user has once ticked all four boxes and pressed
// Next, Next stays on the page while a box is unticked; from then on
// ("followSteps" True) the cards are plain information without boxes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "wizardframe/WizardSheet.h"

class INF_Introduction : public WizardPage {
 public:
  // The class of the check boxes' set. The accessor of the same name hides
  // it inside the page, where it is named `class CheckBox1`. A box made
  // without an index is member 0: its form (no caption, tab index 0), the
  // page's Action handler and Index 0; the page's Add registers it as
  // "CheckBox1".
  class CheckBox1 : public fw::CheckBox {
   public:
    explicit CheckBox1(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit CheckBox1(INF_Introduction& page);
  };

  INF_Introduction();

  // Back shown; the boxes shown or hidden by "followSteps"; the cards
  // recoloured; in the information state the texts move into the boxes'
  // place; the first box takes the focus while the boxes show.
  void OnSetActive() override;
  // Shows Back again and lets the page go.
  bool OnKillActive() override;

  // Card `index` (0 to 3) in the ticked colour when its box is ticked and
  // shown, else the lighter one; other indices change nothing.
  void UpdateRect(int64_t index);

  class CheckBox1& CheckBox1(int64_t index) const { return *checkBoxes_.at(static_cast<size_t>(index)); }
  HelpRectangle& Card(int64_t index) const { return *cards_.at(static_cast<size_t>(index)); }

  // The display-controls items have been fitted to their texts (once per
  // opening of the page).
  bool fAdjustedItems = false;

  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  HelpPushButton& HelpButton;
  HelpRectangle& learn_about;
  fw::Label& LearnCM;

  HelpRectangle& WarmupRect;
  fw::Canvas& WarmupPict;
  fw::Label& WarmupTitle;
  fw::Label& WarmupDesc;

  HelpRectangle& LightingRect;
  fw::Canvas& LightingPict;
  fw::Label& LightingTitle;
  fw::Label& LightingDesc;

  HelpRectangle& DisplayCtlsRect;
  fw::Canvas& DisplayCtlsPict;
  fw::Label& DisplayCtlsTitle;
  fw::Label& DisplayCtlsDesc1;
  fw::Label& DisplayCtlsDesc2a;
  fw::Label& DisplayCtlsDesc2;
  fw::Label& DisplayCtlsDesc3a;
  fw::Label& DisplayCtlsDesc3;
  fw::Label& DisplayCtlsDesc4a;
  fw::Label& DisplayCtlsDesc4;

  HelpRectangle& PluginRect;
  fw::Canvas& PluginPict;
  fw::Label& PluginTitle;
  fw::Label& PluginDesc;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);
  // A box of the checklist changed: its card is recoloured.
  void CheckBox1_Action(int64_t index);
  // A press on a card toggles its box while the boxes show.
  bool CardPressed(int64_t index);
  bool WarmupRect_MouseDown(int x, int y);
  bool LightingRect_MouseDown(int x, int y);
  bool DisplayCtlsRect_MouseDown(int x, int y);
  bool PluginRect_MouseDown(int x, int y);
  // The page's paint, which draws nothing: its first one after each opening
  // measures in the paint's graphics, and long translations of the contrast
  // and colour-temperature items wrap onto a second line and push the items
  // below them down.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);

  std::array<class CheckBox1*, 4> checkBoxes_{};
  std::array<HelpRectangle*, 4> cards_{};
};
