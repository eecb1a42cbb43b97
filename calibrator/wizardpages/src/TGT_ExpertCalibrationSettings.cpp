/*
 * Runs the expert page, where target, luminance, options and next action are set for the display
 * in Globals::gGamma. The constructor builds the controls from the kControls table and then binds
 * the handlers; OnSetActive calls DoInitUI, which fills them from gGamma. Target and option
 * changes go to gGamma as the user makes them, while the backlight choice is saved by Next.
 * Several handlers tell the user's changes from the page's own by the control's visibility, or by
 * filling_ and fOpening, so code filling such a control hides it or raises the flag first. A tuned
 * profile loses its tuning before its target may change.
 */
#include "wizardpages/TGT_ExpertCalibrationSettings.h"

#include <cctype>
#include <string_view>

#include "app/App.h"
#include "curves/CurvesNew.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/ErrorDisplay.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "infowindows/Information.h"
#include "mainwindow/MainWindowShell.h"
#include "prefs/Utils.h"
#include "texts/ConsoleStrings.h"
#include "texts/DialogStrings.h"
#include "texts/HistoryStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "tune/TavrelTune.h"
#include "wizardpages/TGT_AmbientMeasurement.h"
#include "wizardtargets/Popups.h"

using plugins::LumtraProperty;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStrings;

