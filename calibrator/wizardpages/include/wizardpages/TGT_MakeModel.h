// Page 51 of the classic wizard: the maker and model of the display being
// calibrated. The maker comes from a pop-up (the placeholder row, the 64
// makers of the display maker list, "-", "Other", "-", then makers added
// later), the model from a text field. Entering pre-fills both from the
// record, the make-and-model list, or the display's name and identity;
// leaving with a real maker and a model writes them through
// DisplayInfo::SetMakeModel. A placeholder is never written.
#pragma once

#include <cstdint>
#include <string>

#include "classiccontrols/HelpControls.h"
#include "dialogs/CopyPasteTextField.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class TGT_MakeModel : public WizardPage {
 public:
  // Rows of the maker pop-up that never move.
  static constexpr int kPlaceholderRow = 0;
  static constexpr int kFirstSeparatorRow = 65;
  static constexpr int kOtherRow = 66;
  static constexpr int kFirstAddedRow = 68;

  TGT_MakeModel();

  fw::Label& ScreenTitle;
  fw::Label& MakeModel_;
  fw::Label& Make_;
  fw::Label& Model_;
  HelpPopupMenu& ManufPopup;
  CopyPasteTextField& ModelField;

  void OnSetActive() override;
  bool OnKillActive() override;

  // Selects the row named `make` (ignoring case), appending it first when
  // no row has that name.
  void SetManufacturerPopup(const std::string& make);
  void SetModelPopup(const std::string& model) { ModelField.SetText(model); }
  void ManufPopup_Change();

  bool mNext = true;
  int64_t mCount = 0;
  int64_t mOldManufIndex = 0;

 protected:
  void Event_Opening() override;

 private:
  void Event_OnButtonClick(bool& handled, Enums::ButtonClickType type);
  // Whether the pop-up shows a maker (not the placeholder, a "-" or
  // "Other") and the model field holds text.
  bool HasCompleteEntry() const;
  void SetTextsOfKind(int64_t kind);
  // Selects a row while the pop-up is hidden, so its handler ignores it.
  void SelectQuietly(int row);
};
