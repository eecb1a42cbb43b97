/*
 * Builds the main window from a table of controls and steers a test run through the numbered pages
 * of one panel. Opening the window takes an optional hand-off text, fills the display list and
 * switches to the light colours. From then on the first page chooses a display, a backlight mode
 * and the tests to run. Starting a run opens the measuring device, creates a new result document
 * and enters NextTest, which finds the next ticked test and shows its page. The buttons on those
 * pages start the measuring threads, and control returns to NextTest through the hooks registered
 * in the constructor, with the number of the finished step. The chosen display, the sensor mode
 * and the result document live in globals, so they have to be set before a thread starts.
 */
#include "analysis_mainwindow/wndMain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/globals.h"
#include "analysis_controls/InteractiveHelp.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_document/ResultDocument.h"
#include "analysis_engine/CalibrationAccuracyThread.h"
#include "analysis_engine/ContrastThread.h"
#include "analysis_engine/GammutThread.h"
#include "analysis_engine/LuminanceThread.h"
#include "analysis_engine/Measurements.h"
#include "analysis_engine/OSDThread.h"
#include "analysis_engine/UniformityThread.h"
#include "analysis_report/wndReport.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "analysis_texts/pxr_wndMain.h"
#include "analysis_windows/RunWindows.h"
#include "analysis_windows/wndCalibrationAccuracy.h"
#include "analysis_windows/wndCalibrationProgress.h"
#include "analysis_windows/wndNext.h"
#include "analysis_windows/wndPatch.h"
#include "analysis_windows/wndTarget.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/dialogs.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/Utils.h"