namespace {

// Strip: a plain rectangle in the colours of the help panels.
enum class Kind { Rectangle, HelpRect, Strip, Monitor, Label, Heading, Title, HelpPopup, Popup, MultiPopup, HelpButton,
                  Radio, Check, LinkedText, LumField };

// Settings of one control beyond its kind and bounds.
enum Flag : unsigned {
  // Single bits, joined with | in the table and tested with &, so a further flag needs a bit of
  // its own.
  kHidden = 1u << 0,
  kRight = 1u << 1,
  kMultiline = 1u << 2,
};

using TextGetter = std::string (*)();

// One row of the table from which CreateControls builds the page. Bounds are measured on the page
// and not from the parent: RoundRectangle1 has left 207 although it sits inside Rectangle5, which
// starts at 171.
struct ControlEntry {
  const char* name;
  Kind kind;
  // The parent is looked up by name during creation, so its entry has to stand earlier in the
  // table.
  const char* parent;  // nullptr: the page
  int left, top, width, height;
  // A function rather than a string, so the text is fetched when the control is created and not
  // when the table is initialised; nullptr means no text.
  TextGetter text;      // label text, caption or the rows
  unsigned flags;
  // Kept as a name, since the linked control may come later in the table, as NonGammaButton does
  // after StaticTextEX2.
  const char* link;     // the linked control of a StaticTextEX
  int selected;         // a pop-up's selected row
};

constexpr fw::Color kPanel = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kPanelBorder = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kLabelText = fw::ColorFromHex(0xBCBCBC);
constexpr fw::Color kHeadingText = fw::ColorFromHex(0xFFFEFE);
constexpr fw::Color kDisplayHeaderText = fw::ColorFromHex(0xCBCBCB);
constexpr fw::Color kTuneText = fw::ColorFromHex(0xC00000);
constexpr fw::Color kFieldText = fw::ColorFromHex(0xDCDCDC);
constexpr fw::Color kFieldBack = fw::ColorFromHex(0x2F2F2F);
// The question box centred on the display being calibrated.
constexpr int64_t kCentred = 1;

// Rows are joined with "\r" for AddRows. These serve only until FillGrayBalancePopup replaces
// them.
std::string GreyBalanceRows() { return S::IDS_On() + "\r" + S::IDS_Off() + "\r" + S::IDS_Iterative(); }
// The order matters: the row number itself is kept as mNextAction, so moving a row changes what a
// kept choice means.
std::string ActionRows() {
  return W::IDS_TGT_RecalibrationSettings1() + "\r" + W::IDS_TGT_RecalibrationSettings5() + "\r" +
         W::IDS_TGT_RecalibrationSettings3() + "\r" + S::IDS_ProfileOnly();
}

// The 55 controls in creation order.
const ControlEntry kControls[] = {
    {"Rectangle5", Kind::Rectangle, nullptr, 171, 170, 802, 450, nullptr, 0, nullptr, -1},
    {"m_monitor", Kind::HelpRect, "Rectangle5", 283, 176, 612, 36, nullptr, 0, nullptr, -1},
    {"m_selectMonitorControl", Kind::Monitor, "Rectangle5", 407, 181, 430, 19, nullptr, 0, nullptr, -1},
    {"RoundRectangle1", Kind::Rectangle, "Rectangle5", 207, 226, 733, 112, nullptr, 0, nullptr, -1},
    {"TargetPopup", Kind::HelpPopup, "RoundRectangle1", 228, 236, 216, 20, nullptr, 0, nullptr, -1},
    {"SaveTargetButton", Kind::HelpButton, "RoundRectangle1", 228, 268, 216, 22, [] { return S::MenuItem_SaveTargetAs(); }, 0, nullptr, -1},
    {"GammaHeader", Kind::Label, "RoundRectangle1", 535, 271, 104, 20, [] { return S::IDS_GammaTitle(); }, kRight, nullptr, -1},
    {"WhitepointPopup", Kind::HelpPopup, "RoundRectangle1", 648, 236, 216, 20, nullptr, 0, nullptr, -1},
    {"WhitepointHeader", Kind::Label, "RoundRectangle1", 502, 236, 137, 20, [] { return S::IDS_WhitePoint(); }, kRight, nullptr, -1},
    {"TavrelTuneText", Kind::Label, "RoundRectangle1", 228, 300, 708, 34, [] { return W::IDS_TGT_RecalibrationSettings9(); }, kHidden | kMultiline, nullptr, -1},
    {"CombinedCurveMenu", Kind::MultiPopup, "RoundRectangle1", 649, 272, 216, 20, nullptr, 0, nullptr, -1},
    {"RoundRectangle2", Kind::Rectangle, "Rectangle5", 207, 360, 733, 80, nullptr, 0, nullptr, -1},
    {"expert_white_luminance", Kind::HelpRect, "RoundRectangle2", 673, 362, 265, 76, nullptr, 0, nullptr, -1},
    {"WhiteLumVal", Kind::LumField, "RoundRectangle2", 686, 388, 80, 22, nullptr, 0, nullptr, -1},
    {"BlackLuminanceText", Kind::Label, "RoundRectangle2", 547, 390, 124, 20, [] { return S::IDS_BlackLumHistory(); }, kHidden, nullptr, -1},
    {"BlackLumVal", Kind::LumField, "RoundRectangle2", 463, 388, 80, 22, nullptr, kHidden, nullptr, -1},
    {"expert_visual_mode", Kind::HelpRect, "RoundRectangle2", 208, 362, 215, 36, nullptr, 0, nullptr, -1},
    {"expert_measured_mode", Kind::HelpRect, "RoundRectangle2", 208, 402, 215, 36, nullptr, 0, nullptr, -1},
    {"WhiteLuminanceText", Kind::Label, "RoundRectangle2", 778, 390, 156, 20, [] { return S::IDS_WhiteLumHistory(); }, 0, nullptr, -1},
    {"Rectangle1", Kind::Strip, "RoundRectangle2", 220, 367, 34, 68, nullptr, 0, nullptr, -1},
    {"VisualButton", Kind::Radio, "RoundRectangle2", 228, 375, 18, 20, nullptr, 0, nullptr, -1},
    {"MeasuredButton", Kind::Radio, "RoundRectangle2", 228, 407, 18, 20, nullptr, 0, nullptr, -1},
    {"StaticTextEX3", Kind::LinkedText, "RoundRectangle2", 253, 375, 200, 20, [] { return ConsoleStrings::kVisualMode(); }, 0, "VisualButton", -1},
    {"StaticTextEX4", Kind::LinkedText, "RoundRectangle2", 253, 407, 200, 20, [] { return ConsoleStrings::kMeasuredMode(); }, 0, "MeasuredButton", -1},
    {"RoundRectangle3", Kind::Rectangle, "Rectangle5", 207, 463, 733, 80, nullptr, 0, nullptr, -1},
    {"expert_ambient_light", Kind::HelpRect, "RoundRectangle3", 208, 505, 320, 36, nullptr, 0, nullptr, -1},
    {"AmbientLightBox", Kind::Check, "RoundRectangle3", 228, 510, 18, 20, nullptr, 0, nullptr, -1},
    {"expert_calibration_on", Kind::HelpRect, "RoundRectangle3", 208, 465, 320, 36, nullptr, 0, nullptr, -1},
    {"VideoLutsBox", Kind::Check, "RoundRectangle3", 228, 478, 18, 20, nullptr, 0, nullptr, -1},
    {"StaticTextEX5", Kind::LinkedText, "RoundRectangle3", 253, 478, 242, 20, [] { return S::MenuItem_CalibrationOn(); }, 0, "VideoLutsBox", -1},
    {"StaticTextEX7", Kind::LinkedText, "RoundRectangle3", 253, 510, 310, 20, [] { return S::IDS_TEXT_AmbientLightCompensation(); }, 0, "AmbientLightBox", -1},
    {"GrayBalancePopup", Kind::HelpPopup, "RoundRectangle3", 760, 479, 173, 20, GreyBalanceRows, 0, nullptr, 2},
    {"StaticText12", Kind::Label, "RoundRectangle3", 505, 478, 242, 20, [] { return W::IDS_TGT_GrayBalance(); }, kRight, nullptr, -1},
    {"BacklightPopup", Kind::Popup, "RoundRectangle3", 760, 509, 173, 20, [] { return S::IDS_BacklightListX(); }, kHidden, nullptr, 0},
    {"BacklightText", Kind::Label, "RoundRectangle3", 557, 508, 191, 20, [] { return S::IDS_Backlight(); }, kHidden | kRight, nullptr, -1},
    {"StaticText9", Kind::Heading, "Rectangle5", 228, 204, 375, 22, [] { return S::IDS_Target(); }, 0, nullptr, -1},
    {"StaticText10", Kind::Heading, "Rectangle5", 228, 339, 375, 20, [] { return HistoryStrings::IDS_Luminance(); }, 0, nullptr, -1},
    {"StaticText11", Kind::Heading, "Rectangle5", 228, 442, 226, 20, [] { return S::kOptions(); }, 0, nullptr, -1},
    {"SelectDisplayHeader", Kind::Label, "Rectangle5", 207, 179, 190, 22, [] { return S::IDS_TEXT_SelectDisplay(); }, kRight, nullptr, -1},
    {"AmbientLightLevel", Kind::Label, "Rectangle5", 414, 574, 313, 20, [] { return S::IDS_Expert_AmbientLevel(); }, kMultiline, nullptr, -1},
    {"MeasureAmbientButton", Kind::HelpButton, "Rectangle5", 216, 570, 180, 22, [] { return S::IDS_Measure_Ambient(); }, 0, nullptr, -1},
    {"ActionPopup", Kind::HelpPopup, "Rectangle5", 760, 577, 173, 20, ActionRows, 0, nullptr, 2},
    {"StaticText13", Kind::Heading, "Rectangle5", 760, 549, 155, 24, [] { return S::IDS_NextAction(); }, 0, nullptr, -1},
    {"ScreenTitle", Kind::Title, nullptr, 174, 81, 799, 28, [] { return S::IDS_Shortcut_ExpertConsole(); }, 0, nullptr, -1},
    {"StaticText8", Kind::Heading, nullptr, 182, 135, 791, 24, [] { return S::IDS_TEXT_EXPERT_CONSOLE_SUBHEADING(); }, 0, nullptr, -1},
    {"StaticText14", Kind::Label, nullptr, 433, 715, 310, 20, [] { return S::IDS_TavrelTuneAdjustments(); }, kMultiline, nullptr, -1},
    {"TavrelTuneBox", Kind::Check, nullptr, 407, 715, 18, 20, nullptr, 0, nullptr, -1},
    {"StaticTextEX2", Kind::LinkedText, nullptr, 827, 743, 100, 40, [] { return ConsoleStrings::kNonGammaCurve() + "\r"; }, kMultiline, "NonGammaButton", -1},
    {"GammaPopup", Kind::HelpPopup, nullptr, 570, 742, 216, 20, nullptr, 0, nullptr, -1},
    {"CurvePopup", Kind::Popup, nullptr, 570, 742, 216, 20, nullptr, 0, nullptr, -1},
    {"NonGammaButton", Kind::Radio, nullptr, 806, 738, 18, 20, nullptr, 0, nullptr, -1},
    {"GammaButton", Kind::Radio, nullptr, 806, 706, 18, 20, nullptr, 0, nullptr, -1},
    {"StaticTextEX1", Kind::LinkedText, nullptr, 827, 706, 100, 40, [] { return ConsoleStrings::kGammaCurve(); }, kMultiline, "GammaButton", -1},
    {"StaticTextEX6", Kind::LinkedText, nullptr, 187, 715, 319, 20, [] { return W::IDS_TGT_Certification(); }, kHidden, "CertifiedBox", -1},
    {"CertifiedBox", Kind::Check, nullptr, 162, 715, 18, 20, nullptr, kHidden, nullptr, -1},
};
// Adding or removing a table entry also needs kControlCount changed in the class, or the build
// stops here.
static_assert(std::size(kControls) == TGT_ExpertCalibrationSettings::kControlCount);

void SetUpLabel(fw::Label& label, const ControlEntry& entry, double size, fw::Color colour) {
  label.SetFontName("System");
  label.SetFontSize(size);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetMultiline((entry.flags & kMultiline) != 0);
  label.SetAlignment((entry.flags & kRight) ? fw::TextAlignment::Right : fw::TextAlignment::Left);
  label.SetTextColor(colour);
  if (entry.text) label.SetText(entry.text());
}

// Rows first, because a selection needs its row to exist. An entry with selected -1 leaves the
// selection alone.
void SetUpPopup(fw::PopupMenu& menu, const ControlEntry& entry) {
  if (entry.text) menu.AddRows(entry.text());
  if (entry.selected >= 0) menu.SetListIndex(entry.selected);
}

// The application's correction switch; a switch of its own where no main
// application runs (tests and tools), which loads the same tables.
AppLookupTables& CorrectionSwitch() {
  // Callers get the application itself, as App serves as an AppLookupTables, or a static made once
  // on first need; a setting made through the fallback therefore lasts between calls.
  if (HasRunningApp())
    if (auto* app = dynamic_cast<App*>(&RunningApp())) return *app;
  static AppLookupTables own;
  return own;
}

// The fallback's index tables are set up once by IndexBacklightPopupsInit, inside the initialiser
// of the static, so no caller sees the codes before that.
const AppBacklightCodes& BacklightCodes() {
  if (HasRunningApp())
    if (auto* app = dynamic_cast<App*>(&RunningApp())) return *app;
  static const AppBacklightCodes codes = [] {
    AppBacklightCodes c;
    c.IndexBacklightPopupsInit();
    return c;
  }();
  return codes;
}

// The user's decimal mark, as the masks and FormatLocal show it.
std::string UserDecimalMark() {
  // One half is formatted in the user's way and the outer digits are cut off: "0,5" has size 3, so
  // substr(1, 1) gives ",". A mark of several bytes comes out whole, and a result too short to
  // hold one falls back to ".".
  const std::string half = fw::FormatLocal(0.5, "0.0");
  return half.size() >= 3 ? half.substr(1, half.size() - 2) : ".";
}

// The room-light line with the level's name in place of "#1".
std::string LevelLine(const std::string& level) {
  std::string line = S::IDS_Expert_AmbientLevel();
  fw::ReplaceAll(line, "#1", level);
  return line;
}

}  // namespace

