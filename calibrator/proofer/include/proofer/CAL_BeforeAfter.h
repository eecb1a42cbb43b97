// The classic wizard's before-and-after page, page 0 of its sheet and the
// one pane of the proof window: the proofer pane beside two tabs, proof
// (the calibrated against the uncalibrated view) and tune, whose brightness,
// gamma and white-point sliders rebuild the display's table live from the
// base curves the display profile keeps in 'MV00'. Save stores the tuned
// table and the slider positions in the display's profile, Reset restores
// the untuned ones.
//
// The controls come from one table, created in their stacking order, each
// with its accessor; their handlers are connected last, so that setting up
// their texts and values raises nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classiccontrols/HelpControls.h"
#include "classiccontrols/ZivoToolButton.h"
#include "fw/controls.h"
#include "proofcore/ProofTimers.h"
#include "proofer/WizardProofer.h"
#include "proofviews/ProofCanvas.h"
#include "tune/TavrelTune.h"
#include "wizardframe/PageState.h"

class ProofDialog;

// The page's sliders: a framework slider that knows its place in the
// page's slider array. Its height becomes 24 when it opens (the height the
// platform's slider is drawn at).
class BSSliderControl : public fw::Slider {
 public:
  static constexpr int kOpenedHeight = 24;

 protected:
  void Event_Opening() override;
};

class CAL_BeforeAfter : public WizardProofer, public CAL_BeforeAfterShared {
 public:
  static constexpr int kWidth = 999;
  static constexpr int kHeight = 677;

  // The class of the sliders' set. The accessor of the same name hides it
  // inside the page, where it is named `class m_Slider`. A slider made
  // without an index is member 0: its form (range 50 to 100 at 100, line
  // step 1, page step 20), the page's value-changed handler and Index 0;
  // the page's Add places and registers it as "m_Slider".
  class m_Slider : public BSSliderControl {
   public:
    explicit m_Slider(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_Slider(CAL_BeforeAfter& page);
  };

  CAL_BeforeAfter();
  ~CAL_BeforeAfter() override;

  // --- the controls, in their creation order --------------------------------------------
  fw::Label& BeforeYouBegin() const { return *BeforeYouBegin_; }
  fw::Label& TavrelProofTitle() const { return *TavrelProofTitle_; }
  ProofCanvas& BeforeAfterCanvas() const { return *BeforeAfterCanvas_; }
  fw::PagePanel& m_TabPanel() const { return *m_TabPanel_; }
  HelpRectanglePlus& BrightnessSlider() const { return *BrightnessSlider_; }
  HelpRectanglePlus& GammaSlider() const { return *GammaSliderBackdrop_; }
  HelpRectanglePlus& WhitePointSliders() const { return *WhitePointSliders_; }
  HelpPushButton& ActionButtonSwitch() const { return *ActionButtonSwitch_; }
  fw::Label& Message11() const { return *Message11_; }
  fw::Label& Message1() const { return *Message1_; }
  fw::GroupBox& GroupBox1() const { return *GroupBox1_; }
  fw::GroupBox& GroupBox2() const { return *GroupBox2_; }
  fw::GroupBox& GroupBox3() const { return *GroupBox3_; }
  // Member 0 … 3; fw::OutOfBoundsException for any other index.
  class m_Slider& m_Slider(int64_t index) const;
  HelpPushButton& m_TavrelTuneSwitch() const { return *m_TavrelTuneSwitch_; }
  HelpPushButton& m_TavrelTuneReset() const { return *m_TavrelTuneReset_; }
  HelpPushButton& m_TavrelTuneSave() const { return *m_TavrelTuneSave_; }
  HelpPopupMenu& ProofModePopup() const { return *ProofModePopup_; }
  fw::Label& ProofModeLabel() const { return *ProofModeLabel_; }
  proofcore::ShiftKeyTimer& ShiftTimer() const { return *ShiftTimer_; }
  HelpPushButton& FullScreenButton() const { return *FullScreenButton_; }
  fw::Line& LineT() const { return *LineT_; }
  fw::Line& LineB() const { return *LineB_; }
  fw::Line& LineL() const { return *LineL_; }
  fw::Line& LineR() const { return *LineR_; }
  HelpPushButton& OpenCustomButton() const { return *OpenCustomButton_; }
  fw::BevelButton& TavrelProofButton() const { return *TavrelProofButton_; }
  fw::BevelButton& TavrelTuneButton() const { return *TavrelTuneButton_; }
  ZivoToolButton& MagnifierButton() const { return *MagnifierButton_; }
  ZivoToolButton& HandButton() const { return *HandButton_; }
  fw::BevelButton& FullScreenB() const { return *FullScreenB_; }
  fw::Label& DarkModeLabel() const { return *DarkModeLabel_; }
  fw::CheckBox& DarkModeBox() const { return *DarkModeBox_; }
  // A labelled control of the page by its name ("StaticText4", ...).
  fw::Label& StaticText(int number) const;

  // --- the page's state ------------------------------------------------------------------
  bool fDarkMode = false;
  bool fUpdateMsgText = false;
  bool mAfterCalibration = false;
  plugins::Lumtra mGamma;
  std::unique_ptr<TavrelTune> mTuner;
  std::vector<int64_t> mSliderValue = std::vector<int64_t>(4, 0);
  std::vector<int64_t> mSliderValueOriginal = std::vector<int64_t>(4, 0);
  std::vector<double> mAdjustment = std::vector<double>(5, 0.0);
  std::vector<double> mAdjustmentSave = std::vector<double>(5, 0.0);
  bool mIgnoreSliderChange = false;
  int64_t fProofTuneButton = 0;
  int64_t fLastProofTuneButton = -1;
  // Proof windows closed when the page is left.
  std::vector<std::shared_ptr<ProofDialog>> TavrelTuneWindow;