namespace {

using Kind = wndMain::Kind;
using Entry = wndMain::ControlRow;
namespace S = pxr::PXR_Strings1;
namespace C = pxr::PXR_StringsCHANGED;

// Design colours of the dark layout.
constexpr fw::Color kWindowBack = fw::ColorFromHex(0x2F2F2F);
constexpr fw::Color kCardFill = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kBoxFill = fw::ColorFromHex(0x393939);
constexpr fw::Color kWhite = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kLight = fw::ColorFromHex(0xD1D1D1);
constexpr fw::Color kGrey = fw::ColorFromHex(0x9A9A9A);
// The light colour scheme the opening switches to.
constexpr fw::Color kCustomText = fw::ColorFromHex(0x000000);
constexpr fw::Color kCustomRect = fw::ColorFromHex(0xC6C6C6);
constexpr fw::Color kCustomBack = fw::ColorFromHex(0xE7E7E7);

constexpr fw::Color kLinkHover = fw::ColorFromHex(0x66B5FF);

constexpr auto kRight = fw::TextAlignment::Right;
constexpr auto kCentre = fw::TextAlignment::Center;

// The unary plus turns the captureless lambda into a plain function pointer, which is what the
// table's text field takes. The table thus holds a getter, not a string, and the text is fetched
// when CreateControls calls it.
#define TEXT(module, getter) +[] { return module::getter(); }

// A page's title, prompt and a button of its bottom row (its right edge at x).
Entry Title(const char* name, int page, std::string (*text)(), bool wraps = false) {
  // Frames in these helpers share one coordinate space with the panel itself, which starts at 170,
  // 125; they are not offsets from the parent. A title at 182 therefore sits 12 inside the panel's
  // left edge.
  return {name, Kind::Label, page, "PagePanel1", {182, 135, 752, 26}, 16, kWhite, text, wraps};
}
Entry Prompt(const char* name, int page, std::string (*text)(), int top = 175, int height = 80) {
  return {name, Kind::Label, page, "PagePanel1", {189, top, 745, height}, 16, kGrey, text, true};
}
// `left` is the button's left edge. With the defaults the button ends at 832 + 102 = 934, the same
// right edge as the titles (182 + 752) and the prompts (189 + 745). A different width needs its
// own left to keep clear of its neighbour: 672 + 150 = 822 leaves 10 before 832.
Entry Button(const char* name, int page, std::string (*text)(), int left = 832, int width = 102) {
  return {name, Kind::PushButton, page, "PagePanel1", {left, 579, width, 25}, 0, std::nullopt, text};
}
// The three controls inside a test card at `top`.
Entry CardName(const char* name, const char* card, int top, std::string (*text)()) {
  // 170 is the left edge of the cards, so the number added to it is the offset inside the card.
  // The same `top` has to be given to a card and to its three controls, since nothing derives one
  // from the other.
  return {name, Kind::Label, 0, card, {170 + 59, top + 5, 476, 24}, 16, kLight, text};
}
Entry CardText(const char* name, const char* card, int top, std::string (*text)()) {
  return {name, Kind::Label, 0, card, {170 + 59, top + 31, 482, 38}, 14, kGrey, text, true};
}
Entry CardBox(const char* name, const char* card, int top) {
  return {name, Kind::CheckBox, 0, card, {170 + 34, top + 7, 18, 20}};
}
// The fill colour travels in the text colour field; CreateControls reads that field as a fill for
// rectangles. Cards are 70 high and their tops lie 70 apart (165, 235 ... 515), so they stack
// without a gap, and 170 + 549 = 719 is where Rectangle1 begins.
Entry Card(const char* name, int top) {
  return {name, Kind::HelpRectangle, 0, "PagePanel1", {170, top, 549, 70}, 0, kCardFill};
}
// Rectangle1 is the parent, so its row has to stand in the table before the rows made here.
Entry InBox(const char* name, Kind kind, fw::Rect frame, std::string (*text)() = nullptr, bool hidden = false) {
  Entry s{name, kind, 0, "Rectangle1", frame, 0, std::nullopt, text};
  s.hidden = hidden;
  return s;
}

// Row order matters: CreateControls makes the controls in this order and looks a parent up by
// name, so a parent must come before its children. The tab order of the first page does not follow
// the table; it is set separately.
std::vector<Entry> MakeTable() {
  std::vector<Entry> t;
  t.push_back({"PagePanel1", Kind::PagePanel, wndMain::kAllPages, "", {170, 125, 802, 495}});
  t.push_back(Prompt("StaticText7", 4, TEXT(S, kStartWhitePrompt)));
  t.push_back(Prompt("StaticText8", 6, TEXT(S, kDifferentGammaSettingsPrompt)));
  t.push_back(Prompt("StaticText10", 7, TEXT(S, kSelectGammaPreset), 175, 50));
  t.push_back({"StaticText11", Kind::Label, 7, "PagePanel1", {189, 233, 343, 72}, 14, kGrey,
               TEXT(S, kEnterGammaPresetLabel), true, kRight});
  t.push_back({"txtGamma", Kind::CopyPasteTextField, 7, "PagePanel1", {544, 237, 168, 22}});
  t.push_back(Title("StaticText12", 9, TEXT(S, kWhiteLuminanceAndContrast)));
  t.push_back(Prompt("StaticText19", 8, TEXT(S, kGammaMeasurementsCompleted)));
  t.push_back(Prompt("StaticText26", 11, TEXT(S, kIfDisplayHasDifferentOSD)));
  t.push_back({"lstOSDSettings", Kind::ListBox, 12, "PagePanel1", {542, 287, 265, 100}});
  t.push_back({"txtOSDSetting", Kind::CopyPasteTextField, 12, "PagePanel1", {542, 181, 265, 22}});
  t.push_back({"lblOSDSetting", Kind::Label, 12, "PagePanel1", {182, 181, 341, 46}, 16, kGrey,
               TEXT(S, kEnterNameOSDSetting), true, kRight});
  Entry report{"cmdShowReport", Kind::PushButton, 13, "PagePanel1", {304, 197, 87, 27}, 0, std::nullopt,
              TEXT(S, kReport)};
  report.cancel = report.bold = true;
  t.push_back(report);
  t.push_back(Prompt("StaticText28", 2, TEXT(S, kStartGammaPrompt)));
  t.push_back(Title("StaticText3", 1, TEXT(S, kSensorDarkCalibration), true));
  t.push_back({"cmdNextForCalibration", Kind::PushButton, 1, "PagePanel1", {754, 580, 180, 22}, 13, std::nullopt,
               TEXT(S, kCalibrate)});
  t.push_back(Title("StaticText1", 4, TEXT(S, kScreenUniformity)));
  t.push_back({"StaticText30", Kind::Label, 12, "PagePanel1", {198, 287, 325, 32}, 16, kGrey, TEXT(S, kOSDSettings),
               true, kRight});
  t.push_back(Title("PatchReadPromptText", 0, TEXT(S, kSelectTests), true));
  t.push_back(Prompt("StaticText4", 1, TEXT(S, kDarkCalibrationPrompt)));
  t.push_back(Title("StaticText32", 2, TEXT(S, kGamut), true));
  t.push_back(Title("StaticText34", 6, TEXT(S, kToneResponse)));
  t.push_back(Title("StaticText35", 7, TEXT(S, kToneResponse)));
  t.push_back(Title("StaticText36", 8, TEXT(S, kToneResponse)));
  t.push_back(Prompt("StaticText37", 9, TEXT(S, kStartWhiteLuminanceAndContrastTest)));
  t.push_back(Title("StaticText39", 11, TEXT(S, kWhitePointAtDifferentOSDSettings)));
  t.push_back(Title("StaticText40", 12, TEXT(S, kWhitePointAtDifferentOSDSettings)));
  t.push_back(Card("GamutRect", 165));
  t.push_back(CardText("GamutTextExpl", "GamutRect", 165, TEXT(S, kGamutExpl)));
  t.push_back(CardName("GamutText", "GamutRect", 165, TEXT(S, kGamut)));
  t.push_back(CardBox("chkGamut", "GamutRect", 165));
  t.push_back(Card("ToneResponseRect", 235));
  t.push_back(CardText("ToneResponseTextExpl", "ToneResponseRect", 235, TEXT(S, kToneResponseExpl)));
  t.push_back(CardName("ToneResponseText", "ToneResponseRect", 235, TEXT(S, kToneResponse)));
  t.push_back(CardBox("chkToneResponse", "ToneResponseRect", 235));
  t.push_back(Card("WhiteLumAndContrastRect", 305));
  t.push_back(CardText("WhiteLumAndContrastTextExpl", "WhiteLumAndContrastRect", 305, TEXT(S, kBrightnessTest)));
  t.push_back(CardName("WhiteLumAndContrastText", "WhiteLumAndContrastRect", 305,
                       TEXT(S, kWhiteLuminanceAndContrast)));
  t.push_back(CardBox("chkWhiteLuminanceAndContrast", "WhiteLumAndContrastRect", 305));
  t.push_back(Card("WhitePointOSDRect", 375));
  t.push_back(CardText("WhitePointAtOSDSettingsTextExpl", "WhitePointOSDRect", 375,
                       TEXT(S, kWhitePointOnDifferentOSDTest)));
  t.push_back(CardBox("chkWhitePointOSDsettings", "WhitePointOSDRect", 375));
  t.push_back(CardName("WhitePointAtOSDSettingsText", "WhitePointOSDRect", 375,
                       TEXT(S, kWhitePointAtDifferentOSDSettings)));
  t.push_back({"Quit", Kind::PushButton, 0, "PagePanel1", {822, 592, 115, 22}, 0, std::nullopt, TEXT(S, kQuit)});
  t.push_back({"cmdBeginTests", Kind::PushButton, 0, "PagePanel1", {222, 592, 161, 22}, 0, std::nullopt,
               TEXT(S, kBeginTests)});
  t.push_back(Button("cmdNext_Page2", 2, TEXT(S, kStartTest)));
  t.push_back(Button("cmdMeasureWhite", 4, TEXT(S, kStartTest)));
  t.push_back(Button("cmdNoGammaSetting", 6, TEXT(S, kNo)));
  t.push_back(Button("cmdYesGammaSetting", 6, TEXT(S, kYes), 708));
  t.push_back(Button("cmdMeasureGamma", 7, TEXT(S, kMeasure)));
  t.push_back(Button("cmdNextForLuminance", 8, TEXT(S, kNext)));
  t.push_back(Button("cmdNewMeasurentGamma", 8, TEXT(S, kNewMeasurement), 672, 150));
  t.push_back(Button("cmdStartContrast", 9, TEXT(S, kStartTest)));
  t.push_back(Button("cmdOSDpresent", 11, TEXT(S, kYes), 708));
  t.push_back(Button("cmdMeasureBlack11", 11, TEXT(S, kNo)));
  t.push_back(Button("cmdNextGotoOSDMeasurement", 12, TEXT(S, kNext)));
  t.push_back({"cmdAddOSDSetting", Kind::PushButton, 12, "PagePanel1", {602, 220, 144, 25}, 0, std::nullopt,
               TEXT(S, kAdd)});
  // Spans the height of the card column: 165 + 420 = 585, which is also where the lowest card ends
  // (515 + 70).
  t.push_back({"Rectangle1", Kind::Rectangle, 0, "PagePanel1", {719, 165, 252, 420}, 0, kBoxFill});
  t.push_back(InBox("cmbDisplay", Kind::HelpPopupMenu, {754, 221, 180, 20}));
  t.push_back(InBox("ShowPrevious", Kind::PushButton, {754, 368, 183, 22}, TEXT(S, kViewReport)));
  t.push_back(InBox("ViewReportButton", Kind::PushButton, {754, 502, 183, 22}, TEXT(S, kViewReport), true));
  t.push_back(InBox("PrintReportButton", Kind::PushButton, {754, 542, 183, 22}, TEXT(S, kPrintReport), true));
  t.push_back({"StaticText2", Kind::Label, 0, "Rectangle1", {754, 180, 217, 41}, 16, kLight,
               TEXT(S, kSelectDisplayPrompt), true});
  // For a pop-up the text is a list with one row per line, not a caption; CreateControls splits
  // it. cmbDisplay has no text because its rows come from the display list at the opening.
  t.push_back(InBox("BacklightPopup", Kind::HelpPopupMenu, {754, 298, 180, 20}, +[] { return wndMain::IDS_BacklightListX(); }));
  t.push_back({"Label1", Kind::Label, 0, "Rectangle1", {754, 258, 217, 24}, 16, kLight,
               +[] { return wndMain::IDS_Backlight(); }});
  t.push_back(Card("CalibrationAccuracyRect", 515));
  t.push_back(CardText("CalibrationAccuracyTextExpl", "CalibrationAccuracyRect", 515,
                       TEXT(S, kCalibrationAccuracyExpl)));
  t.push_back(CardName("CalibrationAccuracyText", "CalibrationAccuracyRect", 515, TEXT(S, kCalibrationAccuracy)));
  t.push_back(CardBox("chkCalibrationAccuracy", "CalibrationAccuracyRect", 515));
  t.push_back(Card("UniformityRect", 445));
  t.push_back(CardName("UniformityText", "UniformityRect", 445, TEXT(S, kScreenUniformity)));
  t.push_back(CardBox("chkScreenUniformity", "UniformityRect", 445));
  t.push_back(CardText("UniformityTextExpl", "UniformityRect", 445, TEXT(S, kUniformityExpl)));
  t.push_back({"PageTitle", Kind::Label, wndMain::kAllPages, "", {174, 81, 784, 32}, 20, kWhite,
               TEXT(C, kAdvancedAnalysis)});
  Entry help{"HelpButton", Kind::PushButton, wndMain::kAllPages, "PageTitle", {837, 81, 100, 22}, 0, std::nullopt,
            TEXT(S, IDS_Help)};
  help.hidden = true;
  t.push_back(help);
  t.push_back({"StatusBar1", Kind::StautsBarCanvas, wndMain::kAllPages, "", {10, 184, 160, 438}});
  t.push_back({"txtInteractiveHelp", Kind::Label, wndMain::kAllPages, "", {990, 0, 280, 56}, 20, kWhite,
               TEXT(C, IDS_InteractiveHelp), false, kCentre});
  Entry learn{"btn_ClickToLearn", Kind::Label, wndMain::kAllPages, "", {990, 637, 280, 40}, 16, kWhite,
             TEXT(C, IDS_ClickToLearn), true, kCentre};
  learn.underline = true;
  t.push_back(learn);
  t.push_back({"HelpViewer", Kind::HTMLViewer, wndMain::kAllPages, "", {1000, 68, 280, 542}});
  return t;
}

#undef TEXT

// Yields at least one element: an empty text gives one empty line, and a text ending in a line
// break gives an empty last line. "a\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The number a text begins with, truncated toward zero; 0 when it begins
// with none, clamped to the range of int.
int64_t LeadingWholeNumber(const std::string& text) {
  // Non-finite values are sorted out first, because clamping would let a NaN through and
  // converting it to an integer is undefined. An infinity therefore gives 0 and not a limit of
  // int. The clamp before the cast lets callers narrow the result to int without overflow: "2.9"
  // gives 2, and 1e12 gives the largest int.
  const double value = std::trunc(fw::Val(text));
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                         double(std::numeric_limits<int>::max())));
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid.
const std::vector<wndMain::ControlRow>& wndMain::ControlTable() {
  static const std::vector<ControlRow> table = MakeTable();
  return table;
}