// BindHandlers reaches the controls CreateControls made, so it has to come last. It also means
// that texts and selections set during creation call no handler of the page.
TGT_ExpertCalibrationSettings::TGT_ExpertCalibrationSettings() {
  Layout();
  CreateControls();
  BindHandlers();
}

void TGT_ExpertCalibrationSettings::Layout() {
  fw::FormStep(this, __func__);
  SetTransparent(true);
  SetAllowFocus(false);
}

// Walks kControls in order, makes the control each kind calls for, and then applies parent and
// visibility in one place. Every kind has to set control, which is used without a test after the
// switch.
void TGT_ExpertCalibrationSettings::CreateControls() {
  fw::FormStep(this, __func__);
  for (const ControlEntry& entry : kControls) {
    fw::Control* control = nullptr;
    switch (entry.kind) {
      case Kind::Rectangle:
      case Kind::HelpRect:
      case Kind::Strip: {
        fw::Rectangle* rect = entry.kind == Kind::HelpRect
                                  ? &Add<HelpRectangle>(entry.name, entry.left, entry.top, entry.width, entry.height)
                                  : &Add<fw::Rectangle>(entry.name, entry.left, entry.top, entry.width, entry.height);
        rect->SetFillColor(kPanel);
        // Only plain rectangles get the black frame; help rectangles and strips have a border of
        // thickness 0, so their border colour does not show.
        const bool frame = entry.kind == Kind::Rectangle;
        rect->SetBorderColor(frame ? fw::Color{0, 0, 0} : kPanelBorder);
        rect->SetBorderThickness(frame ? 1 : 0);
        control = rect;
        break;
      }
      case Kind::Monitor: {
        auto& panel = AddSelectMonitorControl(*this, entry.left, entry.top, entry.width);
        panel.SetHeight(entry.height);
        panel.SetTransparent(true);
        panel.m_switchImmidiately = false;
        control = &panel;
        break;
      }
      case Kind::Label:
      case Kind::Heading:
      case Kind::Title: {
        auto& label = Add<fw::Label>(entry.name, entry.left, entry.top, entry.width, entry.height);
        const std::string_view name = entry.name;
        fw::Color colour = kLabelText;
        if (entry.kind != Kind::Label) colour = kHeadingText;
        // These two labels take a colour of their own, tested by name after the kind has set the
        // common one.
        if (name == "SelectDisplayHeader") colour = kDisplayHeaderText;
        if (name == "TavrelTuneText") colour = kTuneText;
        SetUpLabel(label, entry, entry.kind == Kind::Title ? 20 : entry.kind == Kind::Heading ? 16 : 14, colour);
        control = &label;
        break;
      }
      case Kind::LinkedText: {
        auto& label = Add<StaticTextEX>(entry.name, entry.left, entry.top, entry.width, entry.height);
        SetUpLabel(label, entry, 14, kLabelText);
        label.LinkCtl = entry.link;
        label.LinkCtlIndex = -1;
        label.MouseDownOnTextOnly = true;
        control = &label;
        break;
      }
      case Kind::HelpPopup:
      case Kind::Popup: {
        fw::PopupMenu& menu = entry.kind == Kind::HelpPopup
                                  ? Add<HelpPopupMenu>(entry.name, entry.left, entry.top, entry.width, entry.height)
                                  : Add<fw::PopupMenu>(entry.name, entry.left, entry.top, entry.width, entry.height);
        SetUpPopup(menu, entry);
        control = &menu;
        break;
      }
      case Kind::MultiPopup:
        control = &Add<HelpMultiPopupMenu>(entry.name, entry.left, entry.top, entry.width, entry.height);
        break;
      case Kind::HelpButton: {
        auto& button = Add<HelpPushButton>(entry.name, entry.left, entry.top, entry.width, entry.height);
        if (entry.text) button.SetCaption(entry.text());
        control = &button;
        break;
      }
      case Kind::Radio: control = &Add<fw::RadioButton>(entry.name, entry.left, entry.top, entry.width, entry.height); break;
      case Kind::Check: control = &Add<fw::CheckBox>(entry.name, entry.left, entry.top, entry.width, entry.height); break;
      case Kind::LumField: {
        auto& field = Add<CopyPasteTextField>(entry.name, entry.left, entry.top, entry.width, entry.height);
        field.SetMask(kLuminanceMask);
        field.SetAlignment(fw::TextAlignment::Right);
        field.SetFontName("System");
        field.SetFontSize(14);
        field.SetTextColor(kFieldText);
        field.SetBackgroundColor(kFieldBack);
        // Makes the text handlers run while the user types, so the target follows each character
        // and not just the finished entry.
        field.SetReportEveryKeystroke(true);
        control = &field;
        break;
      }
    }
    if (entry.parent) control->SetParent(FindControl(entry.parent));
    if (entry.flags & kHidden) control->SetVisible(false);
  }
}

