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

  // The classes of the rows' two sets. The accessors of the same names hide
  // them inside the page, where they are named `class m_monitorTypeRect`
  // and `class m_MonitorType`. The page makes every member with its index;
  // one made without an index is member 0: its form, the page's handler
  // and Index 0, registered under the set's name by the page's Add.
  class m_monitorTypeRect : public HelpRectangle {
   public:
    explicit m_monitorTypeRect(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_monitorTypeRect(TGT_MonitorType& page);
  };
  class m_MonitorType : public fw::RadioButton {
   public:
    explicit m_MonitorType(int64_t index) { SetIndex(static_cast<int>(index)); }
    explicit m_MonitorType(TGT_MonitorType& page);
  };

  TGT_MonitorType();

  fw::Label& ScreenTitle;
  fw::Label& BeforeYouBegin;
  class m_monitorTypeRect& m_monitorTypeRect0;
  class m_MonitorType& m_MonitorType0;
  fw::Canvas& LCDIcon;
  fw::Label& LCDMonitorTypeText;
  class m_monitorTypeRect& m_monitorTypeRect1;
  class m_MonitorType& m_MonitorType1;
  fw::Canvas& CRTIcon;
  fw::Label& CRTMonitorTypeText;
  class m_monitorTypeRect& m_monitorTypeRect2;
  class m_MonitorType& m_MonitorType2;
  fw::Canvas& LaptopIcon;
  fw::Label& LapTopText;
  class m_monitorTypeRect& m_monitorTypeRect3;
  class m_MonitorType& m_MonitorType3;
  fw::Canvas& ProjectorIcon;
  fw::Label& ProjectorText;
  fw::Line& Line1;
  HelpRectangle& m_SelectDisplayRect;
  fw::Label& StaticText1;
  SelectMonitorControl& m_selectMonitorControl;

  // The control arrays by row index (0 to 3).
  class m_monitorTypeRect& m_monitorTypeRect(int64_t row) const;
  class m_MonitorType& m_MonitorType(int64_t row) const;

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
  // The selector's Open: the page owns it, and an uncalibrated display is
  // offered with " - " and "Uncalibrated".
  void m_selectMonitorControl_Open(SelectMonitorControl& control);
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
  std::array<class m_monitorTypeRect*, 4> rects_{};
  std::array<class m_MonitorType*, 4> radios_{};
};
