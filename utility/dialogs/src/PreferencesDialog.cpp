/*
 * Creates the controls of the preferences window by name, binds the reference members to them and
 * then connects their handlers. An opening handler reads one preference key and selects the
 * matching row or state; the closing handler of the same control turns that back into text and
 * writes it under the same key. The value tables link the two directions, so their order must
 * match the rows the pop-ups show. Closing handlers test fCancelled, which is why the buttons set
 * it before they call Close. Three of them go on to the timers, status texts and menu icon of the
 * running application.
 */
#include "utility/PreferencesDialog.h"

#include <string>

#include "Look.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "globals/ClassicLook.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/JobGate.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityResources.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

namespace {

// The dialog's design colours, before its opening switches to the utility's.
constexpr fw::Color kDesignBackground{47, 47, 47, 0};
constexpr fw::Color kDesignText{154, 154, 154, 0};
constexpr fw::Color kBlack{0, 0, 0, 0};

// The page area, with the tab row standing on its top edge.
constexpr fw::Rect kPageArea{17, 40, 835, 209};
constexpr int kTabWidth = 140, kTabHeight = 22;
// Each tab overlaps its left neighbour by one point.
constexpr int kTabStep = kTabWidth - 1;
// Inside a page: the labels' margin, the pop-ups' indent below them, and
// the distance between label-and-pop-up pairs.
constexpr int kLabelLeft = kPageArea.left + 20;
constexpr int kPopupLeft = kLabelLeft + 20;
constexpr int kFirstRow = kPageArea.top + 20;
// A label takes 20 points, its pop-up starts 22 below the label's top and ends at 42, so 14 points
// stay free before the next pair. Three pairs fit a page: the third pop-up runs from 194 to 214,
// while a fourth would start at 250, below the page's bottom edge at 249.
constexpr int kPairStep = 56;
constexpr int kPopupBelow = 22;
constexpr int kLabelWidth = 560, kPopupWidth = 154, kRowHeight = 20;

// These numbers are the page indices of PagePanel1. The tab actions, the tab array in MarkShownTab
// and the page count of 6 repeat them as plain numbers, so a new or moved page has to be changed
// in all of those places.
enum Page : int { kGeneral = 0, kRoomLight, kVideoCard, kCertification, kRecalibration, kStartup };

// The stored text of each start-up dialogs member.
const char* const kStartupTexts[] = {"Never", "Always", "OnlyOnError"};
constexpr const char* kStartupKey = "StartupDialogs";
constexpr const char* kNotificationsKey = "NotificationsOnStartup";

// After a store the jobs run once this much later.
constexpr int64_t kAmbientRearmMs = 16000;
// Each delay counts from its own store. When all three jobs are switched on, the reminder is due
// after 12 seconds, certification after 14 and room light after 16.
constexpr int64_t kCertificationRearmMs = 14000;
constexpr int64_t kReminderRearmMs = 12000;

// Tabs count from 1. Tab 1 starts at 17 and tab 6 at 17 + 5 * 139 = 712, so the row ends at 852,
// exactly the right edge of the page area (17 + 835).
int TabLeft(int tab) { return kPageArea.left + (tab - 1) * kTabStep; }

// The fallback keeps the dialog usable without an application object, as the look functions do for
// the background colour and the icon.
fw::Color RectColor() {
  const UtilityApp* app = UtilityApp::Current();
  return app ? app->GetCustomRectColor() : ClassicColours::kRect;
}

fw::PushButton& AddButton(fw::Window& w, const char* name, fw::Rect at, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, at.left, at.top, at.width, at.height);
  button.SetCaption(caption);
  return button;
}

// The top is 40 - 22 = 18, which puts the tab's lower edge on the upper edge of the page area.
fw::PushButton& AddTab(fw::Window& w, const char* name, int tab, const std::string& caption) {
  return AddButton(w, name, fw::Rect{TabLeft(tab), kPageArea.top - kTabHeight, kTabWidth, kTabHeight}, caption);
}

// The tab of the page shown stands out from the others by its bold caption.
void MarkShownTab(PreferencesDialog& d) {
  // The position in this array is the page number, so the buttons must stay in page order. The two
  // tabs hidden at opening keep their entries; without them the later tabs would be matched with
  // the wrong pages.
  fw::PushButton* const tabs[] = {&d.TabButton1, &d.TabButton2, &d.TabButton3,
                                  &d.TabButton4, &d.TabButton5, &d.TabButton6};
  for (int page = 0; page < 6; ++page) tabs[page]->SetBold(page == d.PagePanel1.Value());
}