void TGT_ExpertCalibrationSettings::BindHandlers() {
  m_selectMonitorControl().onOpening = [this] { m_selectMonitorControl_Open(m_selectMonitorControl()); };
  WhiteLumVal().onTextChange = [this] { WhiteLumVal_TextChange(WhiteLumVal()); };
  BlackLumVal().onTextChange = [this] { BlackLumVal_TextChange(BlackLumVal()); };
  VisualButton().onAction = [this] { VisualButton_Action(VisualButton()); };
  MeasuredButton().onAction = [this] { MeasuredButton_Action(MeasuredButton()); };
  AmbientLightBox().onAction = [this] { AmbientLightBox_Action(AmbientLightBox()); };
  VideoLutsBox().onAction = [this] { VideoLutsBox_Action(VideoLutsBox()); };
  GrayBalancePopup().onChange = [this] { GrayBalancePopup_Change(GrayBalancePopup()); };
  BacklightPopup().onOpening = [this] { BacklightPopup_Open(BacklightPopup()); };
  MeasureAmbientButton().onAction = [this] { MeasureAmbientButton_Action(MeasureAmbientButton()); };
  TavrelTuneBox().onAction = [this] { TavrelTuneBox_Action(TavrelTuneBox()); };
  CertifiedBox().onAction = [this] { CertifiedBox_Action(CertifiedBox()); };
  TargetPopup().onChange = [this] { TargetPopup_Change(TargetPopup()); };
  SaveTargetButton().onAction = [this] { SaveTargetButton_Action(SaveTargetButton()); };
  WhitepointPopup().onChange = [this] { WhitepointPopup_Change(WhitepointPopup()); };
  CombinedCurveMenu().onOpening = [this] { CombinedCurveMenu_Open(CombinedCurveMenu()); };
  // The combined menu reports which of its attached pop-ups was used, and the sub-menu's identity
  // decides between gamma and curve.
  CombinedCurveMenu().onChange = [this](fw::PopupMenu& sub, int row) {
    CombinedCurveMenu_Change(CombinedCurveMenu(), sub, row);
  };
  GammaPopup().onChange = [this] { GammaPopup_Change(GammaPopup()); };
  CurvePopup().onChange = [this] { CurvePopup_Change(CurvePopup()); };
  NonGammaButton().onAction = [this] { NonGammaButton_Action(NonGammaButton()); };
  GammaButton().onAction = [this] { GammaButton_Action(GammaButton()); };
  ActionPopup().onChange = [this] { ActionPopup_Change(ActionPopup()); };
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void TGT_ExpertCalibrationSettings::Event_Opening() {
  WizardPage::Event_Opening();
  // Room for the longer Russian texts: the right edges stay.
  std::string language = QVN_21_Strings::kLanguage();
  // toupper is undefined for negative char values, so each byte goes through unsigned char.
  for (char& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (language == "RUS") {
    fw::PushButton& measure = MeasureAmbientButton();
    measure.SetWidth(measure.Width() + 30);
    // The button grows by 30 to the left: from 216 to 396 it becomes 186 to 396.
    measure.SetLeft(measure.Left() - 30);
    // The label gives up 115, from 191 to 76, and so ends at 557 + 76 = 633; the pop-up then runs
    // from 645 to 933 instead of 760 to 933.
    BacklightText().SetWidth(BacklightText().Width() - 115);
    BacklightText().SetAlignment(fw::TextAlignment::Default);
    BacklightPopup().SetLeft(BacklightPopup().Left() - 115);
    BacklightPopup().SetWidth(BacklightPopup().Width() + 115);
  }
  StaticTextEX7().SetText(S::IDS_TEXT_AmbientLightCompensation());
  MeasureAmbientButton().SetCaption(S::IDS_Measure_Ambient());
  // The certification controls stay in the table but are kept off the page.
  StaticTextEX6().SetVisible(false);
  CertifiedBox().SetVisible(false);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&BacklightText(), &BacklightPopup(),
                                                            &BlackLuminanceText(), &BlackLumVal()})
    c->SetVisible(true);
  BlackLumVal().EnableSpecialHighlightColor(true);
  WhiteLumVal().EnableSpecialHighlightColor(true);
  // The classic colours: every label but the tuning note in the text
  // colour, every rectangle in the panel colour.
  const App* app = HasRunningApp() ? dynamic_cast<const App*>(&RunningApp()) : nullptr;
  const fw::Color text = app ? app->GetCustomTextColor() : ClassicColours::kText;
  const fw::Color panel = app ? app->GetCustomLighterRectColor() : ClassicColours::kLighterRect;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (auto* label = dynamic_cast<fw::Label*>(control)) {
      if (control != &TavrelTuneText()) label->SetTextColor(text);
    } else if (auto* rect = dynamic_cast<fw::Rectangle*>(control)) {
      rect->SetFillColor(panel);
    }
  }
  Rectangle5().SetLeft(Rectangle5().Left() + 2);
}

void TGT_ExpertCalibrationSettings::m_selectMonitorControl_Open(SelectMonitorControl& control) {
  control.BindOwner(*this);
}

void TGT_ExpertCalibrationSettings::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  // Next keeps the luminance targets and the backlight choice, also when
  // the page is then kept; Back keeps neither (what was written at once
  // stays).
  if (type != Enums::ButtonClickType::Next) return;
  SaveLuminanceTargetValues();
  SaveBacklightSetting();
}

// Fits labels to their texts once, not at each paint. The room-light line has a flag of its own
// because its text changes later, and clearing fExpandedAmbientLight has it fitted again.
void TGT_ExpertCalibrationSettings::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!fExpandedBasics) {
    for (fw::Label* label : std::initializer_list<fw::Label*>{&StaticTextEX1(), &StaticTextEX2(), &StaticTextEX3(),
                                                              &StaticTextEX4(), &StaticText12()})
      Utils::ExpandStaticText(&g, label, false);
    fExpandedBasics = true;
  }
  if (!fExpandedAmbientLight) {
    Utils::ExpandStaticText(&g, &AmbientLightLevel(), false);
    fExpandedAmbientLight = true;
  }
}

// ------------------------------------------------------------- life cycle

void TGT_ExpertCalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  // Raised while the controls are filled, so that setting VideoLutsBox in DoInitUI does not switch
  // the correction through VideoLutsBox_Action.
  fOpening = true;
  // The black luminance and the backlight are offered on this page, shown
  // here as well as at the opening: the sheet embeds its pages after their
  // opening, and controls shown before that are not drawn.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&BlackLuminanceText(), &BlackLumVal(), &BacklightText(),
                                                            &BacklightPopup()})
    c->SetVisible(true);
  m_selectMonitorControl().m_switchImmidiately = false;
  AmbientLightLevel().SetText(LevelLine(S::IDS_Unknown()));
  fExpandedAmbientLight = false;
  // Both pairs start with nothing chosen; TargetPopupChange, called from DoInitUI, then turns on
  // one button of each.
  for (fw::RadioButton* b : {&GammaButton(), &NonGammaButton(), &VisualButton(), &MeasuredButton()}) b->SetValue(false);
  // The action pop-up shows the choice in force, also on a page made after
  // an earlier window chose one.
  if (ActionPopup().ListIndex() != mNextAction && mNextAction >= 0 && mNextAction < ActionPopup().RowCount())
    ActionPopup().SetListIndex(static_cast<int>(mNextAction));
  DoInitUI(true);
  fOpening = false;
  FitLabels();
}

void TGT_ExpertCalibrationSettings::FitLabels() {
  // Event_Paint needs graphics to measure text with, and a picture of one pixel supplies them
  // outside a real paint. The flags it tests still apply, so labels already fitted are left alone.
  fw::Picture scratch(1, 1);
  Event_Paint(scratch.GetGraphics(), {});
}