  // --- the wizard protocol ---------------------------------------------------------------
  // Prepares the page for one display: the stored tuning loaded, the image
  // shown, the remembered tab put up.
  virtual void Init(const plugins::Lumtra& gamma);
  // Hands the wizard over to the newer interface's profile view.
  void OnSetActive() override;
  // The calibrated view back, unsaved tuning offered for saving, the proof
  // windows closed; always True.
  bool OnKillActive() override;
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType kind);
  // Arrow keys move the slider under the pointer; always False.
  bool Event_KeyDown(const std::string& key);

  // --- titles and messages ---------------------------------------------------------------
  void SetTitles();
  void SetMessageText(const std::string& first, const std::string& second);
  // The page's paint: draws nothing; when the two messages' texts changed
  // (fUpdateMsgText), fits their heights to them, measured in g in
  // Message11's font.
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);
  void OnChangeTab();
  void EnableDisableControls(bool enabled);

  // --- the tuning ------------------------------------------------------------------------
  void m_Slider_ValueChanged(BSSliderControl& member);
  void BrightSlider(fw::Slider& slider);
  void GammaSlider(fw::Slider& slider);
  void xySlider(fw::Slider* x, fw::Slider* y);
  void SlidersReset(bool apply);
  void SlidersSave();
  void SlidersRestore();
  void SlidersSaveOriginal();
  void OnSwitchButton();
  bool DoSwitchButton() override;
  // Resets the tuning and removes it from a profile of this program (one
  // with "QRPt" and 'MV00'; another maker's is not touched); false (the
  // error shown) when the profile could not be rewritten.
  bool OnResetButton();
  // Saves the tuning into the profile; false when it was not saved (not
  // this program's profile, or the write failed: the reason shown).
  bool OnSaveButton();
  void CheckForUnsavedChanges();
  void DoUpdateProofTuneButtons(int64_t tab, bool press);

  // --- the handlers ----------------------------------------------------------------------
  void ActionButtonSwitch_Action();
  void Message11_MouseEnter();
  void Message11_MouseExit();
  bool Message11_MouseDown(int x, int y);
  void Message1_MouseExit();
  void Message1_MouseEnter();
  bool Message1_MouseDown(int x, int y);
  void m_TavrelTuneSwitch_Action();
  void m_TavrelTuneReset_Action();
  void m_TavrelTuneSave_Action();
  void ProofModePopup_Change();
  void FullScreenButton_Action();
  void OpenCustomButton_Action();
  void TavrelProofButton_Action();
  void TavrelTuneButton_Action();
  void MagnifierButton_Action();
  void HandButton_Action();
  void FullScreenB_Action();
  bool DarkModeLabel_MouseDown(int x, int y);
  void DarkModeBox_Action();

  // --- the pane's questions --------------------------------------------------------------
  bool IsDarkMode() const override { return fDarkMode; }
  plugins::Lumtra PageGamma() const override { return mGamma; }
  std::optional<FrameLines> PageFrameLines() const override { return FrameLines{LineT_, LineB_, LineL_, LineR_}; }
  void SetShiftTimerEnabled(bool on) override;
  bool AfterCalibration() const override { return mAfterCalibration; }
  bool ShowUserImageAfterDrop() override;

 private:
  // Runs Event_Paint where the page is redrawn after a change of its titles.
  void PaintStep();
  void Layout();
  void CreateControls();
  void ConnectHandlers();
  // AdjustLUT, or the base table itself for the neutral adjustments (the
  // sampled curves only approximate a one-byte calibration).
  void LoadTuning(const std::vector<double>& adjustments);
  bool Prepared() const { return !mGamma.IsNil() && mTuner != nullptr; }
  // The display's current profile holds the tag.
  bool ProfileHasTag(uint32_t tag) const;

  fw::Label *BeforeYouBegin_ = nullptr, *TavrelProofTitle_ = nullptr;
  ProofCanvas* BeforeAfterCanvas_ = nullptr;
  fw::PagePanel* m_TabPanel_ = nullptr;
  HelpRectanglePlus *BrightnessSlider_ = nullptr, *GammaSliderBackdrop_ = nullptr, *WhitePointSliders_ = nullptr;
  HelpPushButton* ActionButtonSwitch_ = nullptr;
  fw::Label *Message11_ = nullptr, *Message1_ = nullptr;
  fw::GroupBox *GroupBox1_ = nullptr, *GroupBox2_ = nullptr, *GroupBox3_ = nullptr;
  std::array<class m_Slider*, 4> m_Slider_{};
  HelpPushButton *m_TavrelTuneSwitch_ = nullptr, *m_TavrelTuneReset_ = nullptr, *m_TavrelTuneSave_ = nullptr;
  HelpPopupMenu* ProofModePopup_ = nullptr;
  fw::Label* ProofModeLabel_ = nullptr;
  std::unique_ptr<proofcore::ShiftKeyTimer> ShiftTimer_;
  HelpPushButton *FullScreenButton_ = nullptr, *OpenCustomButton_ = nullptr;
  fw::Line *LineT_ = nullptr, *LineB_ = nullptr, *LineL_ = nullptr, *LineR_ = nullptr;
  fw::BevelButton *TavrelProofButton_ = nullptr, *TavrelTuneButton_ = nullptr, *FullScreenB_ = nullptr;
  ZivoToolButton *MagnifierButton_ = nullptr, *HandButton_ = nullptr;
  fw::Label* DarkModeLabel_ = nullptr;
  fw::CheckBox* DarkModeBox_ = nullptr;
};