namespace {
// Looks the window up by its type among those open and does nothing when there is none, so it can
// be called for a dialog the run never showed.
template <class T>
void CloseIfOpen() {
  if (auto open = fw::detail::FindOpenWindow(typeid(T))) open->Close();
}
}  // namespace

// The names are keys, not labels: cmdBeginTests_Action picks out "wndProgress" and NextTest leaves
// out "wndPatch" by comparing them. Renaming an entry here without changing those comparisons
// alters which windows are closed.
wndMain::DialogClosers wndMain::DefaultRunDialogs() {
  return {{"wndPlaceSensor", CloseIfOpen<wndPlaceSensor>},
          {"wndCalibrationProgress", CloseIfOpen<wndCalibrationProgress>},
          {"wndNext", CloseIfOpen<wndNext>},
          {"wndTarget", CloseIfOpen<wndTarget>},
          {"wndPatch", CloseIfOpen<wndPatch>},
          {"wndPlaceSensorToMeasureUniformity", CloseIfOpen<wndPlaceSensorToMeasureUniformity>},
          {"wndOSDSettings", CloseIfOpen<wndOSDSettings>},
          {"wndProgress", CloseIfOpen<wndProgress>}};
}

// Handed out as a mutable reference, so the set can be replaced as a whole or entry by entry. An
// entry may be empty; the loops over it test a closer before calling it.
wndMain::DialogClosers& wndMain::RunDialogs() {
  static DialogClosers dialogs = DefaultRunDialogs();
  return dialogs;
}

std::string wndMain::IDS_Backlight() { return pxr::wndMain::IDS_Backlight(); }
std::string wndMain::IDS_BacklightListX() { return pxr::wndMain::IDS_BacklightListX(); }
std::string wndMain::IDS_Backlight_High_Brightness_Mode() { return pxr::wndMain::IDS_Backlight_High_Brightness_Mode(); }

// The controls have to exist before the hooks are set, since the hooks reach them through this
// window. They capture `this`, which is why the destructor takes them away again.
wndMain::wndMain(std::function<void()> quit, std::function<void()> activate)
    : quit_(std::move(quit)), activate_(std::move(activate)) {
  Layout();
  CreateControls();
  // A cancelled run comes back here (the run windows cannot see this window).
  TestRun::MainWindowHooks& hooks = TestRun::MainWindow();
  // Turns the page and nothing more; DoStartingPage also shows the window, sets the focus and
  // refreshes the report buttons.
  hooks.startingPage = [this] { PagePanel1().SetValue(0); };
  hooks.clearGamma = [this] { txtGamma().SetText(""); };
  hooks.clearOSDSettings = [this] { lstOSDSettings().RemoveAllRows(); };
  // A test stopped by the program's quit does not bring the window back.
  hooks.show = [this] {
    const fw::Application* application = fw::Application::Current();
    if (!application || !(application->Quitting() || application->HasQuit())) Show();
  };
  hooks.hide = [this] { Hide(); };
  hooks.nextTest = [this](int finished) { NextTest(finished); };
  CalibrationAccuracyThread::RegisterWithChooser();
  hooks.page = [this](int page) { PagePanel1().SetValue(page); };
  hooks.gammaText = [this] { return txtGamma().Text(); };
  // Drops this window's hold on the tone response thread. The next press of cmdMeasureGamma then
  // creates a new thread object instead of going on with the old one.
  hooks.releaseToneSeries = [this] { mLuminanceThread.reset(); };
  hooks.focusNewMeasurement = [this] { cmdNewMeasurentGamma().SetFocus(); };
  // Tells which step is waiting for its start button, as the step number NextTest uses, or 0. The
  // page numbers must agree with the table in NextTest: page 9 gives step 4, for example. A hidden
  // window gives 0 whatever its page, and so do pages such as 7, 8 and 12, which lie inside a
  // step. Step 6 has no page here and is not reported.
  hooks.waitingTest = [this] {
    if (!Visible()) return 0;
    switch (PagePanel1().Value()) {
      case 2: return 1;
      case 4: return 2;
      case 6: return 3;
      case 9: return 4;
      case 11: return 5;
      default: return 0;
    }
  };
  // Returns a copy in list order with duplicates kept, so later changes to the list do not affect
  // the caller.
  hooks.osdSettings = [this] {
    std::vector<std::string> rows;
    for (int i = 0; i < lstOSDSettings().RowCount(); ++i) rows.push_back(lstOSDSettings().Cell(i, 0));
    return rows;
  };
  // The report window, closed after a run, brings this window back to its start.
  wndReport::Application().startingPage = [this] { DoStartingPage(); };
}