// Fills the page from Globals::gGamma. The four pop-ups are built before TargetPopupChange, which
// selects rows in them and sets both radio pairs. full is false when the user picked another
// display in the selector; the selector is then left as it is.
void TGT_ExpertCalibrationSettings::DoInitUI(bool full) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  CurvePopupBuild(full);
  TargetPopupBuild(full);
  GammaPopupBuild(full);
  WhitePointPopupBuild(full);
  // Passing true skips the tuning question, which belongs to changes by the user.
  TargetPopupChange(TargetPopup(), true);
  DoEnableCalButton();
  VideoLutsBox().SetValue(CorrectionSwitch().isCalibrationOn);
  FillGrayBalancePopup();
  if (full) {
    m_selectMonitorControl().OnSetActive();
    m_selectMonitorControl().SetVisible(true);
  }
  // The information, curves and curve-editing windows, those that are open.
  if (HasRunningShell()) RunningShell().RefreshToolWindows();
  SetCertifiedBox();
  SetAmbientLightBox();
  SetTavrelTuneBox();
  TavrelTuneText().SetVisible(TavrelTune::Active(gamma));
  SetBacklightTech();
}

// Only a result of 1 counts as yes; however else the box ends, the answer is no.
bool TGT_ExpertCalibrationSettings::AskYesNo(const std::string& message) {
  return OKCancelDialog::DoModal(message, true, DialogStrings::IDS_NO(), DialogStrings::IDS_YES(), false, "", 1,
                                 Globals::gGamma.GetMonitorHandle(), kCentred) == 1;
}

// Returning false keeps the page. The display selector may refuse first; then an unticked
// TavrelTuneBox on a tuned profile asks whether to drop the tuning, and both a no and a failed
// removal hold the user here. A box still ticked leaves the tuning alone without asking.
bool TGT_ExpertCalibrationSettings::OnKillActive() {
  if (!m_selectMonitorControl().OnKillActive()) return false;
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (TavrelTune::Active(gamma) && !TavrelTuneBox().Value()) {
    if (!AskYesNo(S::IDS_TavrelTuneReset())) return false;
    // A profile that cannot be rewritten keeps its tuning and the page: the
    // user is told, and nothing was changed.
    if (const int64_t status = TavrelTune::Remove(gamma); status != 0) {
      Utils::DisplayError(S::IDS_ErrMisc(), status, "TGT_ExpertCalibrationSettings", "OnKillActive", false, kCentred);
      return false;
    }
  }
  return WizardPage::OnKillActive();
}

bool TGT_ExpertCalibrationSettings::IsMonitorChanged() { return m_selectMonitorControl().IsMonitorChanged(); }

void TGT_ExpertCalibrationSettings::OnMonitorSelectPopupChange() { DoInitUI(false); }

// ------------------------------------------------------ the target section

void TGT_ExpertCalibrationSettings::TargetPopup_Change(fw::PopupMenu& menu) { TargetPopupChange(menu, false); }
void TGT_ExpertCalibrationSettings::SaveTargetButton_Action(fw::PushButton&) { DoSaveTarget(); }
void TGT_ExpertCalibrationSettings::WhitepointPopup_Change(fw::PopupMenu& menu) { WhitepointPopupChange(menu); }

// Attaches GammaPopup and CurvePopup, so both kinds of curve are offered in one menu while the
// separate pop-ups keep their rows, selection and handlers.
void TGT_ExpertCalibrationSettings::CombinedCurveMenu_Open(MultiPopupMenu& menu) {
  if (!menu.mMenus.empty()) return;  // attached once
  menu.AddMenu(GammaPopup(), ConsoleStrings::kGammaCurve());
  menu.AddMenu(CurvePopup(), ConsoleStrings::kNonGammaCurve());
}

void TGT_ExpertCalibrationSettings::CombinedCurveMenu_Change(MultiPopupMenu&, fw::PopupMenu& subMenu, int row) {
  // The mode first: its button makes the chosen pop-up the visible one, so
  // the row's selection is then applied.
  if (&subMenu == &GammaPopup()) GammaButton().SetValue(true);
  if (&subMenu == &CurvePopup()) NonGammaButton().SetValue(true);
  // Selecting the row runs the pop-up's own change handler, GammaPopup_Change or
  // CurvePopup_Change, where the target is changed.
  subMenu.SetListIndex(row);
}

void TGT_ExpertCalibrationSettings::GammaPopup_Change(fw::PopupMenu& menu) {
  GammaPopupChange(menu);
  // Read after GammaPopupChange, which may have put the selection back when the user refused, so
  // the caption names the gamma in force.
  if (menu.ListIndex() >= 0) CombinedCurveMenu().SetCaption(menu.RowText(menu.ListIndex()));
}

void TGT_ExpertCalibrationSettings::CurvePopup_Change(fw::PopupMenu& menu) {
  CurvePopupChange(menu, false);
  if (menu.ListIndex() >= 0) CombinedCurveMenu().SetCaption(menu.RowText(menu.ListIndex()));
}

void TGT_ExpertCalibrationSettings::NonGammaButton_Action(fw::RadioButton& button) {
  // Reacts to being turned on, not off: the button that comes on does the swap.
  if (!button.Value()) return;
  NonGammaButtonAction();
  Popups::CurvePopup_SetToCurrentCurve(CurvePopup());
}

void TGT_ExpertCalibrationSettings::GammaButton_Action(fw::RadioButton& button) {
  if (!button.Value()) return;
  GammaButtonAction();
  Popups::GammaPopup_SetToCurrentTarget(GammaPopup());
}

void TGT_ExpertCalibrationSettings::ActionPopup_Change(fw::PopupMenu& menu) {
  // No selection, index -1, leaves the earlier choice standing; OnSetActive shows it again.
  if (menu.ListIndex() >= 0) mNextAction = menu.ListIndex();
}

void TGT_ExpertCalibrationSettings::CurvePopupBuild(bool) {
  // Filled before selecting, since the selection is looked up among the new rows. The three
  // builders below work the same way.
  Popups::CurvePopup_Setup(CurvePopup());
  Popups::CurvePopup_SetToCurrentCurve(CurvePopup());
}

void TGT_ExpertCalibrationSettings::TargetPopupBuild(bool) {
  Popups::TargetPopup_Setup(TargetPopup());
  Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
}

void TGT_ExpertCalibrationSettings::GammaPopupBuild(bool) {
  Popups::GammaPopup_Setup(GammaPopup());
  Popups::GammaPopup_SetToCurrentTarget(GammaPopup());
}

void TGT_ExpertCalibrationSettings::WhitePointPopupBuild(bool) {
  Popups::WhitePointPopup_Setup(WhitepointPopup());
  Popups::WhitePointPopup_SetToCurrentTarget(WhitepointPopup());
}