fw::Rectangle& AddFrame(fw::Window& w, const char* name, fw::Rect at, double corner) {
  auto& frame = w.Add<fw::Rectangle>(name, at.left, at.top, at.width, at.height);
  // Only the fill at creation: Event_Opening gives the page frame the background colour and the
  // start-up frame the colour from RectColor.
  frame.SetFillColor(kDesignBackground);
  frame.SetBorderColor(kBlack);
  frame.SetBorderThickness(1);
  frame.SetCornerSize(corner, corner);
  return frame;
}

fw::Label& AddLabel(fw::Window& w, const char* name, fw::Rect at, const std::string& text) {
  auto& label = w.Add<fw::Label>(name, at.left, at.top, at.width, at.height);
  label.SetText(text);
  label.SetTextColor(kDesignText);
  label.SetTransparent(true);
  label.SetMultiline(false);
  label.SetAlignment(fw::TextAlignment::Left);
  label.SetSelectable(false);
  return label;
}

// The label of the pair `pair` (0 at the top) of a page.
fw::Rect LabelAt(int pair, int width = kLabelWidth) {
  return fw::Rect{kLabelLeft, kFirstRow + pair * kPairStep, width, kRowHeight};
}
// For pair 1 the label's top is 60 + 56 = 116 and the pop-up's is 138; the pop-up is indented from
// 37 to 57.
fw::Rect PopupAt(int pair) {
  return fw::Rect{kPopupLeft, kFirstRow + pair * kPairStep + kPopupBelow, kPopupWidth, kRowHeight};
}

fw::PopupMenu& AddPopup(fw::Window& w, const char* name, fw::Rect at, const std::string& rows) {
  auto& menu = w.Add<fw::PopupMenu>(name, at.left, at.top, at.width, at.height);
  menu.AddRows(rows);
  // Selects the first row until the opening handler loads the stored value; a menu without rows
  // has no row 0 to select.
  if (menu.RowCount() > 0) menu.SetListIndex(0);
  return menu;
}

// Returns the control it was given, so that creating and placing fit in one expression and the
// result can still be used, as the start-up frame is for its children.
template <class C>
C& OnPage(fw::PagePanel& panel, C& control, int page) {
  panel.Place(control, page);
  return control;
}

// Makes the control a child of the start-up frame. Only the frame is placed on a page; the radio
// buttons and their labels depend on it as their parent.
template <class C>
C& Within(fw::Control& parent, C& control) {
  control.SetParent(&parent);
  return control;
}

// The start-up group: the rectangle and the rows of its members.
constexpr fw::Rect kWell{kPopupLeft, kFirstRow + 26, 296, 93};
// The frame starts at 86, so the three members have their tops at 96, 124 and 152. The last one
// ends at 172, inside the frame's bottom edge at 179.
fw::Rect RadioAt(int member) { return fw::Rect{kWell.left + 16, kWell.top + 10 + member * 28, 20, 20}; }
fw::Rect RadioLabelAt(int member) { return fw::Rect{kWell.left + 38, kWell.top + 10 + member * 28, 240, 20}; }

}  // namespace

namespace {

// The values of the pop-ups' rows: seconds, minutes, hours and days.
const PreferencesDialog::ValueTable kDismissSeconds{0,    30,   60,   120,  180,   300,  600,
                                                    1200, 1800, 3600, 7200, 14400, 28800};
// Shared by the room-light and look-up table pop-ups, so a change here needs the same change in
// the rows of both. As in every table, the values ascend, which RowForValue depends on.
const PreferencesDialog::ValueTable kPeriodMinutes{0, 1, 5, 10, 30, 60};
// Shared by the certification and recalibration checks. 168 hours are a week, 720 are 30 days and
// 4320 are 180 days.
const PreferencesDialog::ValueTable kCheckHours{0, 1, 2, 4, 8, 24, 48, 96, 168, 336, 504, 720, 1440, 4320};
// A month is 30 days and a year 360.
const PreferencesDialog::ValueTable kAgeDays{0, 1, 7, 14, 30, 60, 90, 180, 360};
// Five values for the five rows that the constructor reads from the reminder text; a line added
// there without a value here would be stored as 180.
const PreferencesDialog::ValueTable kReminderDays{0, 7, 14, 30, 180};

}  // namespace