// The hooks are shared and outlive this window; left in place, they would call into a destroyed
// object. The whole set is replaced by an empty one, so a caller has to be ready for empty hooks.
wndMain::~wndMain() {
  TestRun::MainWindow() = {};
  wndReport::Application().startingPage = nullptr;
}

void wndMain::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(C::kPXR_Title());
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(true, true, false, false);
  SetResizable(false);
  // This is the full width, including the help column; Event_Opening narrows the window after
  // hiding the help viewer.
  SetBounds({0, 0, kContentWidth, kContentHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(kWindowBack);
}

// Works in three stages: the controls from the table, then the tab order, then the handlers. The
// handlers come last so that setting list rows and values during the build does not run them on a
// half-built window.
void wndMain::CreateControls() {
  fw::FormStep(this, __func__);
  for (const ControlRow& s : ControlTable()) {
    const fw::Rect& f = s.frame;
    fw::Control* c = nullptr;
    // Each case makes the control and sets what is special to its kind, then leaves it in `c` for
    // the properties common to all kinds below.
    switch (s.kind) {
      case Kind::PagePanel: {
        auto& panel = Add<fw::PagePanel>(s.name, f.left, f.top, f.width, f.height);
        panel.SetPageCount(kPageCount);
        c = &panel;
        break;
      }
      case Kind::Label: {
        auto& label = Add<fw::Label>(s.name, f.left, f.top, f.width, f.height);
        if (s.text) label.SetText(s.text());
        label.SetMultiline(s.wraps);
        label.SetAlignment(s.alignment);
        label.SetSelectable(false);
        label.SetTransparent(true);
        c = &label;
        break;
      }
      case Kind::PushButton: {
        auto& button = Add<fw::PushButton>(s.name, f.left, f.top, f.width, f.height);
        if (s.text) button.SetCaption(s.text());
        button.SetCancel(s.cancel);
        c = &button;
        break;
      }
      case Kind::CheckBox:
        c = &Add<fw::CheckBox>(s.name, f.left, f.top, f.width, f.height);
        break;
      case Kind::ListBox: {
        auto& list = Add<fw::ListBox>(s.name, f.left, f.top, f.width, f.height);
        list.SetColumnCount(1);
        list.SetHasHeader(false);
        list.SetRequiresSelection(false);
        c = &list;
        break;
      }
      case Kind::HTMLViewer:
        c = &Add<fw::HTMLViewer>(s.name, f.left, f.top, f.width, f.height);
        break;
      case Kind::Rectangle:
      case Kind::HelpRectangle: {
        // Both branches yield a reference to fw::Rectangle, which works because HelpRectangle
        // derives from it. The same relation decides the order of the tests in Restyle.
        auto& rect = s.kind == Kind::Rectangle ? Add<fw::Rectangle>(s.name, f.left, f.top, f.width, f.height)
                                               : Add<analysis::HelpRectangle>(s.name, f.left, f.top, f.width, f.height);
        // For rectangles the text colour field holds the fill colour. The common part below
        // therefore applies it as a text colour to labels only.
        if (s.textColor) rect.SetFillColor(*s.textColor);
        rect.SetBorderColor(kWindowBack);
        rect.SetBorderThickness(1);
        c = &rect;
        break;
      }
      case Kind::HelpPopupMenu: {
        auto& popup = Add<analysis::HelpPopupMenu>(s.name, f.left, f.top, f.width, f.height);
        // A pop-up without text stays empty and gets no selection here. The selection of row 0
        // raises no handler of this window, as none is attached yet.
        if (s.text) {
          for (const std::string& row : Lines(s.text())) popup.AddRow(row);
          popup.SetListIndex(0);
        }
        c = &popup;
        break;
      }
      case Kind::CopyPasteTextField:
        c = &Add<CopyPasteTextField>(s.name, f.left, f.top, f.width, f.height);
        break;
      case Kind::StautsBarCanvas: {
        auto& bar = Add<StautsBarCanvas>(s.name, f.left, f.top, f.width, f.height);
        bar.SetPictureComplete(ProgressBarCompletedTask());
        bar.SetPictureCurrent(ProgressBarCurrentTask());
        bar.SetPictureIncomplete(ProgressBarIncompleteTask());
        bar.SetTransparent(true);
        bar.SetAllowFocus(false);
        c = &bar;
        break;
      }
    }
    // Design-time properties; the parent (created earlier) and the page.
    if (*s.parent) {
      // A control directly on the page panel is assigned to its page. One inside a card or box
      // just gets that parent and appears and disappears with it, so its own page number is not
      // used. Rows meant for all pages do not name the panel as parent, so that marker never
      // reaches Place.
      fw::Control* parent = FindControl(s.parent);
      if (auto* panel = dynamic_cast<fw::PagePanel*>(parent))
        panel->Place(*c, s.page);
      else
        c->SetParent(parent);
    }
    // A size of 0 in the table means the control keeps its default.
    if (s.fontSize > 0) c->SetFontSize(s.fontSize);
    if (s.kind == Kind::Label && s.textColor) c->SetTextColor(s.textColor);
    if (s.bold) c->SetBold(true);
    if (s.underline) c->SetUnderline(true);
    if (s.hidden) c->SetVisible(false);
  }
  // Tab walks the first page as it reads: the cards from the top, the
  // display box, then the buttons below (the table's order has the colour
  // accuracy card before the uniformity card above it).
  static constexpr const char* kFirstPageTabOrder[] = {
      "chkGamut",         "chkToneResponse",     "chkWhiteLuminanceAndContrast", "chkWhitePointOSDsettings",
      "chkScreenUniformity", "chkCalibrationAccuracy", "cmbDisplay",          "BacklightPopup",
      "ShowPrevious",     "ViewReportButton",    "PrintReportButton",           "cmdBeginTests",
      "Quit"};
  int tabIndex = 0;
  // The index advances only for a name that is found, so a name missing from the table leaves no
  // gap in the order.
  for (const char* name : kFirstPageTabOrder)
    if (fw::Control* c = FindControl(name)) c->SetTabIndex(tabIndex++);

  // Handlers.
  cmbDisplay().onChange = [this] { cmbDisplay_Change(); };
  ShowPrevious().onAction = [this] { ShowPrevious_Action(); };
  BacklightPopup().onChange = [this] { BacklightPopup_Change(); };
  BacklightPopup().onOpening = [this] { BacklightPopup_Open(); };
  Quit().onAction = [this] { Quit_Action(); };
  cmdBeginTests().onAction = [this] { cmdBeginTests_Action(); };
  cmdNextForCalibration().onAction = [this] { cmdNextForCalibration_Action(); };
  cmdShowReport().onAction = [this] { cmdShowReport_Action(); };
  cmdOSDpresent().onAction = [this] { cmdOSDpresent_Action(); };
  cmdNext_Page2().onAction = [this] { cmdNext_Page2_Action(); };
  cmdMeasureWhite().onAction = [this] { cmdMeasureWhite_Action(); };
  cmdNoGammaSetting().onAction = [this] { cmdNoGammaSetting_Action(); };
  cmdYesGammaSetting().onAction = [this] { cmdYesGammaSetting_Action(); };
  cmdMeasureGamma().onAction = [this] { cmdMeasureGamma_Action(); };
  cmdNewMeasurentGamma().onAction = [this] { cmdNewMeasurentGamma_Action(); };
  cmdNextForLuminance().onAction = [this] { cmdNextForLuminance_Action(); };
  cmdStartContrast().onAction = [this] { cmdStartContrast_Action(); };
  cmdMeasureBlack11().onAction = [this] { cmdMeasureBlack11_Action(); };
  cmdAddOSDSetting().onAction = [this] { cmdAddOSDSetting_Action(); };
  cmdNextGotoOSDMeasurement().onAction = [this] { cmdNextGotoOSDMeasurement_Action(); };
  ViewReportButton().onAction = [this] { ViewReportButton_Action(); };
  PrintReportButton().onAction = [this] { PrintReportButton_Action(); };
  GamutRect().onMouseDown = [this](int x, int y) { return GamutRect_MouseDown(x, y); };
  ToneResponseRect().onMouseDown = [this](int x, int y) { return ToneResponseRect_MouseDown(x, y); };
  WhiteLumAndContrastRect().onMouseDown = [this](int x, int y) { return WhiteLumAndContrastRect_MouseDown(x, y); };
  WhitePointOSDRect().onMouseDown = [this](int x, int y) { return WhitePointOSDRect_MouseDown(x, y); };
  UniformityRect().onMouseDown = [this](int x, int y) { return UniformityRect_MouseDown(x, y); };
  CalibrationAccuracyRect().onMouseDown = [this](int x, int y) { return CalibrationAccuracyRect_MouseDown(x, y); };
  btn_ClickToLearn().onMouseEnter = [this] { btn_ClickToLearn_MouseEnter(); };
  btn_ClickToLearn().onMouseExit = [this] { btn_ClickToLearn_MouseExit(); };
  btn_ClickToLearn().onMouseDown = [this](int, int) { return btn_ClickToLearn_MouseDown(); };
}

// --- opening and closing ------------------------------------------------------------------

wndMain::StartupLine wndMain::ParseStartupLine(const std::string& text) {
  // Reads "left,top,name,mode", where trailing fields may be missing. "100,50,Desk, left,2" gives
  // left 100, top 50, the name "Desk, left" and mode 2, because the name runs to the last comma.
  // "100,50" gives the position alone. What is absent stays unset in the result, so the caller can
  // tell it from a value.
  StartupLine line;
  const std::string trimmed = fw::Trim(text);
  const size_t first = trimmed.find(',');
  if (first == std::string::npos) {
    line.setsRow = true;  // no fields: only the row of the current mode
    return line;
  }
  const size_t second = trimmed.find(',', first + 1);
  // A field that holds no number counts as 0, not as absent, so ",50" still moves the window to
  // the left edge.
  line.left = static_cast<int>(LeadingWholeNumber(trimmed.substr(0, first)));
  line.top = static_cast<int>(LeadingWholeNumber(
      trimmed.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)));
  if (second == std::string::npos) return line;
  // The name between the second and the last comma: a comma of its own stays in it.
  const size_t last = trimmed.rfind(',');
  // Here the second comma is also the last, so everything after it is the name, even if it looks
  // like a number. setsRow stays false and the backlight row is left as it is.
  if (last == second) {
    line.displayName = trimmed.substr(second + 1);  // three fields: no mode
    return line;
  }
  line.displayName = trimmed.substr(second + 1, last - second - 1);
  const int64_t mode = LeadingWholeNumber(trimmed.substr(last + 1));
  // Modes outside 0 to 4 become 0, so 7 and -1 both give 0. Codes 5 and 6, which cmbDisplay_Change
  // accepts from a display's own record, are not accepted from this text.
  line.sensorMode = mode < 0 || mode > 4 ? 0 : mode;
  line.setsRow = true;
  return line;
}

