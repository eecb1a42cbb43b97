// calibrationProgressContainer, the progress panel of every newer measuring
// window: a progress bar with its step line ("Step 3 of 12"), a large
// header, a content text, Continue and a small Cancel icon button, on a
// 625 x 225 panel outlined in #C8C9C7. Its properties read and write one
// control each and keep no copy; the owning window sets the texts and
// progress and handles the two presses. Enabling, hiding and what a press
// means are the owner's: the panel only raises ContinuePressed and
// CancelPressed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fw/color.h"
#include "fw/graphics.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/icon_buttons.h"
#include "toolkit/labels.h"
#include "toolkit/progress_bar.h"

class calibrationProgressContainer : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 625, kHeight = 225;
  static constexpr fw::Color kOutline = fw::ColorFromHex(0xC8C9C7);

  calibrationProgressContainer();

  TavrelUI::OmbrixProgressBar& progressCurrent() const { return *progressCurrent_; }
  TavrelUI::OmbrixLabelContentSmall& stepValue() const { return *stepValue_; }
  TavrelUI::OmbrixHeaderLarge& Header() const { return *Header_; }
  TavrelUI::OmbrixLabelContent& Content() const { return *Content_; }
  TavrelUI::OmbrixButton& buttonContinue() const { return *buttonContinue_; }
  TavrelUI::OmbrixButtonIcon& buttonCancel() const { return *buttonCancel_; }

  // --- computed properties ------------------------------------------------------------------
  // An empty text (a size of 0) is ignored.
  std::string HeaderText() const;
  void SetHeaderText(const std::string& text);
  int64_t HeaderFontSize() const;
  void SetHeaderFontSize(int64_t size);
  // An empty text shows the please-wait text instead.
  std::string ContentText() const;
  void SetContentText(const std::string& text);
  // An empty text is ignored.
  std::string ContinueText() const;
  void SetContinueText(const std::string& text);
  // Whether Continue is enabled (it stays visible).
  bool CanContinue() const;
  void SetCanContinue(bool on);
  // Whether Cancel is visible.
  bool CanCancel() const;
  void SetCanCancel(bool on);
  // The bar's maximum and value as whole numbers; a change recomputes the
  // step line, and a value shows the step line when 0 or more, hides it
  // when negative. Setting the current value changes nothing. A negative
  // value is what a window sets when its run has ended and no step is
  // counted any more: the bar then stands full (at its maximum, also after
  // a later change of the maximum) instead of empty, while Value still
  // reads the negative number.
  int64_t Maximum() const;
  void SetMaximum(int64_t maximum);
  int64_t Value() const;
  void SetValue(int64_t value);

  // The place-the-sensor content text (the check's while a check runs).
  void SetInitialContentText();

  // The header size the language code asks for ("ITA", "ESP", "JPN": 22,
  // "DEU": 20, in any case); 0 for a language that keeps the header's own.
  static int64_t HeaderFontSizeForLanguage(const std::string& code);

  std::function<void(calibrationProgressContainer& panel)> onContinuePressed, onCancelPressed;

 protected:
  virtual void buttonContinue_Pressed();
  virtual void buttonCancel_Pressed();
  void Event_Opening() override;
  // The one-pixel outline over the whole panel.
  void Paint(fw::Graphics& g) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void updateStep();
  // The negative value last set, while it holds; the bar shows its maximum.
  std::optional<int64_t> mEndedValue;
  TavrelUI::OmbrixProgressBar* progressCurrent_ = nullptr;
  TavrelUI::OmbrixLabelContentSmall* stepValue_ = nullptr;
  TavrelUI::OmbrixHeaderLarge* Header_ = nullptr;
  TavrelUI::OmbrixLabelContent* Content_ = nullptr;
  TavrelUI::OmbrixButton* buttonContinue_ = nullptr;
  TavrelUI::OmbrixButtonIcon* buttonCancel_ = nullptr;
  // The please-wait text (the check's while a check runs).
  static std::string PleaseWaitText();
};