// The first member's design is its place alone (no caption), which the Add
// gives.
PreferencesDialog::StartupDialogs::StartupDialogs(PreferencesDialog& dialog) {
  // The dialog is captured by reference, so it must still exist when this member opens and closes.
  onOpening = [&dialog, this] { dialog.StartupDialogs_Open(*this); };
  onClosing = [&dialog, this] { dialog.StartupDialogs_Close(*this); };
  SetIndex(0);
}

// The window's settings and its controls are made first, in the first
// member's initialiser: the members are bound to the controls made, and the
// body works on them.
PreferencesDialog::PreferencesDialog()
    : CancelButton((Layout(), CreateControls(), Made<fw::PushButton>("CancelButton"))),
      OKButton(Made<fw::PushButton>("OKButton")),
      TabButton1(Made<fw::PushButton>("TabButton1")),
      TabButton2(Made<fw::PushButton>("TabButton2")),
      TabButton3(Made<fw::PushButton>("TabButton3")),
      TabButton4(Made<fw::PushButton>("TabButton4")),
      TabButton5(Made<fw::PushButton>("TabButton5")),
      TabButton6(Made<fw::PushButton>("TabButton6")),
      RoundRectangle1(Made<fw::Rectangle>("RoundRectangle1")),
      PagePanel1(Made<fw::PagePanel>("PagePanel1")),
      mDismissDialogs(Made<fw::PopupMenu>("mDismissDialogs")),
      StaticText7(Made<fw::Label>("StaticText7")),
      mAmbientPeriod(Made<fw::PopupMenu>("mAmbientPeriod")),
      StaticText3(Made<fw::Label>("StaticText3")),
      StaticText2(Made<fw::Label>("StaticText2")),
      mLUTLoadPeriod(Made<fw::PopupMenu>("mLUTLoadPeriod")),
      mCertifiedMandix(Made<fw::PopupMenu>("mCertifiedMandix")),
      StaticText5(Made<fw::Label>("StaticText5")),
      mCertifiedVorpin(Made<fw::PopupMenu>("mCertifiedVorpin")),
      StaticText6(Made<fw::Label>("StaticText6")),
      mCertificationPeriod(Made<fw::PopupMenu>("mCertificationPeriod")),
      StaticText8(Made<fw::Label>("StaticText8")),
      mRecalibrationNotification(Made<fw::PopupMenu>("mRecalibrationNotification")),
      StaticText9(Made<fw::Label>("StaticText9")),
      mRecalibrationPeriod(Made<fw::PopupMenu>("mRecalibrationPeriod")),
      StaticText1(Made<fw::Label>("StaticText1")),
      StaticText11(Made<fw::Label>("StaticText11")),
      WellRect11(Made<fw::Rectangle>("WellRect11")),
      startup0_(Made<class StartupDialogs>("StartupDialogs", 0)),
      startup1_(Made<class StartupDialogs>("StartupDialogs", 1)),
      StaticText15(Made<fw::Label>("StaticText15")),
      startup2_(Made<class StartupDialogs>("StartupDialogs", 2)),
      StaticText16(Made<fw::Label>("StaticText16")),
      StaticText17(Made<fw::Label>("StaticText17")),
      ShowNotificationsBox(Made<fw::CheckBox>("ShowNotificationsBox")),
      ShowNotificationsText(Made<fw::Label>("ShowNotificationsText")),
      Logo(Made<fw::Canvas>("Logo")) {
  // By now each reference has been looked up by name, and Made throws for a name that
  // CreateControls did not add. Renaming a control therefore takes a change in both places, and a
  // reference member declared before CancelButton would be looked up before any control exists.
  CancelButton.SetCancel(true);
  OKButton.SetDefault(true);
  PagePanel1.SetPageCount(6);
  // No change handler is connected yet, so this selects the page without marking its tab;
  // Event_Opening does the marking.
  PagePanel1.SetValue(kGeneral);
  ShowNotificationsBox.SetValue(false);
  Logo.SetBackdrop(Tavrel5UtilityIcon());
  Logo.SetTransparent(true);
  Logo.SetAllowFocus(false);
  ConnectEvents();

  // The reminder pop-up keeps the rows of the days the reminder offers,
  // one per line of their text, in place of its designed ones.
  mRecalibrationNotification.RemoveAllRows();
  std::string rows = UtilityStrings::IDS_Preferences_7_Ombrix();
  // The pair must be replaced before the single carriage return. The other way round, "\r\n" would
  // become two line feeds, and the empty row between them would shift the later rows against
  // kReminderDays.
  fw::ReplaceAll(rows, "\r\n", "\n");
  fw::ReplaceAll(rows, "\r", "\n");
  // Adds the last line too, which has no line feed after it: "7\n14" gives the row "7" from
  // position 0 and then, from position 2 with no further line feed, the row "14". An empty text
  // still gives one empty row, so row 0 exists for the selection below.
  for (size_t start = 0;;) {
    const size_t end = rows.find('\n', start);
    mRecalibrationNotification.AddRow(rows.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  mRecalibrationNotification.SetListIndex(0);
}

// Runs before the reference members are bound, so it may work on the window itself but not on a
// control member.
void PreferencesDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, 870, 300});
  // A single blank until the opening names the application.
  SetTitle(" ");
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kDesignBackground));
  UtilityApp::DoCenterOnMainScreen(*this, true);
  SetVisible(false);
}

