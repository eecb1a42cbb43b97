// Page 20 of the classic wizard, "Select Response Curve": the curve files of
// the "Curves" folder in a list, the chosen one loaded at once as the
// current display's target curve, and the new-curve window behind
// "Advanced". Each showing selects the curve in use, or an "Untitled" row
// when the target's tone curve is a gamma value.
//
// The curve files come from the user: a file that is gone, is no regular
// file any more or cannot be read is reported and changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/WizardSheet.h"

class TGT_Curve : public WizardPage {
 public:
  static constexpr int kPageWidth = 966;
  static constexpr int kPageHeight = 667;
  // The least gap between two window activations that refresh the list.
  static constexpr int64_t kActivationGapMicroseconds = 4'000'000;

  TGT_Curve();

  fw::Label& ScreenTitle() const { return *ScreenTitle_; }
  fw::Canvas& Canvas1() const { return *Canvas1_; }
  fw::Label& StaticText2() const { return *StaticText2_; }
  fw::PopupMenu& m_List() const { return *m_List_; }
  fw::Label& StaticText3() const { return *StaticText3_; }
  fw::PushButton& ActionButton() const { return *ActionButton_; }

  // The row count when the list was last filled from the folder; the
  // separator, the curve in use and the untitled row come after it.
  int64_t mOriginalCurveCount = 0;
  // The clock time of the last activation refresh, one for every page of
  // the class; empty until the first activation.
  static inline std::optional<int64_t> tThen;

  // Selects the row of the current target curve.
  void OnSetActive() override;
  void Event_Activate() override;

  void SetupCurvePopup(fw::PopupMenu& list);
  void SetCurvePopupToCurrentTarget(fw::PopupMenu& list);
  void AddToList(fw::PopupMenu& list, const std::string& name, const std::string& path);
  void RemoveUntitledCurve(fw::PopupMenu& list);
  void HandleCurvePopupHit(fw::PopupMenu& list, int64_t index, const std::string& text);
  // Loads the file at `path` as the current display's curves; 0, or the
  // code reported with "TGT_Curve-OpenCurveFile".
  int64_t OpenCurveFile(const std::string& path);
  void CreateNewCurve();

  void m_List_Change();
  void ActionButton_Action();

 protected:
  // The page's Open: the list filled, no row selected.
  void Event_Opening() override;

 private:
  bool Shown() const;

 private:
  void Layout();
  void CreateControls();
  fw::Label* ScreenTitle_ = nullptr;
  fw::Canvas* Canvas1_ = nullptr;
  fw::Label* StaticText2_ = nullptr;
  fw::PopupMenu* m_List_ = nullptr;
  fw::Label* StaticText3_ = nullptr;
  fw::PushButton* ActionButton_ = nullptr;
};