// Applies the chosen target and then brings the rest of the section in line with it: white point,
// gamma or curve, luminance mode and fields. DoInitUI calls it with initialising true, which skips
// the tuning question but otherwise takes the same path. A hidden menu means a selection made by
// code, and nothing happens.
void TGT_ExpertCalibrationSettings::TargetPopupChange(fw::PopupMenu& menu, bool initialising) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (!menu.Visible()) return;
  if (!initialising) {
    bool asked = false;
    // Refused or failed: the pop-up goes back to the target still in force.
    if (!TavrelTuneCheck(asked)) {
      Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
      return;
    }
    // With asked true and the check passed, the tuning has just been removed from the profile, so
    // the profile's table is loaded afresh.
    if (asked) plugins::LoadLUTFromProfile(gamma);
  }
  // Without a selected row (a target of no name) nothing is loaded, but the
  // section is still brought in step: both radio pairs end with one on.
  if (int row = menu.ListIndex(); row >= 0) {
    std::string text = menu.RowText(row);
    if (text == "-") {
      // A separator stands for the row above it: in row 4 it selects row 3. In row 0 there is none
      // above, so row 1 is taken, if the menu has one.
      row = row - 1 < 0 ? 1 : row - 1;
      if (row >= menu.RowCount()) return;
      // Selected quietly: this operation applies the row itself.
      menu.SetVisible(false);
      menu.SetListIndex(row);
      menu.SetVisible(true);
      text = menu.RowText(row);
    }
    // A target that cannot be read is reported by the service and leaves
    // the display's target as it was; the section then shows that one.
    if (!Popups::IsUntitledTargetName(text)) Popups::TargetPopup_Hit(menu, row, text);
  }
  Popups::WhitePointPopup_SetToCurrentTarget(WhitepointPopup());
  // A gamma of -1 marks a target that uses a curve file; any other value is a plain gamma.
  if (gamma.GetTargetGamma() != -1) {
    GammaButton().SetValue(true);
    // Called directly as well, so the pop-ups are swapped even if the button was on already and
    // setting it changed nothing.
    GammaButtonAction();
    Popups::GammaPopup_SetToCurrentTarget(GammaPopup());
  } else {
    NonGammaButton().SetValue(true);
    NonGammaButtonAction();
    Popups::CurvePopup_SetToCurrentCurve(CurvePopup());
  }
  // The mode's button set while hidden: its handler takes no code change
  // for the user's.
  const bool measured = gamma.Get(LumtraProperty::mLuminanceMode) == 1;
  fw::RadioButton& mode = measured ? MeasuredButton() : VisualButton();
  mode.SetVisible(false);
  mode.SetValue(true);
  mode.SetVisible(true);
  if (measured) MeasuredButtonChange(false);
  else VisualButtonChange(false);
  // In visual mode the fields are emptied, as a luminance target has no part in it.
  FillLuminanceFields(!measured);
  // Both fields have to end up visible, because their change handlers ignore a hidden field and
  // typing would have no effect.
  BlackLumVal().SetVisible(true);
  WhiteLumVal().SetVisible(true);
}

namespace {
// The untitled curve's name as its pop-up row reads.
std::string UntitledCurveRow() {
  std::string untitled = S::IDS_UntitledCurve();
  Popups::RemoveSuffix(untitled);
  return untitled;
}
}  // namespace

// Pattern shared with GammaPopupChange and CurvePopupChange: ignore a hidden menu or no selection,
// clear the tuning or put the old selection back, pass the row to Popups, then refresh
// TargetPopup, since the change may have altered the target's name.
void TGT_ExpertCalibrationSettings::WhitepointPopupChange(fw::PopupMenu& menu) {
  if (!menu.Visible()) return;
  const int row = menu.ListIndex();
  if (row < 0) return;
  bool asked = false;
  if (!TavrelTuneCheck(asked)) {
    Popups::WhitePointPopup_SetToCurrentTarget(WhitepointPopup());
    return;
  }
  if (asked) plugins::LoadLUTFromProfile(Globals::gGamma);
  Popups::WhitePointPopup_Hit(menu, menu.RowText(row));
  Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
}

void TGT_ExpertCalibrationSettings::GammaPopupChange(fw::PopupMenu& menu) {
  if (!menu.Visible()) return;
  const int row = menu.ListIndex();
  // Choosing the untitled curve's row applies nothing, so it ends here before the tuning question
  // could be raised.
  if (row < 0 || menu.RowText(row) == UntitledCurveRow()) return;
  bool asked = false;
  if (!TavrelTuneCheck(asked)) {
    Popups::GammaPopup_SetToCurrentTarget(GammaPopup());
    return;
  }
  if (asked) plugins::LoadLUTFromProfile(Globals::gGamma);
  Popups::GammaPopup_Hit(menu, row, menu.RowText(row));
  Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
}

void TGT_ExpertCalibrationSettings::CurvePopupChange(fw::PopupMenu& menu, bool) {
  if (!menu.Visible()) return;
  const int row = menu.ListIndex();
  if (row < 0 || menu.RowText(row) == UntitledCurveRow()) return;
  bool asked = false;
  if (!TavrelTuneCheck(asked)) {
    Popups::CurvePopup_SetToCurrentCurve(CurvePopup());
    return;
  }
  if (asked) plugins::LoadLUTFromProfile(Globals::gGamma);
  // The tag holds the curve file's path. A row with an empty one has no file to load and opens the
  // curve window instead.
  const std::string path = menu.RowTag(row).StringValue();
  if (!path.empty()) {
    Popups::CurvePopup_Hit(menu, row, path);
    Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
  } else {
    auto window = fw::NewWindow<CurvesNew>();
    window->ShowModal();
  }
  // Reached on both paths, so the pop-up shows the curve in force whether the file loaded or not
  // and whatever the curve window did.
  Popups::CurvePopup_SetToCurrentCurve(CurvePopup());
}

// After this or NonGammaButtonAction one of the two pop-ups is visible, and their handlers ignore
// a hidden menu, so the swap also decides which of them may change the target.
void TGT_ExpertCalibrationSettings::GammaButtonAction() {
  CurvePopup().SetVisible(false);
  GammaPopup().SetVisible(true);
  GammaHeader().SetText(S::IDS_GammaTitle());
}

void TGT_ExpertCalibrationSettings::NonGammaButtonAction() {
  GammaHeader().SetText(S::IDS_CustomCurve());
  GammaPopup().SetVisible(false);
  CurvePopup().SetVisible(true);
}

// The suffix is removed from the untitled name only, so name has to come without one. Case does
// not matter.
bool TGT_ExpertCalibrationSettings::IsUntitledTarget(const std::string& name) {
  std::string untitled = S::IDS_UntitledTarget();
  Popups::RemoveSuffix(untitled);
  return fw::EqualsIgnoringCase(name, untitled);
}

void TGT_ExpertCalibrationSettings::DoSaveTarget() {
  // Saves typed luminances first, so that the saved target contains them.
  SaveLuminanceTargetValues();
  if (HasRunningApp())
    if (auto* app = dynamic_cast<App*>(&RunningApp())) app->SaveTarget();
  Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
}

// ---------------------------------------------------------------- handlers

void TGT_ExpertCalibrationSettings::WhiteLumVal_TextChange(CopyPasteTextField& field) { WhiteLumValChange(field); }
void TGT_ExpertCalibrationSettings::BlackLumVal_TextChange(CopyPasteTextField& field) { BlackLumValChange(field); }