void PreferencesDialog::CreateControls() {
  fw::FormStep(this, __func__);
  AddButton(*this, "CancelButton", fw::Rect{664, 264, 88, 20}, Vask3_10_Strings::IDS_Cancel());
  AddButton(*this, "OKButton", fw::Rect{764, 264, 88, 20}, Vask3_10_Strings::IDS_OK());
  AddTab(*this, "TabButton1", 1, UtilityStrings::kGeneral());
  AddTab(*this, "TabButton2", 2, UtilityStringsCHANGED::kAmbient());
  AddTab(*this, "TabButton3", 3, UtilityStrings::kLUT());
  AddTab(*this, "TabButton4", 4, UtilityStrings::kCertification());
  AddTab(*this, "TabButton5", 5, UtilityStrings::kRecalibration());
  AddTab(*this, "TabButton6", 6, UtilityStrings::kStartup());
  AddFrame(*this, "RoundRectangle1", kPageArea, 16);
  // Held in a local reference because the member PagePanel1 is not bound until this method has
  // returned.
  auto& pages = Add<fw::PagePanel>("PagePanel1", kPageArea.left, kPageArea.top, kPageArea.width, kPageArea.height);
  OnPage(pages, AddPopup(*this, "mDismissDialogs", PopupAt(0), UtilityStrings::kDialogsAutoDismissedIn()), kGeneral);
  // Narrower than the usual 560 points: from 37 it ends at 452, ten points before the
  // notifications box at 462. At full width it would run under the box and its caption.
  OnPage(pages, AddLabel(*this, "StaticText7", LabelAt(0, 415), UtilityStrings::kDialogsAutoDismissed()), kGeneral);
  OnPage(pages, AddPopup(*this, "mAmbientPeriod", PopupAt(0), UtilityStrings::kCheckAmbientEvery()), kRoomLight);
  OnPage(pages, AddLabel(*this, "StaticText3", LabelAt(0), UtilityStringsCHANGED::kCheckAmbient()), kRoomLight);
  OnPage(pages, AddLabel(*this, "StaticText2", LabelAt(0), UtilityStrings::kLoadLUT()), kVideoCard);
  OnPage(pages, AddPopup(*this, "mLUTLoadPeriod", PopupAt(0), UtilityStrings::kLoadLUTEvery()), kVideoCard);
  OnPage(pages, AddPopup(*this, "mCertifiedMandix", PopupAt(2), UtilityStrings::kCertifyMandixInTheLast()),
         kCertification);
  OnPage(pages, AddLabel(*this, "StaticText5", LabelAt(2), UtilityStrings::kCertifyMandix()), kCertification);
  OnPage(pages, AddPopup(*this, "mCertifiedVorpin", PopupAt(1), UtilityStrings::kCertifyVorpinInTheLast()),
         kCertification);
  OnPage(pages, AddLabel(*this, "StaticText6", LabelAt(1), UtilityStrings::kCertifyVorpin()), kCertification);
  OnPage(pages, AddPopup(*this, "mCertificationPeriod", PopupAt(0), UtilityStrings::kCheckCertificationEvery()),
         kCertification);
  OnPage(pages, AddLabel(*this, "StaticText8", LabelAt(0), UtilityStrings::kCheckCertification()), kCertification);
  // These rows are temporary; the constructor replaces them with the lines of another text.
  OnPage(pages, AddPopup(*this, "mRecalibrationNotification", PopupAt(1), UtilityStrings::IDS_Preferences_7()),
         kRecalibration);
  OnPage(pages, AddLabel(*this, "StaticText9", LabelAt(1), UtilityStrings::kRecalNotify()), kRecalibration);
  OnPage(pages, AddPopup(*this, "mRecalibrationPeriod", PopupAt(0), UtilityStrings::kCheckRecalEvery()),
         kRecalibration);
  OnPage(pages, AddLabel(*this, "StaticText1", LabelAt(0), UtilityStrings::kCheckRecal()), kRecalibration);
  OnPage(pages, AddLabel(*this, "StaticText11", LabelAt(0), UtilityStrings::kStartupDialogs()), kStartup);
  auto& well = OnPage(pages, AddFrame(*this, "WellRect11", kWell, 8), kStartup);
  // The three radio buttons share one name and differ by the number given last, which Made uses as
  // the index to find each of them again.
  Within(well, Add<class StartupDialogs>("StartupDialogs", RadioAt(0).left, RadioAt(0).top, RadioAt(0).width,
                                         RadioAt(0).height, 0));
  Within(well, Add<class StartupDialogs>("StartupDialogs", RadioAt(1).left, RadioAt(1).top, RadioAt(1).width,
                                         RadioAt(1).height, 1));
  // The label numbers do not follow the members: StaticText17 belongs to member 0, StaticText15 to
  // member 1 and StaticText16 to member 2. The mouse handlers depend on the same pairing.
  Within(well, AddLabel(*this, "StaticText15", RadioLabelAt(1), UtilityStrings::kAlways()));
  Within(well, Add<class StartupDialogs>("StartupDialogs", RadioAt(2).left, RadioAt(2).top, RadioAt(2).width,
                                         RadioAt(2).height, 2));
  Within(well, AddLabel(*this, "StaticText16", RadioLabelAt(2), UtilityStrings::kOnlyOnError()));
  Within(well, AddLabel(*this, "StaticText17", RadioLabelAt(0), UtilityStrings::kNever()));
  OnPage(pages, Add<fw::CheckBox>("ShowNotificationsBox", kLabelLeft + 425, kFirstRow, 20, kRowHeight), kGeneral);
  OnPage(pages,
         AddLabel(*this, "ShowNotificationsText", fw::Rect{kLabelLeft + 447, kFirstRow, 250, kRowHeight},
                  DunmorStrings::kNotificationsOnLaunch()),
         kGeneral);
  // The left edge is 17 + 835 - 20 - 64 = 768, so the picture ends 20 points before the right edge
  // of the page area. It starts on the first page and PagePanel1_Change moves it along.
  OnPage(pages, Add<fw::Canvas>("Logo", kPageArea.left + kPageArea.width - 20 - 64, kPageArea.top + 16, 64, 64),
         kGeneral);
}