// Applies just the fields that were present; with no text at all nothing changes. The mode is
// stored before the row is set, because the row is computed from the stored mode. `displayName` is
// changed only when the text carries a name.
void wndMain::TakeStartupFile(std::string& displayName) {
  const std::optional<std::string> text = AnalysisStartup::TakeText(globals::GetApplicationNameForPXRPrefsFolder());
  if (!text) return;
  const StartupLine line = ParseStartupLine(*text);
  if (line.left) SetLeft(*line.left);
  if (line.top) SetTop(*line.top);
  if (line.displayName) displayName = *line.displayName;
  if (line.sensorMode) globals::gSensorMode = *line.sensorMode;
  if (line.setsRow)
    BacklightPopup().SetListIndex(static_cast<int>(globals::IndexFirmwareToBacklightPopup(globals::gSensorMode)));
}

// Rows are added in the tracker's order, and cmbDisplay_Change later uses the row number as an
// index into the tracker. Sorting or skipping displays here would therefore select the wrong one
// there. Without a match the first display is taken; if several match, the last one wins, as the
// loop runs on.
void wndMain::FillDisplayList(const std::string& displayName) {
  int select = 0;
  if (globals::gGammaTracker.IsNil()) return;
  globals::gGamma = globals::gGammaTracker.GetFirstGammaObject();
  int row = 0;
  for (plugins::Lumtra d = globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
       d = globals::gGammaTracker.GetNextGammaObject(d), ++row) {
    // The row shows the user's name for the display, while the match below compares the other,
    // internal field. The two may differ, so the visible text is no substitute in the comparison.
    cmbDisplay().AddRow(DisplayInfo::GetValue(d, "DisplayNameUser"));
    // Only compared: the name from the file is never used as a path.
    if (fw::EqualsIgnoringCase(DisplayInfo::GetValue(d, "DisplayName"), displayName)) {
      select = row;
      globals::gGamma = d;
    }
  }
  if (cmbDisplay().RowCount() == 0) return;
  // The change handler has to run once in either case, as it sets the sensor mode and the report
  // buttons. If the pop-up already stands on the row, setting the same index is no change, so the
  // handler is called directly.
  if (cmbDisplay().ListIndex() == select)
    cmbDisplay_Change();
  else
    cmbDisplay().SetListIndex(select);
}

