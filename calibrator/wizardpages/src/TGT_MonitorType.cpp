/*
 * Asks which kind of display is being calibrated and stores the answer on the display object and
 * in its record. Four rows of panel, radio button, icon and text are built and registered in
 * cards, which receives the presses; Event_Opening then lays out the rows that stay visible.
 * OnSetActive and the selector's popup both use selectCurrentRect to mark the row of the current
 * kind, and OnKillActive turns the marked radio button back into a kind. Row and kind numbers
 * differ for laptop and projector, so they must be converted at each crossing.
 */
#include "wizardpages/TGT_MonitorType.h"

#include <cctype>
#include <cmath>
#include <string>

#include "PageParts.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "fw/exceptions.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kFormFill = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kBorder = fw::ColorFromHex(0x2F2F2F);
constexpr fw::Color kSelectorFill = fw::ColorFromHex(0x202020);
// The width the rows take once the selector box is hidden.
constexpr int kWideRow = 800;
// The question box's placement on the display being calibrated.
constexpr int64_t kPlacementOnDisplay = 3;

// The word class is needed because the page's method m_MonitorType hides the nested type. The
// index must be the row number, since the action handler passes radio.Index() to cards.
class TGT_MonitorType::m_MonitorType& AddRowButton(WizardPage& page, HelpRectangle& row, int index, int left,
                                                   int top) {
  auto& radio = page.Add<class TGT_MonitorType::m_MonitorType>("m_MonitorType", left, top, 16, 16, index);
  radio.SetParent(&row);
  return radio;
}

class TGT_MonitorType::m_monitorTypeRect& AddRow(WizardPage& page, int index, int top) {
  return AddFormPanel<class TGT_MonitorType::m_monitorTypeRect>(
      page, "m_monitorTypeRect", 171, top, 450, TGT_MonitorType::kDesignedRowHeight, kFormFill, kBorder, 1, nullptr,
      index);
}

fw::Line& AddLine(WizardPage& page) {
  auto& line = page.Add<fw::Line>("Line1", 620, 169, 2, 450);
  line.SetPoints(621, 169, 621, 619);
  line.SetThickness(2);
  line.SetLineColor(fw::Color{0, 0, 0, 0});
  return line;
}

// Centres the control vertically in a row of height h at `top`.
void CentreIn(fw::Control& control, int top, int h) {
  // Dividing by 2.0 keeps the half until trunc drops it. An icon 83 high in a row 200 high at 169
  // gives 58.5 + 169 = 227.5, so its top becomes 227.
  control.SetTop(static_cast<int>(std::trunc((h - control.Height()) / 2.0 + top)));
}

}  // namespace

TGT_MonitorType::m_monitorTypeRect::m_monitorTypeRect(TGT_MonitorType& page) {
  MakeMemberZeroPanel(*this, page, &TGT_MonitorType::m_monitorTypeRect_MouseDown, kFormFill, kBorder, 1);
}

TGT_MonitorType::m_MonitorType::m_MonitorType(TGT_MonitorType& page) {
  MakeMemberZeroButton(*this, page, &TGT_MonitorType::m_MonitorType_Action);
}