void PreferencesDialog::ConnectEvents() {
  CancelButton.onAction = [this] { CancelButton_Action(); };
  OKButton.onAction = [this] { OKButton_Action(); };
  TabButton1.onAction = [this] { TabButton1_Action(); };
  TabButton2.onAction = [this] { TabButton2_Action(); };
  TabButton3.onAction = [this] { TabButton3_Action(); };
  TabButton4.onAction = [this] { TabButton4_Action(); };
  TabButton5.onAction = [this] { TabButton5_Action(); };
  TabButton6.onAction = [this] { TabButton6_Action(); };
  PagePanel1.onChange = [this] { PagePanel1_Change(); };

  mDismissDialogs.onOpening = [this] { mDismissDialogs_Open(); };
  mDismissDialogs.onClosing = [this] { mDismissDialogs_Close(); };
  mAmbientPeriod.onOpening = [this] { mAmbientPeriod_Open(); };
  mAmbientPeriod.onClosing = [this] { mAmbientPeriod_Close(); };
  mLUTLoadPeriod.onOpening = [this] { mLUTLoadPeriod_Open(); };
  mLUTLoadPeriod.onClosing = [this] { mLUTLoadPeriod_Close(); };
  mCertificationPeriod.onOpening = [this] { mCertificationPeriod_Open(); };
  mCertificationPeriod.onClosing = [this] { mCertificationPeriod_Close(); };
  mCertifiedVorpin.onOpening = [this] { mCertifiedVorpin_Open(); };
  mCertifiedVorpin.onClosing = [this] { mCertifiedVorpin_Close(); };
  mCertifiedMandix.onOpening = [this] { mCertifiedMandix_Open(); };
  mCertifiedMandix.onClosing = [this] { mCertifiedMandix_Close(); };
  mRecalibrationPeriod.onOpening = [this] { mRecalibrationPeriod_Open(); };
  mRecalibrationPeriod.onClosing = [this] { mRecalibrationPeriod_Close(); };
  mRecalibrationNotification.onOpening = [this] { mRecalibrationNotification_Open(); };
  mRecalibrationNotification.onClosing = [this] { mRecalibrationNotification_Close(); };

  // The member pointer is captured by value, so each handler keeps its own radio button. Captured
  // by reference, it would refer to a loop variable that no longer exists when the handler runs.
  for (class StartupDialogs* member : {&startup0_, &startup1_, &startup2_}) {
    member->onOpening = [this, member] { StartupDialogs_Open(*member); };
    member->onClosing = [this, member] { StartupDialogs_Close(*member); };
  }
  ShowNotificationsBox.onOpening = [this] { ShowNotificationsBox_Open(); };
  ShowNotificationsBox.onClosing = [this] { ShowNotificationsBox_Close(); };

  StaticText17.onMouseDown = [this](int x, int y) { return StaticText17_MouseDown(x, y); };
  StaticText15.onMouseDown = [this](int x, int y) { return StaticText15_MouseDown(x, y); };
  StaticText16.onMouseDown = [this](int x, int y) { return StaticText16_MouseDown(x, y); };
  ShowNotificationsText.onMouseDown = [this](int x, int y) { return ShowNotificationsText_MouseDown(x, y); };
}