// Meant to run once per window: every call moves the rectangles 3 further to the right, from 170
// to 173 and then to 176. Cards are tested before plain rectangles because a card is also an
// fw::Rectangle and would otherwise get the background colour.
void wndMain::Restyle() {
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* c = ControlAt(i);
    if (dynamic_cast<fw::Label*>(c)) {
      c->SetTextColor(kCustomText);
    } else if (auto* card = dynamic_cast<analysis::HelpRectangle*>(c)) {
      card->SetFillColor(kCustomRect);
      card->SetLeft(card->Left() + 3);
    } else if (auto* rect = dynamic_cast<fw::Rectangle*>(c)) {
      rect->SetFillColor(kCustomBack);
      rect->SetLeft(rect->Left() + 3);
    }
  }
  SetBackgroundColor(kCustomBack);
}

// The steps that may throw are fenced off one by one, so a failure in the title or in the hand-off
// text leaves the rest of the opening to run. The hand-off text is taken before the display list
// is filled, because the list needs the name from it.
void wndMain::Event_Opening() {
  try {
    if (fw::EqualsIgnoringCase(globals::kLanguage(), "RUS")) ShowPrevious().SetFontSize(11);
    std::string title = globals::GetApplicationNameForTitle() + " " + Utils::GetApplicationVersion();
    // The replacement is ten characters long for the seven found, so the search goes on just
    // behind the inserted text.
    for (size_t at = 0; (at = title.find("TavrelX", at)) != std::string::npos; at += 10)
      title.replace(at, 7, "Tavrel X2 ");
    SetTitle(title);
    UniformityTextExpl().SetText(S::kUniformityExpl4());
  } catch (const std::exception&) {
    // The title is cosmetic: the opening goes on.
  }
  // The hand-off file is outside input: its reading never ends the opening,
  // and the display list, the colours and the width below always follow.
  std::string displayName;
  try {
    TakeStartupFile(displayName);
  } catch (const std::exception&) {
  }
  FillDisplayList(displayName);
  Restyle();
  // The window's text fields are black on white; the field's own opening
  // gives the main application's grey.
  for (fw::TextField* field :
       {static_cast<fw::TextField*>(&txtGamma()), static_cast<fw::TextField*>(&txtOSDSetting())}) {
    field->SetBackgroundColor(kWhite);
    field->SetTextColor(kCustomText);
  }
  txtInteractiveHelp().SetVisible(false);
  fw::Label& learn = btn_ClickToLearn();
  learn.SetTextColor(kCustomText);
  learn.SetAlignment(fw::TextAlignment::Right);
  // Lines the link's right edge up with that of the Quit button. With the table's values that edge
  // is 822 + 115 = 937, so a label 280 wide starts at 657. The width has to be final before this
  // line.
  learn.SetLeft(Quit().Left() + Quit().Width() - learn.Width());
  HelpViewer().SetVisible(false);
  HelpButton().SetVisible(false);
  SetWidth(kNarrowWidth);
  cmdBeginTests().SetFocus();
  UpdateProgressStatusBar();
  if (activate_) activate_();
}

// The run's dialogs are closed before the quit callback, so none is left open when the program is
// told to end.
void wndMain::Event_Closing() {
  for (auto& [name, close] : RunDialogs())
    if (close) close();
  if (quit_) quit_();
}

bool wndMain::Event_KeyDown(const std::string& key) { return globals::ProcessKeyDown(*this, key); }

// The report buttons are refreshed at the end because the run just finished may have written the
// first result file for this display.
void wndMain::DoStartingPage() {
  PagePanel1().SetValue(0);
  Show();
  cmdBeginTests().SetFocus();
  ToggleViewPrintReport();
}

