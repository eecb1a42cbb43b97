// Page 25 of the classic wizard: the kind of display being calibrated. One
// framed row per kind (LCD shown as "Desktop", CRT, laptop, projector), of
// which "Desktop" and "Laptop" are offered; the CRT and projector rows stay
// built and hidden, so a kind set elsewhere is kept. Leaving forward stores
// the kind in the current display object, applies that kind's defaults when
// the kind changed, and marks the record for a full calibration.
//
// Rows are ordered LCD, CRT, laptop, projector: row index and kind agree for
// the first two and are exchanged for the last two.
#pragma once

#include <array>
#include <cstdint>

#include "classiccontrols/HelpControls.h"
#include "fw/canvas.h"
#include "fw/controls.h"
#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/OptionCards.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_MonitorType : public WizardPage, public MultimonitorWizardPage {
 public:
  // The designed height of a row; the opening doubles it.
  static constexpr int kDesignedRowHeight = 113;

  TGT_MonitorType();

  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  HelpRectangle& m_monitorTypeRect0;
  fw::RadioButton& m_MonitorType0;
  fw::Canvas& LCDIcon;
  fw::Label& LCDMonitorTypeText;
  HelpRectangle& m_monitorTypeRect1;
  fw::RadioButton& m_MonitorType1;
  fw::Canvas& CRTIcon;
  fw::Label& CRTMonitorTypeText;
  HelpRectangle& m_monitorTypeRect2;
  fw::RadioButton& m_MonitorType2;
  fw::Canvas& LaptopIcon;
  fw::Label& LapTopText;
  HelpRectangle& m_monitorTypeRect3;
  fw::RadioButton& m_MonitorType3;
  fw::Canvas& ProjectorIcon;
  fw::Label& ProjectorText;
  fw::Line& Line1;
  HelpRectangle& m_SelectDisplayRect;
  fw::Label& StaticText1;
  SelectMonitorControl& m_selectMonitorControl;

  // The control arrays by row index (0 to 3).
  HelpRectangle& m_monitorTypeRect(int64_t row) const;
  fw::RadioButton& m_MonitorType(int64_t row) const;

  // The selector hidden, the rows widened over its place, the current
  // object's kind selected; with no kind yet the focus on "Desktop".
  void OnSetActive() override;
  // Without a chosen row: a beep, the message 250 ms later, and False.
  // Otherwise the kind stored (defaults after a change), "suctionCup"
  // False unless CRT, "CalibrationMode" "Mandix" written; True.
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;

  // The row of the current object's kind selected (none for -1).
  void selectCurrentRect();
  void SelectRect(int64_t row) { cards.SelectRect(row); }
  void UnselectRects(int64_t keep) { cards.UnselectRects(keep); }
  bool m_monitorTypeRect_MouseDown(HelpRectangle& rect, int x, int y);
  void m_MonitorType_Action(fw::RadioButton& radio);
  // The two offered rows, each twice its designed height, one under the other.
  void Tavrel5Layout();

  // Row index and kind: 2 and 3 exchanged, the others the same.
  static int64_t RowOfKind(int64_t kind);
  static int64_t KindOfRow(int64_t row) { return RowOfKind(row); }

  OptionCards cards;

 protected:
  void Event_Opening() override;
  void Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type);

 private:
  void ShowBackButton();
  std::array<HelpRectangle*, 4> rects_{};
  std::array<fw::RadioButton*, 4> radios_{};
};