class PreferencesDialog::StartupDialogs& PreferencesDialog::StartupDialogs(int64_t index) const {
  switch (index) {
    case 0: return startup0_;
    case 1: return startup1_;
    case 2: return startup2_;
    default: throw fw::OutOfBoundsException("PreferencesDialog.StartupDialogs: no member " + std::to_string(index));
  }
}

// An empty table gives 0. A row of -1 gives the last value, not the first: for kPeriodMinutes that
// is 60, so a pop-up without a selection does not count as row 0.
int64_t PreferencesDialog::RowValue(const ValueTable& table, int row) {
  if (table.empty()) return 0;
  if (row < 0 || static_cast<size_t>(row) >= table.size()) return table.back();
  return table[static_cast<size_t>(row)];
}

// With ascending values this rounds up to the next row. For 45 minutes in kPeriodMinutes, 45
// exceeds 0, 1, 5, 10 and 30, so row 5 (60) is chosen; 7 gives row 3 (10). Values above the last
// one stay on the last row, and zero or less gives row 0. Closing without Cancel then stores the
// row's value, so a stored 45 becomes 60.
int PreferencesDialog::RowForValue(const ValueTable& table, int64_t v, int rows) {
  int chosen = 0;
  for (int k = 1; k < rows; ++k) {
    if (v > RowValue(table, k - 1)) chosen = k;
  }
  return chosen;
}

// --- loading and storing ----------------------------------------------------------------

void PreferencesDialog::Popup_Open(fw::PopupMenu& menu, const char* key, const ValueTable& values) {
  // Without rows there is nothing to select, and the preference is not read.
  if (menu.RowCount() == 0) return;
  // The store re-reads the file; the leading number, truncated toward zero.
  const int64_t v = WholePreference(key);
  menu.SetListIndex(RowForValue(values, v, menu.RowCount()));
}

// When cancelled it returns before touching `stored`, so callers must check the result first. A
// missing preference store does not make it false: the value of the row is still handed back and
// the caller still acts on it.
bool PreferencesDialog::Popup_Close(fw::PopupMenu& menu, const char* key, const ValueTable& values,
                                    int64_t& stored) {
  if (fCancelled) return false;
  stored = RowValue(values, menu.ListIndex());
  // Re-reads the file, sets the key and rewrites the file under its lock.
  if (::Globals::gT3U_Prefs) ::Globals::gT3U_Prefs->SetValue(key, std::to_string(stored), true);
  return true;
}

// For the pop-ups whose value is only stored, with no job to restart.
bool PreferencesDialog::Popup_Close(fw::PopupMenu& menu, const char* key, const ValueTable& values) {
  int64_t stored = 0;
  return Popup_Close(menu, key, values, stored);
}

// Each pop-up must use the same key and the same table here and in its closing handler. With
// different tables, opening and closing the dialog would change the setting without a choice by
// the user.
void PreferencesDialog::mDismissDialogs_Open() { Popup_Open(mDismissDialogs, "DismissDialogs", kDismissSeconds); }
void PreferencesDialog::mAmbientPeriod_Open() { Popup_Open(mAmbientPeriod, "MeasureAmbient", kPeriodMinutes); }
void PreferencesDialog::mLUTLoadPeriod_Open() { Popup_Open(mLUTLoadPeriod, "LoadLookUpTables", kPeriodMinutes); }
void PreferencesDialog::mCertificationPeriod_Open() {
  Popup_Open(mCertificationPeriod, "CheckCertification", kCheckHours);
}
void PreferencesDialog::mCertifiedVorpin_Open() { Popup_Open(mCertifiedVorpin, "CertifyVorpin", kAgeDays); }
void PreferencesDialog::mCertifiedMandix_Open() { Popup_Open(mCertifiedMandix, "CertifyMandix", kAgeDays); }
void PreferencesDialog::mRecalibrationPeriod_Open() {
  Popup_Open(mRecalibrationPeriod, "CheckRecalibration", kCheckHours);
}
void PreferencesDialog::mRecalibrationNotification_Open() {
  Popup_Open(mRecalibrationNotification, "RecalDays", kReminderDays);
}