void TGT_ExpertCalibrationSettings::VisualButton_Action(fw::RadioButton& button) {
  // TargetPopupChange hides the button while setting it, which ends here without marking the
  // target as untitled.
  if (button.Visible()) VisualButtonChange(true);
}

void TGT_ExpertCalibrationSettings::MeasuredButton_Action(fw::RadioButton& button) {
  if (button.Visible()) MeasuredButtonChange(true);
}

void TGT_ExpertCalibrationSettings::AmbientLightBox_Action(fw::CheckBox&) {
  if (!filling_) AmbientLightBoxChange();
}

void TGT_ExpertCalibrationSettings::VideoLutsBox_Action(fw::CheckBox&) {
  if (!fOpening) ToggleVideoLuts();
}

void TGT_ExpertCalibrationSettings::GrayBalancePopup_Change(fw::PopupMenu& menu) {
  if (!menu.Visible()) return;
  // Rows run Better, Faster, Off, and the stored values 2, 1, 0. FillGrayBalancePopup uses the
  // same pairs the other way round, so both have to change together.
  static constexpr int64_t kOfRow[] = {2, 1, 0};
  const int row = menu.ListIndex();
  if (row >= 0 && row < 3) Globals::gGamma.Set(LumtraProperty::mGrayBalanced, kOfRow[row]);
}

void TGT_ExpertCalibrationSettings::BacklightPopup_Open(fw::PopupMenu& menu) {
  menu.AddRow(S::IDS_Backlight_High_Brightness_Mode());
}

void TGT_ExpertCalibrationSettings::MeasureAmbientButton_Action(fw::PushButton&) { MeasureAmbientButtonAction(); }

// The box only mirrors the profile's tuning; it is read by the question
// asked when the page is left.
void TGT_ExpertCalibrationSettings::TavrelTuneBox_Action(fw::CheckBox&) {}

void TGT_ExpertCalibrationSettings::CertifiedBox_Action(fw::CheckBox&) {
  if (!filling_) CertifiedBoxChange();
}

// -------------------------------------------------------------- operations

void TGT_ExpertCalibrationSettings::MarkTargetUntitled() {
  // A value changed by hand no longer matches the named target, so the name is dropped and the
  // pop-up follows.
  Globals::gGamma.SetTargetName(S::IDS_UntitledTarget());
  Popups::TargetPopup_SetToCurrentTarget(TargetPopup());
}

void TGT_ExpertCalibrationSettings::RefreshInformation() {
  // A null gInfo also gives a null cast, so nothing happens unless an Information window is there.
  if (auto* info = dynamic_cast<Information*>(Globals::gInfo)) info->SetInfo(plugins::Lumtra());
}

// Shows the display's luminance targets, or blanks when empty is set or the stored value is -1,
// which means no target.
void TGT_ExpertCalibrationSettings::FillLuminanceFields(bool empty) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const double black = gamma.GetTargetBlackLuminance();
  const double white = gamma.GetTargetWhiteLuminance();
  CopyPasteTextField& b = BlackLumVal();
  CopyPasteTextField& w = WhiteLumVal();
  const bool bShown = b.Visible(), wShown = w.Visible();
  // Hidden while the texts are set: a visible field would treat them as typed, mark the target
  // untitled and write the values back.
  b.SetVisible(false);
  w.SetVisible(false);
  // Black has two decimals and white one: 0.25 and 120 read "0.25" and "120.0" where the decimal
  // mark is a point.
  b.SetText(empty || black == -1 ? std::string() : fw::FormatLocal(black, "0.00"));
  w.SetText(empty || white == -1 ? std::string() : fw::FormatLocal(white, "##0.0"));
  b.SetVisible(bShown);
  w.SetVisible(wShown);
}

// Also called while the page is filled, with byUser false; then the mode is set and the fields
// enabled, but the target keeps its name.
void TGT_ExpertCalibrationSettings::MeasuredButtonChange(bool byUser) {
  BlackLumVal().SetEnabled(true);
  WhiteLumVal().SetEnabled(true);
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 1);
  if (byUser) {
    FillLuminanceFields();
    MarkTargetUntitled();
  }
  RefreshInformation();
}

// The counterpart for visual mode: the fields are disabled, and SaveLuminanceTargetValues writes
// nothing from then on because the mode is 0.
void TGT_ExpertCalibrationSettings::VisualButtonChange(bool byUser) {
  BlackLumVal().SetEnabled(false);
  WhiteLumVal().SetEnabled(false);
  Globals::gGamma.Set(LumtraProperty::mLuminanceMode, 0);
  if (byUser) MarkTargetUntitled();
  RefreshInformation();
}

void TGT_ExpertCalibrationSettings::WhiteLumValChange(CopyPasteTextField& field) {
  if (!field.Visible()) return;
  MarkTargetUntitled();
  // -1 stands for no value, so the file's white is dropped in favour of the one just typed, which
  // the next call stores as the user's.
  Globals::gGamma.SetTargetFileWhiteLuminance(-1);
  SaveLuminanceTargetValues();
  RefreshInformation();
}

void TGT_ExpertCalibrationSettings::BlackLumValChange(CopyPasteTextField& field) {
  if (!field.Visible()) return;
  MarkTargetUntitled();
  Globals::gGamma.SetTargetFileBlackLuminance(-1);
  SaveLuminanceTargetValues();
  RefreshInformation();
}

// Gives -1 for a field without a digit, the same value that means no target. With a comma as
// decimal mark, "0,25" becomes "0.25" and reads as 0.25, while "0.25" is taken as it is.
double TGT_ExpertCalibrationSettings::LuminanceOfText(const std::string& text) {
  // A masked field shows its fixed decimal mark even when nothing was
  // typed: without a digit the field holds no value.
  bool digit = false;
  for (char c : text) digit = digit || std::isdigit(static_cast<unsigned char>(c));
  if (!digit) return -1;
  // The user's decimal mark, and "." as well.
  std::string plain = text;
  const std::string mark = UserDecimalMark();
  if (mark != ".") fw::ReplaceAll(plain, mark, ".");
  return fw::Val(plain);
}

void TGT_ExpertCalibrationSettings::SaveLuminanceTargetValues() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The fields count in measured mode only; in visual mode they can be blank, and saving them
  // would overwrite the stored targets with -1.
  if (gamma.Get(LumtraProperty::mLuminanceMode) != 1) return;
  const double black = LuminanceOfText(BlackLumVal().Text());
  const double white = LuminanceOfText(WhiteLumVal().Text());
  // Both values go out together, so emptying one field sets that target to -1 while the other is
  // stored again as shown.
  gamma.SetUserBlackLuminance(black);
  gamma.SetUserWhiteLuminance(white);
}

void TGT_ExpertCalibrationSettings::AmbientLightBoxChange() {
  // The user's click writes only 1 or 0, so a stored 2 is given up at this point and not before.
  Globals::gGamma.Set(LumtraProperty::mAmbientLight, AmbientLightBox().Value() ? 1 : 0);
}