// Enables the two buttons when a result file named after the selected display exists, for example
// "Desk.xml" for "Desk". With no display selected the name would be just ".xml", which counts as
// no result. A failure to reach the folder counts the same. Call it again whenever the display or
// the stored results change.
void wndMain::ToggleViewPrintReport() {
  bool exists = false;
  try {
    const fw::FolderItem folder =
        globals::GetFolderItemForPXRReports("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
    const std::string name = cmbDisplay().Text() + ".xml";
    // A name the file system cannot take (a "/" in it) names no child.
    if (name.find('/') == std::string::npos && name != ".xml") exists = folder.Child(name).Exists();
  } catch (const std::exception&) {
    exists = false;  // no results folder: nothing to view
  }
  ViewReportButton().SetEnabled(exists);
  PrintReportButton().SetEnabled(exists);
}

// The report is shown before this window is hidden, so one of the two is on screen throughout and
// the file dialog has a visible parent. Cancelling the dialog and a failed load both fall through
// to the end, where the windows swap back.
void wndMain::ShowPrevious_Action() {
  std::shared_ptr<wndReport> report = wndReport::Instance();
  report->Show();
  Hide();
  fw::FileDialogRequest request;
  request.kind = fw::FileDialogRequest::Kind::Open;
  request.types = {fw::FileType{"XML", {"xml"}}};
  // The earlier result opens into the report, which is already showing.
  request.parent = report.get();
  // Where the report's save dialog offers to keep results.
  if (const std::optional<fw::FolderItem> folder = globals::ResultsDialogFolder()) request.initialFolder = *folder;
  const std::optional<fw::FolderItem> chosen = fw::Dialogs().ChooseFile(request);
  if (chosen) {
    SetCursor(fw::MouseCursor::Wait);
    // Keeps loading apart from showing: the catch block covers just the size check and the load,
    // so an error raised while the report is open is not reported as an unreadable file. The size
    // is compared before anything is parsed, and a file of exactly the limit is still let through.
    bool loaded = false;
    try {
      // Outside input: bounded before it is read; the parser refuses DTDs and entities.
      if (chosen->Length() > kMaxResultBytes) throw fw::IOException("The file is larger than 16 MB.");
      report->LoadFromXML(*chosen);
      loaded = true;
    } catch (const std::exception& e) {
      SetCursor(fw::MouseCursor::Standard);
      fw::MsgBox(std::string("The file could not be read.\n") + e.what());
    }
    if (loaded) {
      report->openprev = true;
      SetCursor(fw::MouseCursor::Standard);
      // Returns when the report is closed, and only then does this window come back.
      report->ShowModal();
    }
  }
  Show();
  report->Hide();
  SetCursor(fw::MouseCursor::Arrow);
}

void wndMain::UpdateProgressStatusBar() { StatusBar1().Clear(); }

void wndMain::Quit_Action() {
  if (quit_) quit_();
}

// --- display and backlight ----------------------------------------------------------------

void wndMain::cmbDisplay_Change() {
  // Row -1 means no selection and leaves the mode and the display as they were.
  const int row = cmbDisplay().ListIndex();
  if (row < 0 || globals::gGammaTracker.IsNil()) return;
  globals::gGamma = globals::gGammaTracker.GetGammaObject(row);
  if (globals::gGamma.IsNil()) return;
  // "-1" stands in when the record has no backlight entry. Text without a leading number gives 0
  // instead, which passes as a valid code below.
  const int64_t code = LeadingWholeNumber(DisplayInfo::GetValue(globals::gGamma, "Backlight", "-1"));
  if (code == 5 || code == 6) {
    // OLED and Mini-LED have no row: the code is kept, no row is shown.
    globals::gSensorMode = code;
    // Clearing the row does not disturb the code just stored, because BacklightPopup_Change
    // ignores negative rows.
    BacklightPopup().SetListIndex(-1);
  } else {
    // A code the colorimeter would refuse ("-1", not set) reads as the first
    // row's, so that the pop-up and the readings agree.
    globals::gSensorMode = code >= 0 && code <= 4 ? code : globals::IndexBacklightPopupToFirmware(0);
    BacklightPopup().SetListIndex(static_cast<int>(globals::IndexFirmwareToBacklightPopup(globals::gSensorMode)));
  }
  // The name goes to globals for the run; the refresh after it reads the pop-up's text itself.
  globals::Displayname = cmbDisplay().Text();
  ToggleViewPrintReport();
}

// The row goes behind those from IDS_BacklightListX, so their indexes, on which the mapping
// between rows and firmware codes depends, do not shift.
void wndMain::BacklightPopup_Open() { BacklightPopup().AddRow(IDS_Backlight_High_Brightness_Mode()); }

// Row numbers and firmware codes are two different numberings, so the row is converted before it
// is stored. A negative row keeps the current mode, which is how codes 5 and 6 survive without a
// row of their own.
void wndMain::BacklightPopup_Change() {
  const int row = BacklightPopup().ListIndex();
  if (row >= 0) globals::gSensorMode = globals::IndexBacklightPopupToFirmware(row);
}

// --- test cards and help ------------------------------------------------------------------

bool wndMain::Card_MouseDown(fw::CheckBox& box) {
  // A click on the card's surface acts like a click on its check box, so the whole card serves as
  // the target.
  box.SetValue(!box.Value());
  return false;
}

bool wndMain::GamutRect_MouseDown(int, int) { return Card_MouseDown(chkGamut()); }
bool wndMain::ToneResponseRect_MouseDown(int, int) { return Card_MouseDown(chkToneResponse()); }
bool wndMain::WhiteLumAndContrastRect_MouseDown(int, int) { return Card_MouseDown(chkWhiteLuminanceAndContrast()); }
bool wndMain::WhitePointOSDRect_MouseDown(int, int) { return Card_MouseDown(chkWhitePointOSDsettings()); }
bool wndMain::UniformityRect_MouseDown(int, int) { return Card_MouseDown(chkScreenUniformity()); }
bool wndMain::CalibrationAccuracyRect_MouseDown(int, int) { return Card_MouseDown(chkCalibrationAccuracy()); }

void wndMain::btn_ClickToLearn_MouseEnter() {
  analysis::InteractiveHelp::DisplayControlHelp(this, btn_ClickToLearn());
  SetCursor(fw::MouseCursor::FingerPointer);
  btn_ClickToLearn().SetTextColor(kLinkHover);
}

void wndMain::btn_ClickToLearn_MouseExit() {
  SetCursor(fw::MouseCursor::Arrow);
  // Has to be the colour Event_Opening gives the link; with another one the link would look
  // different after the first hover.
  btn_ClickToLearn().SetTextColor(kCustomText);
}

std::string wndMain::HelpAddress() { return C::IDS_URL_HelpX2() + "-section-pxr"; }

bool wndMain::btn_ClickToLearn_MouseDown() {
  fw::Workspace().OpenURL(HelpAddress());  // whether a browser opened is not examined
  return false;
}

// --- the test run -------------------------------------------------------------------------

wndMain::RunHooks& wndMain::Run() {
  // Each hook stands in for a real step of the run: if it is set it is called, otherwise the
  // device or window is used directly. The set is shared by the whole program and stays as it is
  // until changed.
  static RunHooks hooks;
  return hooks;
}

// Asks for an open patch window rather than for the shared instance, so nothing happens when there
// is none to hide.
void wndMain::HidePatch() {
  if (Run().hidePatch)
    Run().hidePatch();
  else if (auto patch = wndPatch::IfOpen())
    patch->Hide();
}

// The order protects the previous result: the selection is checked first, then the device is
// opened, and only after both succeed is the old document replaced. The stop flag is cleared at
// the top, or a flag left by a cancelled run would carry over into this one.
void wndMain::cmdBeginTests_Action() {
  globals::stopThread = false;
  globals::Displayname = cmbDisplay().Text();
  const fw::CheckBox* boxes[] = {&chkGamut(), &chkScreenUniformity(), &chkToneResponse(),
                                 &chkWhiteLuminanceAndContrast(), &chkWhitePointOSDsettings(),
                                 &chkCalibrationAccuracy()};
  if (std::none_of(std::begin(boxes), std::end(boxes), [](const fw::CheckBox* b) { return b->Value(); })) {
    fw::MsgBox(S::kSelectAtLeastOneTest());
    return;
  }
  SetCursor(fw::MouseCursor::Wait);
  // The conditional binds more loosely than &&, so without a hook the result is true only if the
  // device object exists and opens. The hook, when set, decides alone.
  const bool open = Run().init ? Run().init() : globals::gmeasure && globals::gmeasure->Init();
  SetCursor(fw::MouseCursor::Standard);
  if (!open) return;  // the wrapper has said why; the previous document stays
  // Each run starts with a progress window of its own: one an earlier run
  // left (the contrast test's has no Cancel) goes.
  for (auto& [name, close] : RunDialogs())
    if (name == "wndProgress" && close) close();
  globals::gReportXML = ResultDocument::New(globals::Displayname);
  // gmeasure is not tested for null again: without an init hook this point is reached only if it
  // was set. If init is replaced by a hook, needsCalibration has to be replaced as well unless
  // gmeasure exists.
  if (Run().needsCalibration ? Run().needsCalibration() : globals::gmeasure->NeedsCalibration()) {
    // The run pauses here; cmdNextForCalibration_Action takes it up again with NextTest(0).
    PagePanel1().SetValue(1);
    return;
  }
  NextTest(0);
}

void wndMain::cmdNextForCalibration_Action() {
  // When calibration fails nothing else happens: page 1 stays up and the button can be pressed
  // again.
  const bool calibrated =
      Run().calibrate ? Run().calibrate() : globals::gmeasure && globals::gmeasure->Calibrate();
  if (calibrated) NextTest(0);
}

// Looks for the first ticked test after step `finished`; 0 starts a run. With gamut and contrast
// ticked, NextTest(0) shows page 2, NextTest(1) skips steps 2 and 3 and shows page 9, and
// NextTest(4) finds nothing more and goes on to the report. The check boxes are read at each call,
// not remembered from the start. A negative number skips the search and ends the run at once.
void wndMain::NextTest(int finished) {
  struct Step {
    fw::CheckBox& box;
    int page;
    fw::Control* focus;
  };
  // A row's position plus one is its step number, the same number the button handlers give to
  // StartTest and hooks.waitingTest returns. Moving a row means changing those too. The last row's
  // -1 and null are never used, because the last step takes the branch without a page.
  const Step steps[kSteps] = {{chkGamut(), 2, &cmdNext_Page2()},
                              {chkScreenUniformity(), 4, &cmdMeasureWhite()},
                              {chkToneResponse(), 6, &cmdYesGammaSetting()},
                              {chkWhiteLuminanceAndContrast(), 9, &cmdStartContrast()},
                              {chkWhitePointOSDsettings(), 11, &cmdOSDpresent()},
                              {chkCalibrationAccuracy(), -1, nullptr}};
  // A step outside 0 ... 6 ends the run; it never indexes past the order.
  for (int step = finished + 1; finished >= 0 && step <= kSteps; ++step) {
    const Step& s = steps[step - 1];
    if (!s.box.Value()) continue;
    if (step < kSteps) {
      // The page is turned before the window is shown, so it comes up on the right page. The patch
      // goes after that, and the focus is set last, to a control of the page just chosen.
      PagePanel1().SetValue(s.page);
      Show();
      HidePatch();
      s.focus->SetFocus();
    } else {
      // A display lost on a page between the prompts: told now, and the
      // chooser does not open for it.
      if (globals::gmeasure && globals::gmeasure->TellHeldLoss(step)) return;
      // The hook is tested twice because hiding this window comes in between: the target window
      // has to be up before that, and the chooser follows once the patch is gone.
      if (!Run().startColorAccuracy) wndTarget::Instance()->Show();
      Hide();
      HidePatch();
      if (Run().startColorAccuracy)
        Run().startColorAccuracy();
      else
        wndCalibrationAccuracy::Instance()->Show();
    }
    return;
  }
  // The end of the run: the dialogs closed (the patch window after the
  // report has come up), the document saved and shown, then the start page.
  for (auto& [name, close] : RunDialogs())
    if (name != "wndPatch" && close) close();
  // The report takes this window's place until it closes, whether the run
  // ended after its last test or after one that stopped (this window is
  // then still showing the first page).
  if (Run().showReport) {
    // The same ending with the report supplied by a hook. Since no report window closes here to
    // trigger the return, the start page is restored directly.
    Hide();
    if (Run().closePatch) Run().closePatch();
    Run().showReport(globals::gReportXML, cmbDisplay().Text());
    DoStartingPage();
    return;
  }
  std::shared_ptr<wndReport> report = wndReport::Instance();
  report->Show();
  Hide();
  if (Run().closePatch)
    Run().closePatch();
  else
    CloseIfOpen<wndPatch>();
  // The document is saved and loaded into the report before the modal call, which does not return
  // until the report is closed.
  report->SaveAndShowReport(globals::gReportXML, cmbDisplay().Text());
  report->ShowModal();
  // The page is not reset here; that is done by the startingPage callback which the constructor
  // gave to the report.
  Show();
  report->Hide();
}

// Prepares page 12 for a list of settings entered by hand. The list is emptied so that names from
// an earlier run are not measured again, and the flag is cleared in case cmdMeasureBlack11_Action
// set it before.
void wndMain::cmdOSDpresent_Action() {
  PagePanel1().SetValue(12);
  globals::MeasureOSDonce = false;
  lstOSDSettings().RemoveAllRows();
  txtOSDSetting().SetFocus();
}

void wndMain::cmdAddOSDSetting_Action() {
  // Any text that is not empty is accepted, including a name already in the list. The field is
  // cleared afterwards, ready for the next name.
  const std::string name = txtOSDSetting().Text();
  if (name.empty()) {
    fw::MsgBox(S::kEnterOSDSetting());
    return;
  }
  lstOSDSettings().AddRow(name);
  txtOSDSetting().SetText("");
}

// The measurement gets its setting names from the list through hooks.osdSettings, so the rows must
// be in place before this call.
void wndMain::cmdNextGotoOSDMeasurement_Action() { StartTest(5, globals::osd, globals::currentthread); }

void wndMain::cmdNext_Page2_Action() { StartTest(1, globals::gammut, globals::currentthread); }

void wndMain::cmdMeasureWhite_Action() {
  // The selector names the uniformity test while it runs (no shared window
  // acts on 2), so none left from an earlier test changes how it paints.
  StartTest(2, globals::uniformity, globals::currentthread);
}

// Measures tone response once, with no preset name. The name field is cleared first because the
// hooks hand its text out, and an old name would otherwise go with the new result. A new thread
// object replaces any earlier one, so nothing from a previous series is carried along.
void wndMain::cmdNoGammaSetting_Action() {
  globals::currentthread = 3;
  txtGamma().SetText("");
  globals::MeasureLuminanceOnlyOnce = true;
  mLuminanceThread = std::make_shared<LuminanceThread>();
  // The thread is registered as the running task of step 3 before it starts, so that it is already
  // known there when it begins to work.
  Task::SetRunning(3, mLuminanceThread);
  mLuminanceThread->Start();
}

// Starts nothing yet: it leads to page 7, where a preset name is entered and
// cmdMeasureGamma_Action begins the measurement.
void wndMain::cmdYesGammaSetting_Action() {
  PagePanel1().SetValue(7);
  globals::MeasureLuminanceOnlyOnce = false;
  txtGamma().SetFocus();
}

void wndMain::cmdMeasureGamma_Action() {
  globals::currentthread = 3;
  // The thread object is kept from one preset to the next and made new only after a reset, so a
  // series of measurements shares one object until it is reported.
  if (!mLuminanceThread) mLuminanceThread = std::make_shared<LuminanceThread>();
  // A set still ending (its last step not yet done) is not started again.
  if (mLuminanceThread->GetState() != fw::Thread::State::NotRunning) return;
  Task::SetRunning(3, mLuminanceThread);
  mLuminanceThread->Start();
}

// Returns to the entry page and leaves the thread object alone, so the next measurement joins the
// same series.
void wndMain::cmdNewMeasurentGamma_Action() {
  PagePanel1().SetValue(7);
  txtGamma().SetFocus();
}

// The report has to come before the reset, because the thread object holds the series. The
// registration for step 3 is then cleared too, and the run moves on from step 3.
void wndMain::cmdNextForLuminance_Action() {
  if (mLuminanceThread) mLuminanceThread->Report();
  mLuminanceThread.reset();
  Task::SetRunning(3, nullptr);
  NextTest(3);
}

void wndMain::cmdStartContrast_Action() { StartTest(4, globals::contrast, globals::currentthread); }

// The answer "No" still runs step 5, with one default row in place of names entered by hand. The
// flag is set and the list prepared before the start, since the measurement draws on both.
void wndMain::cmdMeasureBlack11_Action() {
  globals::currentthread = 5;
  globals::MeasureOSDonce = true;
  lstOSDSettings().RemoveAllRows();
  lstOSDSettings().AddRow(S::kOSDPreset1());
  StartTest(5, globals::osd, globals::currentthread);
}