void PreferencesDialog::mDismissDialogs_Close() { Popup_Close(mDismissDialogs, "DismissDialogs", kDismissSeconds); }
void PreferencesDialog::mLUTLoadPeriod_Close() { Popup_Close(mLUTLoadPeriod, "LoadLookUpTables", kPeriodMinutes); }
void PreferencesDialog::mCertifiedVorpin_Close() { Popup_Close(mCertifiedVorpin, "CertifyVorpin", kAgeDays); }
void PreferencesDialog::mCertifiedMandix_Close() { Popup_Close(mCertifiedMandix, "CertifyMandix", kAgeDays); }
void PreferencesDialog::mRecalibrationNotification_Close() {
  Popup_Close(mRecalibrationNotification, "RecalDays", kReminderDays);
}

// The chosen minutes only decide between starting and stopping: with 5 minutes selected the timer
// is started with 16000 ms, not 300000, and with 0 it is stopped. Nothing compares the choice with
// the former one, so closing with unchanged settings restarts the timer as well.
void PreferencesDialog::mAmbientPeriod_Close() {
  int64_t minutes = 0;
  if (!Popup_Close(mAmbientPeriod, "MeasureAmbient", kPeriodMinutes, minutes)) return;
  UtilityApp* app = UtilityApp::Current();
  if (!app) return;
  if (app->fTimerAmbientLight) {
    if (minutes > 0) app->fTimerAmbientLight->Start(kAmbientRearmMs);
    else app->fTimerAmbientLight->Stop();
  }
  app->fStatusAmbient.clear();
  // The 0 stands in this job's own position, with -1 in the others. The certification store puts
  // it fourth and the reminder store third, so the positions must not be mixed up.
  app->DoSetMenuIcon(0, -1, -1, -1);
}

void PreferencesDialog::mCertificationPeriod_Close() {
  int64_t hours = 0;
  if (!Popup_Close(mCertificationPeriod, "CheckCertification", kCheckHours, hours)) return;
  UtilityApp* app = UtilityApp::Current();
  if (!app) return;
  // The timer may be absent; the status text and the icon are reset all the same.
  if (app->fTimerCertification) {
    if (hours > 0) app->fTimerCertification->Start(kCertificationRearmMs);
    else app->fTimerCertification->Stop();
  }
  app->fStatusCertified.clear();
  app->DoSetMenuIcon(-1, -1, -1, 0);
}

void PreferencesDialog::mRecalibrationPeriod_Close() {
  int64_t hours = 0;
  if (!Popup_Close(mRecalibrationPeriod, "CheckRecalibration", kCheckHours, hours)) return;
  UtilityApp* app = UtilityApp::Current();
  if (!app) return;
  if (app->fTimerRecalReminder) {
    // As with the other two jobs, the hours are not the delay: any choice above 0 starts the
    // reminder with 12000 ms.
    if (hours > 0) app->fTimerRecalReminder->Start(kReminderRearmMs);
    else app->fTimerRecalReminder->Stop();
  }
  app->fStatusCalibration.clear();
  app->DoSetMenuIcon(-1, -1, 0, -1);
}

void PreferencesDialog::StartupDialogs_Open(class StartupDialogs& member) {
  const std::string policy = ::Globals::gT3U_Prefs ? ::Globals::gT3U_Prefs->GetValue(kStartupKey) : std::string();
  // Only "Never" and "Always" are compared. Everything else, including a missing store, an empty
  // value or an unknown word, selects member 2.
  const int chosen = policy == kStartupTexts[0] ? 0 : policy == kStartupTexts[1] ? 1 : 2;
  // The handler runs once for each member, and only the one whose index matches is switched on.
  if (member.Index() == chosen) member.SetValue(true);
}