void TGT_ExpertCalibrationSettings::SetAmbientLightBox() {
  // Showing the box never writes the setting: a stored 2 (automatic
  // switching) stays as it is.
  filling_ = true;
  AmbientLightBox().SetValue(Globals::gGamma.Get(LumtraProperty::mAmbientLight) == 1);
  filling_ = false;
}

void TGT_ExpertCalibrationSettings::MeasureAmbientButtonAction() {
  // Without a measurement page the result is 2, handled like any other but 1: the level reads as
  // unknown.
  const int64_t result = TGT_AmbientMeasurement::gSelf ? TGT_AmbientMeasurement::gSelf->Perform() : 2;
  const std::string level = result == 1 ? TGT_AmbientMeasurement::gAmbientText : S::IDS_Unknown();
  AmbientLightLevel().SetText(LevelLine(level));
  // Cleared so that FitLabels measures the line again; otherwise it would keep the fit of the old
  // text.
  fExpandedAmbientLight = false;
  Refresh();
  // The line is fitted to its new text as a paint would.
  FitLabels();
}

void TGT_ExpertCalibrationSettings::ToggleVideoLuts() { CorrectionSwitch().ToolsCorrectionEnable(VideoLutsBox().Value()); }

void TGT_ExpertCalibrationSettings::FillGrayBalancePopup() {
  fw::PopupMenu& menu = GrayBalancePopup();
  const bool shown = menu.Visible();
  // Hidden so GrayBalancePopup_Change does not write the selection made here back to the display.
  menu.SetVisible(false);
  menu.RemoveAllRows();
  const std::string suffix = " - " + S::IDS_TEXT_Recommended();
  for (const std::string& text : {Vask3_10_StringsCHANGED::IDS_Better(), Vask3_10_StringsCHANGED::IDS_Faster(),
                                  S::IDS_Off()})
    menu.AddRow(IsGrayBalanceRecommended(text) ? text + suffix : text);
  switch (Globals::gGamma.Get(LumtraProperty::mGrayBalanced)) {
    case 2: menu.SetListIndex(0); break;
    case 1: menu.SetListIndex(1); break;
    case 0: menu.SetListIndex(2); break;
    // A value outside 0 to 2 makes no selection here.
    default: break;
  }
  menu.SetVisible(shown);
}

// Takes a copy, as a recommended mark is cut out before the comparison; so a row's text and the
// bare name give the same answer. Types 0 and 3 recommend Faster, types 1 and 2 Off, and any other
// type nothing.
bool TGT_ExpertCalibrationSettings::IsGrayBalanceRecommended(std::string text) const {
  const std::string mark = " - " + S::IDS_TEXT_Recommended();
  if (const size_t at = text.find(mark); at != std::string::npos) text.erase(at, mark.size());
  std::string recommended;
  switch (Globals::gGamma.GetMonitorType()) {
    case 0:
    case 3: recommended = Vask3_10_StringsCHANGED::IDS_Faster(); break;
    case 1:
    case 2: recommended = S::IDS_Off(); break;
    default: return false;
  }
  return text == recommended;
}

void TGT_ExpertCalibrationSettings::SetBacklightTech() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  int64_t code = static_cast<int64_t>(fw::Val(DisplayInfo::GetValue(gamma, "Backlight", "-1")));
  // The code as stored is kept before a later step replaces one outside 0 to 4:
  // SaveBacklightSetting needs it to recognise OLED and Mini-LED. A display without an entry reads
  // as -1.
  backlightCodeRead_ = code;
  if (HasRunningApp())
    if (auto* app = dynamic_cast<App*>(&RunningApp())) app->m_prev_displayType = code;
  if (code < 0 || code > 4) code = AppBacklightCodes::kBacklightWideLED;
  fw::PopupMenu& menu = BacklightPopup();
  const int row = static_cast<int>(BacklightCodes().IndexFirmwareToBacklightPopup(code, false));
  // A row the menu does not have is skipped, and backlightRowShown_ takes what the menu really
  // shows, so the later comparison detects only a change since then.
  if (row >= 0 && row < menu.RowCount()) menu.SetListIndex(row);
  backlightRowShown_ = menu.ListIndex();
}

void TGT_ExpertCalibrationSettings::SaveBacklightSetting() {
  fw::PopupMenu& menu = BacklightPopup();
  // OLED and Mini-LED have no row: while the user leaves the row shown for
  // them alone, the record keeps its code rather than becoming "Wide LED".
  // Any other code, one of no row included, is replaced by the row's.
  if (menu.ListIndex() == backlightRowShown_ &&
      (backlightCodeRead_ == AppBacklightCodes::kBacklightOLED ||
       backlightCodeRead_ == AppBacklightCodes::kBacklightMiniLED))
    return;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const int64_t code = BacklightCodes().IndexBacklightPopupToFirmware(menu.ListIndex());
  DisplayInfo::SetValue(gamma, "Backlight", std::to_string(code));
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
  // The saved row becomes the one a later Next is compared with.
  backlightRowShown_ = menu.ListIndex();
}

void TGT_ExpertCalibrationSettings::SetCertifiedBox() {
  // The fill shows the flag the display has; it does not rewrite it.
  filling_ = true;
  CertifiedBox().SetValue(Globals::gGamma.Get(LumtraProperty::mCertifyThisDisplay) == 1);
  filling_ = false;
}

void TGT_ExpertCalibrationSettings::CertifiedBoxChange() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.Set(LumtraProperty::mCertifyThisDisplay, CertifiedBox().Value() ? 1 : 0);
  // The setting goes into the record before the record is written out.
  DisplayInfo::UpdateRecord(gamma);
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), gamma);
}

void TGT_ExpertCalibrationSettings::SetTavrelTuneBox() {
  const bool active = TavrelTune::Active(Globals::gGamma);
  TavrelTuneBox().SetValue(active);
  // Enabled only with a tuning present, so the user can untick the box to ask for its removal but
  // cannot tick it to create one.
  TavrelTuneBox().SetEnabled(active);
}

// Clears the way for a change to the target. True with asked false means there was no tuning; true
// with asked true means it was removed and the caller has to load the profile's table again; false
// means the user declined or the profile could not be rewritten, and the caller has to undo the
// selection.
bool TGT_ExpertCalibrationSettings::TavrelTuneCheck(bool& asked) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  asked = false;
  if (!TavrelTune::Active(gamma)) return true;
  asked = true;
  const int64_t answer =
      OKCancelDialog::DoModal(W::IDS_TGT_RecalibrationSettings10(), true, DialogStrings::IDS_NO(),
                              DialogStrings::IDS_YES(), false, "", 1, gamma.GetMonitorHandle(), kCentred);
  if (answer != 1) return false;
  // A profile that cannot be rewritten keeps its tuning: the change is not
  // made, and the user is told.
  if (const int64_t status = TavrelTune::Remove(gamma); status != 0) {
    Utils::DisplayError(S::IDS_ErrMisc(), status, "TGT_ExpertCalibrationSettings", "TavrelTuneCheck", false, kCentred);
    return false;
  }
  // The note goes at once, as the profile is no longer tuned.
  TavrelTuneText().SetVisible(false);
  return true;
}