// The positions here are the designed ones, which Event_Opening changes. Row 2 is the laptop and
// row 3 the projector, the reverse of their kind numbers, and RowOfKind depends on this order.
// Each panel has to be constructed before the controls that take it as parent.
TGT_MonitorType::TGT_MonitorType()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_TGT_DisplaySelection(), 20, false)),
      BeforeYouBegin(AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 790, 24,
                                  Vask3_10_Strings::IDS_Choose_Display_Type(), 16, true)),
      m_monitorTypeRect0(AddRow(*this, 0, 169)),
      m_MonitorType0(AddRowButton(*this, m_monitorTypeRect0, 0, 211, 213)),
      LCDIcon(AddFormPicture(*this, &m_monitorTypeRect0, "LCDIcon", 281, 183, 100, 83, "LCD_Small")),
      LCDMonitorTypeText(AddFormLabel(*this, &m_monitorTypeRect0, "LCDMonitorTypeText", 416, 208, 213, 23,
                                      Vask3_10_Strings::IDS_TEXT_LCD(), 16, true)),
      m_monitorTypeRect1(AddRow(*this, 1, 281)),
      m_MonitorType1(AddRowButton(*this, m_monitorTypeRect1, 1, 211, 325)),
      CRTIcon(AddFormPicture(*this, &m_monitorTypeRect1, "CRTIcon", 281, 294, 100, 83, "CRT_Small")),
      CRTMonitorTypeText(AddFormLabel(*this, &m_monitorTypeRect1, "CRTMonitorTypeText", 416, 325, 213, 25,
                                      Vask3_10_Strings::IDS_TEXT_CRT(), 16, true)),
      m_monitorTypeRect2(AddRow(*this, 2, 392)),
      m_MonitorType2(AddRowButton(*this, m_monitorTypeRect2, 2, 211, 436)),
      LaptopIcon(AddFormPicture(*this, &m_monitorTypeRect2, "LaptopIcon", 281, 404, 100, 83, "Laptop_Small")),
      LapTopText(AddFormLabel(*this, &m_monitorTypeRect2, "LapTopText", 416, 432, 213, 22,
                              Vask3_10_Strings::IDS_TEXT_LAPTOP(), 16, true)),
      m_monitorTypeRect3(AddRow(*this, 3, 504)),
      m_MonitorType3(AddRowButton(*this, m_monitorTypeRect3, 3, 211, 548)),
      ProjectorIcon(
          AddFormPicture(*this, &m_monitorTypeRect3, "ProjectorIcon", 275, 516, 100, 83, "Projector_Small")),
      ProjectorText(AddFormLabel(*this, &m_monitorTypeRect3, "ProjectorText", 416, 548, 213, 25,
                                 Vask3_10_Strings::IDS_TEXT_Projector(), 16, true)),
      Line1(AddLine(*this)),
      m_SelectDisplayRect(AddFormPanel(*this, "m_SelectDisplayRect", 655, 189, 300, 75, kSelectorFill, kSelectorFill, 0)),
      StaticText1(AddFormLabel(*this, &m_SelectDisplayRect, "StaticText1", 671, 194, 267, 40,
                               Vask3_10_Strings::IDS_TEXT_SELECT_MONITOR(), 16, true)),
      m_selectMonitorControl(AddSelectMonitorControl(*this, 671, 239, 267)) {
  m_selectMonitorControl.SetParent(&m_SelectDisplayRect);
  m_selectMonitorControl.onOpening = [this] { m_selectMonitorControl_Open(m_selectMonitorControl); };
  rects_ = {&m_monitorTypeRect0, &m_monitorTypeRect1, &m_monitorTypeRect2, &m_monitorTypeRect3};
  radios_ = {&m_MonitorType0, &m_MonitorType1, &m_MonitorType2, &m_MonitorType3};
  // The rows go into cards in ascending order, because PanelPressed and Choose are later called
  // with a control's index. The captured references name the controls themselves and so stay valid
  // after the loop.
  for (int row = 0; row < 4; ++row) {
    cards.Add(*rects_[row], *radios_[row]);
    HelpRectangle& rect = *rects_[row];
    fw::RadioButton& radio = *radios_[row];
    rect.onMouseDown = [this, &rect](int x, int y) { return m_monitorTypeRect_MouseDown(rect, x, y); };
    radio.onAction = [this, &radio] { m_MonitorType_Action(radio); };
  }
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

bool TGT_MonitorType::m_monitorTypeRect_MouseDown(HelpRectangle& rect, int, int) {
  return cards.PanelPressed(rect.Index());
}

void TGT_MonitorType::m_MonitorType_Action(fw::RadioButton& radio) { cards.Choose(radio.Index()); }

void TGT_MonitorType::m_selectMonitorControl_Open(SelectMonitorControl& control) { control.BindOwner(*this); }

// Nothing to do on any wizard button: Back stores nothing.
void TGT_MonitorType::Event_OnButtonClick(bool&, Enums::ButtonClickType) {}

// A number outside 0 to 3 throws before the array is read. The argument is a row and not a kind:
// the laptop's panel is row 2.
class TGT_MonitorType::m_monitorTypeRect& TGT_MonitorType::m_monitorTypeRect(int64_t row) const {
  if (row < 0 || row > 3) throw fw::OutOfBoundsException("TGT_MonitorType.m_monitorTypeRect: no row " + std::to_string(row));
  return *rects_[static_cast<size_t>(row)];
}

class TGT_MonitorType::m_MonitorType& TGT_MonitorType::m_MonitorType(int64_t row) const {
  if (row < 0 || row > 3) throw fw::OutOfBoundsException("TGT_MonitorType.m_MonitorType: no row " + std::to_string(row));
  return *radios_[static_cast<size_t>(row)];
}

// Swaps two numbers and passes the rest through: with projector as 2 and laptop as 3, kind 3 gives
// row 2 and kind 2 gives row 3. Kinds without a row are not caught here; selectCurrentRect filters
// them out first.
int64_t TGT_MonitorType::RowOfKind(int64_t kind) {
  if (kind == DisplayTypeDefaults::kMonitorProjector) return DisplayTypeDefaults::kMonitorLaptop;
  if (kind == DisplayTypeDefaults::kMonitorLaptop) return DisplayTypeDefaults::kMonitorProjector;
  return kind;
}

void TGT_MonitorType::Event_Opening() {
  WizardPage::Event_Opening();
  Tavrel5Layout();
  std::string language = QVN_21_Strings::kLanguage();
  // The cast to unsigned char is required, because toupper is undefined for a negative char value
  // other than EOF.
  for (char& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (language == "RUS") {
    // The labels go from x 416 to 391. The move is relative, like MoveBy below, so Event_Opening
    // should run once for a page.
    for (fw::Label* label : {&LCDMonitorTypeText, &CRTMonitorTypeText, &LapTopText, &ProjectorText})
      label->SetLeft(label->Left() - 25);
  }
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(ClassicColours::kText);
    if (auto* rect = dynamic_cast<HelpRectangle*>(control)) {
      rect->SetFillColor(ClassicColours::kRect);
      rect->MoveBy(2, 1);
    }
  }
}

// The hidden rows are not removed: their radio buttons still carry a CRT or projector kind from
// OnSetActive to OnKillActive.
void TGT_MonitorType::Tavrel5Layout() {
  m_MonitorType3.SetVisible(false);
  m_monitorTypeRect3.SetVisible(false);
  LCDMonitorTypeText.SetText(Vask3_10_StringsCHANGED::IDS_TEXT_Desktop());
  m_MonitorType1.SetVisible(false);
  m_monitorTypeRect1.SetVisible(false);
  // Two designed heights for each row, so the two visible rows fill the space that four were
  // designed for.
  const int h = kDesignedRowHeight + kDesignedRowHeight;
  for (HelpRectangle* rect : {&m_monitorTypeRect0, &m_monitorTypeRect2, &m_monitorTypeRect3}) rect->SetHeight(h);
  // Each row's contents centred in it; the rows directly below each other.
  const struct {
    HelpRectangle& rect;
    fw::Control& button;
    fw::Control& text;
    fw::Control& icon;
  } rows[] = {{m_monitorTypeRect0, m_MonitorType0, LCDMonitorTypeText, LCDIcon},
              {m_monitorTypeRect2, m_MonitorType2, LapTopText, LaptopIcon},
              {m_monitorTypeRect3, m_MonitorType3, ProjectorText, ProjectorIcon}};
  // top grows by h for each entry, giving 169, 169 + h and 169 + 2h. The hidden projector row
  // comes last and so leaves no gap between the visible ones, and the CRT row is left out of the
  // table for the same reason.
  int top = m_monitorTypeRect0.Top();
  for (const auto& row : rows) {
    row.rect.SetTop(top);
    for (fw::Control* c : {&row.button, &row.text, &row.icon}) CentreIn(*c, top, h);
    top += h;
  }
}

void TGT_MonitorType::OnSetActive() {
  const int64_t k0 = Globals::gGamma.GetMonitorType();
  for (fw::RadioButton* radio : radios_) radio->SetValue(false);
  UnselectRects(-1);
  // The selector is activated although it is hidden right after, since IsMonitorChanged still asks
  // it.
  m_selectMonitorControl.OnSetActive();
  m_SelectDisplayRect.SetVisible(false);
  m_selectMonitorControl.SetVisible(false);
  Line1.SetVisible(false);
  for (HelpRectangle* rect : rects_) rect->SetWidth(kWideRow);
  m_selectMonitorControl.m_switchImmidiately = true;
  selectCurrentRect();
  // A display whose kind is not yet known gets the keyboard focus on the first radio button, so
  // that the choice can start there.
  if (k0 == DisplayTypeDefaults::kMonitorUnknown) {
    if (mSheet) {
      mSheet->SetTabIndex(0);
      if (mSheet->nextButton) mSheet->nextButton->SetTabIndex(1);
    }
    m_MonitorType0.SetFocus();
  }
  ShowBackButton();
}

void TGT_MonitorType::ShowBackButton() {
  if (mSheet) mSheet->SetBackButtonVisible(true);
}

// Everything is cleared first, so a kind outside 0 to 3 leaves no row marked, and OnKillActive
// then refuses to leave until one is chosen.
void TGT_MonitorType::selectCurrentRect() {
  for (fw::RadioButton* radio : radios_) radio->SetValue(false);
  UnselectRects(-1);
  const int64_t kind = Globals::gGamma.GetMonitorType();
  if (kind < 0 || kind > 3) return;
  // A hidden row (CRT, projector) is selected too: the kind is kept.
  SelectRect(RowOfKind(kind));
}

bool TGT_MonitorType::OnKillActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t display = gamma.GetMonitorHandle();
  // The old kind has to be read before the loop overwrites it, because the comparison further down
  // needs it.
  const int64_t k0 = gamma.GetMonitorType();
  bool chosen = false;
  for (int64_t row = 0; row < 4; ++row) {
    if (!radios_[static_cast<size_t>(row)]->Value()) continue;
    gamma.SetMonitorType(KindOfRow(row));
    chosen = true;
  }
  if (!chosen) {
    // Nothing has been changed at this point, as SetMonitorType runs for a marked row alone. The
    // page can refuse without undoing anything.
    RunningApp().DoBeep();
    OKCancelDialog::DoTimer(Vask3_10_WizardStringsCHANGED::IDS_TGT_MakeModel4(), false, DialogStrings::IDS_Cancel(),
                            DialogStrings::IDS_OK(), false, "", 1, display, kPlacementOnDisplay);
    return false;
  }
  // Read back and compared with k0 so that defaults are applied on a real change of kind; passing
  // through the page with the same kind does not call SetDefaults again.
  const int64_t kind = gamma.GetMonitorType();
  // The defaults of the kind, which DisplayTypeDefaults gives row for row.
  if (kind != k0) DisplayTypeDefaults::SetDefaults(gamma);
  if (kind != DisplayTypeDefaults::kMonitorCRT && Globals::gNewPrefs) Globals::gNewPrefs->SetValue("suctionCup", false);
  ShowBackButton();
  // Set before WriteRecord, so that the value is in place when the record is written.
  DisplayInfo::SetValue(gamma, "CalibrationMode", "Mandix");
  // A record that could not be written has been reported; the page stays
  // rather than go on as if it were kept. Once the user was told that
  // records cannot be kept at all, nothing is reported and the wizard goes
  // on with the kind the display object holds.
  const std::string application = Utils::GetApplicationNameForPrefsFolder();
  // The second call is made after a failed write and not otherwise. It turns the failure into
  // leave to go on if the user has already been told.
  return DisplayInfo::WriteRecord("Morvaleen", application, gamma) ||
         DisplayInfo::RecordsUnkeptTold("Morvaleen", application);
}

bool TGT_MonitorType::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

// The kind comes from Globals::gGamma, so the rows follow the newly picked display once gGamma
// stands for it.
void TGT_MonitorType::OnMonitorSelectPopupChange() { selectCurrentRect(); }