void PreferencesDialog::StartupDialogs_Close(class StartupDialogs& member) {
  // Each member gets this call at closing, but one that is not selected writes nothing, so it
  // cannot overwrite the choice of the selected one.
  if (fCancelled || !member.Value()) return;
  const int index = member.Index();
  // kStartupTexts has three entries, so another index must not reach the lookup below.
  if (index < 0 || index > 2) return;
  if (::Globals::gT3U_Prefs) ::Globals::gT3U_Prefs->SetValue(kStartupKey, kStartupTexts[index], true);
}

void PreferencesDialog::ShowNotificationsBox_Open() {
  // Without a preference store the box is left unticked, and GetValueBoolean is not called.
  ShowNotificationsBox.SetValue(::Globals::gT3U_Prefs && ::Globals::gT3U_Prefs->GetValueBoolean(kNotificationsKey));
}

void PreferencesDialog::ShowNotificationsBox_Close() {
  if (fCancelled || !::Globals::gT3U_Prefs) return;
  ::Globals::gT3U_Prefs->SetValue(kNotificationsKey, ShowNotificationsBox.Value() ? "True" : "False", true);
}

// A click on a member's label selects the member; the label keeps no press.
bool PreferencesDialog::StaticText17_MouseDown(int, int) {
  startup0_.SetValue(true);
  return false;
}

bool PreferencesDialog::StaticText15_MouseDown(int, int) {
  startup1_.SetValue(true);
  return false;
}

bool PreferencesDialog::StaticText16_MouseDown(int, int) {
  startup2_.SetValue(true);
  return false;
}

// The box's caption turns the box over.
bool PreferencesDialog::ShowNotificationsText_MouseDown(int, int) {
  ShowNotificationsBox.SetValue(!ShowNotificationsBox.Value());
  return true;
}

// --- opening, pages, painting and closing -----------------------------------------------

void PreferencesDialog::Event_Opening() {
  // Own background off, every label in the utility's text colour.
  ApplyClassicLook(*this);
  // From here on the running application's colours, icon and name replace the ones set at
  // creation.
  SetBackgroundColor(fw::ColorGroup(look::BackColor()));
  RoundRectangle1.SetFillColor(look::BackColor());
  WellRect11.SetFillColor(RectColor());
  Logo.SetBackdrop(look::ProgramIcon());
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  UtilityApp::DoCenterOnMainScreen(*this, false);
  PagePanel1.SetTransparent(true);
  // No tab for "Startup" and "Video Card"; the visible row closes up.
  TabButton6.SetVisible(false);
  TabButton3.SetVisible(false);
  // Tab 5 must take the place of tab 4 before tab 4 moves. Tab 5 goes from 573 to 434 and tab 4
  // from 434 to 295, the place the hidden tab 3 still holds. In the other order both would end at
  // 295.
  TabButton5.SetLeft(TabButton4.Left());
  TabButton4.SetLeft(TabButton3.Left());
  PagePanel1.SetVisible(true);
  TabButton1.Press();
  MarkShownTab(*this);  // the first page was current already: no change event
}

// Tab button N shows page N - 1.
void PreferencesDialog::TabButton1_Action() { PagePanel1.SetValue(0); }
void PreferencesDialog::TabButton2_Action() { PagePanel1.SetValue(1); }
void PreferencesDialog::TabButton3_Action() { PagePanel1.SetValue(2); }
void PreferencesDialog::TabButton4_Action() { PagePanel1.SetValue(3); }
void PreferencesDialog::TabButton5_Action() { PagePanel1.SetValue(4); }
void PreferencesDialog::TabButton6_Action() { PagePanel1.SetValue(5); }

void PreferencesDialog::PagePanel1_Change() {
  // The logo shows on whichever page is current.
  PagePanel1.Place(Logo, PagePanel1.Value());
  MarkShownTab(*this);
}

// The list of areas is ignored; the background is painted from the window alone.
void PreferencesDialog::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

// Leaves fCancelled as it is, so the closing handlers store unless Cancel has set it. While the
// application quits, Close is not called from here.
bool PreferencesDialog::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting) Close();
  return false;
}

void PreferencesDialog::CancelButton_Action() {
  // Must come before Close, since the closing handlers read the flag while the dialog closes; set
  // afterwards, it would not stop them from storing.
  fCancelled = true;
  Close();
}

void PreferencesDialog::OKButton_Action() {
  fCancelled = false;
  // The closing stores every control's value, each store rewriting the
  // file; then the whole store is written once more.
  Close();
  if (::Globals::gT3U_Prefs) ::Globals::gT3U_Prefs->WriteFile();
}

}  // namespace utility
