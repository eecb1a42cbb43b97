/*
 * Builds and runs a seven-page window that shows a display report as formatted text, prints it,
 * exports it as RTF, and loads or saves its XML. One static table drives construction: each row
 * becomes a control and is then bound to handlers by its name, so table names and handler names
 * have to agree. Tab titles, page numbers and section views share one index order. New data enters
 * through SetDocument, which also resets the ratings, and FillAll then rebuilds the sections.
 * Printing and export take their content from the ft view, not from the section on screen.
 */
#include "analysis_report/wndReport.h"

#include <cctype>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "analysis/globals.h"
#include "analysis_controls/ReportPictures.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "fw/dialogs.h"
#include "fw/files.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "richtext/richtext.h"

namespace S = pxr::PXR_Strings1;

namespace {

using K = wndReport::Kind;
// Page value for rows that sit directly on the window; CreateControl skips the page panel for
// them.
constexpr int W = wndReport::kWindow;
// Pages of PagePanel1.
enum Page { kGamut = 0, kTone = 1, kContrast = 2, kOSD = 3, kUniformity = 4, kAccuracy = 5, kRating = 6 };

// One colour per gamut, shared by the gamut's caption and its percentage label so that the two can
// be matched by eye.
constexpr fw::Color kSRGB = fw::ColorFromHex(0x00FF00), kAdobeRGB = fw::ColorFromHex(0xAA55FF),
                    kP3 = fw::ColorFromHex(0x2B94E6), kNTSC = fw::ColorFromHex(0xFF8040),
                    kRec2020 = fw::ColorFromHex(0xFF2F92), kAP1 = fw::ColorFromHex(0x0433FF),
                    kAP0 = fw::ColorFromHex(0x941751), kDavinci = fw::ColorFromHex(0x945200);
// Doubles as a marker: Event_Opening recolours the labels that still have this grey to kTextColor
// and leaves the gamut colours alone. A label that has to stay grey therefore needs a different
// value.
constexpr fw::Color kGrey = wndReport::kDesignerGrey;

constexpr fw::Color kViewBack = fw::ColorFromHex(0xA0ADCD);
constexpr fw::Color kViewBorder = fw::ColorFromHex(0xA0A0A0);

std::string Untitled() { return "Untitled"; }
std::string FiveBlanks() { return "     "; }

// Literal texts of the table, as getters.
template <const char* Text>
std::string Literal() {
  // The text is a template argument, so it has to be a named array with static storage; a string
  // literal cannot be passed directly. Each instance is a plain function that fits the same table
  // column as the translated captions.
  return Text;
}
constexpr char kNTSCName[] = "NTSC", kSRGBName[] = "sRGB", kAdobeName[] = "AdobeRGB", kP3Name[] = "P3",
               kRec2020Name[] = "Rec2020", kAP1Name[] = "ACES AP1", kAP0Name[] = "ACES AP0", kDavinciName[] = "DaVinci",
               k22[] = "2.2", k18[] = "1.8", kPctAdobe[] = "NN% of AdobeRGB", kPctSRGB[] = "NN% of sRGB",
               kPctP3[] = "NN% of P3", kPctNTSC[] = "NN% of NTSC", kPctRec2020[] = "NN% of Rec2020",
               kPctAP1[] = "NN% of ACES AP1", kPctAP0[] = "NN% of ACES AP0", kPctDavinci[] = "NN% of Davinci";

// The table stores these functions, not their results, so a caption is fetched when its control is
// created and not when the shared table is built.
std::string DisplayNameCaption() { return S::kDisplayName(); }
std::string ReferenceCaption() { return S::kReference(); }
std::string ReferenceGammaCaption() { return S::kReferenceGamma(); }
std::string CloseCaption() { return S::kClose(); }
std::string PrintCaption() { return S::kPrint(); }

// Row order matters. CreateControls cuts the table at the indexes in kBatchEnds, so adding or
// removing a row means adjusting them; rows past the last end are not created. PagePanel1 has to
// come before the rows that name a page, because these are placed on it as they are created. The
// frame holds left, top, width and height, while the four flags after it are edge locks. Columns
// left out at the end of a row keep their defaults. Several percentage labels have negative tops,
// which puts them above the window's visible area.
std::vector<wndReport::ControlRow> MakeTable() {
  using R = wndReport::ControlRow;
  // clang-format off
  std::vector<R> t = {
      // name, kind, page, frame, left, top, right, bottom, hidden, text, colour, right-aligned, bold, ticked
      {"tabs", K::TabPanel, W, {0, 0, 1230, 26}, true, true, true, false},
      {"lblShowDisplayName", K::Label, W, {-10, 629, 147, 29}, true, false, false, true, true, DisplayNameCaption, kGrey, true},
      {"lblDisplayName", K::Label, W, {146, 629, 403, 29}, true, false, false, true, true, Untitled, kGrey, false, true},
      {"ft", K::FormattedText, W, {650, 621, 58, 48}, true, true, false, false, true},
      {"PagePanel1", K::PagePanel, W, {1, 28, 1230, 580}, true, true, true, true},
      {"NTSCText", K::Label, kGamut, {308, 37, 35, 20}, true, true, false, false, false, Literal<kNTSCName>, kNTSC},
      {"NTSCchkbx", K::CheckBox, kGamut, {288, 37, 21, 17}, true, true, false, false, false, FiveBlanks},
      {"sRGBText", K::Label, kGamut, {108, 37, 34, 20}, true, true, false, false, false, Literal<kSRGBName>, kSRGB},
      {"sRGBchkbx", K::CheckBox, kGamut, {88, 37, 21, 17}, true, true, false, false, false, nullptr, {}, false, false, true},
      {"AdobeRGBText", K::Label, kGamut, {171, 37, 69, 20}, true, true, false, false, false, Literal<kAdobeName>, kAdobeRGB},
      {"AdobeRGBchkbx", K::CheckBox, kGamut, {151, 37, 21, 17}, true, true, false, false, false, nullptr, {}, false, false, true},
      {"StaticText1", K::Label, kGamut, {4, 37, 76, 20}, true, true, false, false, false, ReferenceCaption, kGrey, true},
      {"UniformityText", K::FormattedText, kUniformity, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar5", K::ScrollbarH, kUniformity, {425, 421, 203, 16}, true, true, false, false},
      {"FTScrollbar6", K::ScrollbarV, kUniformity, {533, 250, 16, 177}, true, true, false, false},
      {"gamma22text", K::Label, kTone, {303, 37, 37, 20}, true, true, false, false, false, Literal<k22>, kGrey},
      {"gamma22chkbx", K::CheckBox, kTone, {280, 37, 21, 17}, true, true, false, false, false, nullptr, {}, false, false, true},
      {"gamma18text", K::Label, kTone, {243, 37, 25, 20}, true, true, false, false, false, Literal<k18>, kGrey},
      {"gamma18chkbx", K::CheckBox, kTone, {219, 37, 21, 17}, true, true, false, false, false, nullptr, {}, false, false, true},
      {"StaticText2", K::Label, kTone, {22, 37, 191, 20}, true, true, false, false, false, ReferenceGammaCaption, kGrey, true},
      {"ContrastText", K::FormattedText, kContrast, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar7", K::ScrollbarH, kContrast, {322, 329, 203, 16}, true, true, false, false},
      {"FTScrollbar8", K::ScrollbarV, kContrast, {453, 158, 16, 137}, true, true, false, false},
      {"OSDText", K::FormattedText, kOSD, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar9", K::ScrollbarH, kOSD, {18, 329, 203, 16}, true, true, false, false},
      {"FTScrollbar10", K::ScrollbarV, kOSD, {55, 158, 16, 137}, true, true, false, false},
      {"GammutText", K::FormattedText, kGamut, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar3", K::ScrollbarV, kGamut, {436, 132, 16, 137}, true, true, false, false, true},
      {"FTScrollbar4", K::ScrollbarH, kGamut, {75, 416, 203, 16}, true, true, false, false, true},
      // --- batch 2
      {"ToneText", K::FormattedText, kTone, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar1", K::ScrollbarV, kTone, {589, 77, 16, 468}, true, true, false, false},
      {"FTScrollbar2", K::ScrollbarH, kTone, {61, 486, 575, 16}, true, true, false, false},
      {"zpUniformity", K::ZoomPanel, kUniformity, {1138, 37, 72, 24}, false, true, true, false},
      {"zpTone", K::ZoomPanel, kTone, {1138, 37, 72, 24}, false, true, true, false},
      {"zpContrast", K::ZoomPanel, kContrast, {1138, 37, 72, 24}, false, true, true, false},
      {"zpOSD", K::ZoomPanel, kOSD, {1138, 37, 72, 24}, false, true, true, false},
      {"zpCalibrationAccuracy", K::ZoomPanel, kAccuracy, {1138, 37, 72, 24}, false, true, true, false},
      {"CalibrationAccuracyText", K::FormattedText, kAccuracy, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar12", K::ScrollbarV, kAccuracy, {60, 176, 16, 137}, true, true, false, false},
      {"FTScrollbar11", K::ScrollbarH, kAccuracy, {104, 348, 203, 16}, true, true, false, false},
      {"MonitorRatingText", K::FormattedText, kRating, {22, 63, 1188, 531}, true, true, true, true},
      {"FTScrollbar13", K::ScrollbarV, kRating, {60, 176, 16, 137}, true, true, false, false},
      {"FTScrollbar14", K::ScrollbarH, kRating, {104, 349, 203, 16}, true, true, false, false},
      {"PercentAdobeRGBText", K::Label, kGamut, {838, 37, 124, 20}, true, true, false, false, false, Literal<kPctAdobe>, kAdobeRGB},
      {"PercentSRGBText", K::Label, kGamut, {738, 37, 90, 20}, true, true, false, false, false, Literal<kPctSRGB>, kSRGB},
      {"zpMonitorRating", K::ZoomPanel, kRating, {1138, 37, 72, 24}, false, true, true, false},
      {"zpGammut", K::ZoomPanel, kGamut, {1151, 37, 72, 24}, false, true, true, false},
      {"DCIP3chkbx", K::CheckBox, kGamut, {245, 37, 21, 17}, true, true, false, false, false, nullptr, {}, false, false, true},
      {"DCIP3Text", K::Label, kGamut, {265, 37, 19, 20}, true, true, false, false, false, Literal<kP3Name>, kP3},
      {"PercentDCIP3Text", K::Label, kGamut, {967, 37, 70, 20}, true, true, false, false, false, Literal<kPctP3>, kP3},
      {"PercentNTSCText", K::Label, kGamut, {1048, 37, 91, 20}, true, true, false, false, false, Literal<kPctNTSC>, kNTSC},
      {"Rec2020Text", K::Label, kGamut, {371, 37, 58, 20}, true, true, false, false, true, Literal<kRec2020Name>, kRec2020},
      {"Rec2020chkbx", K::CheckBox, kGamut, {350, 37, 21, 17}, true, true, false, false, true, FiveBlanks},
      {"ACESAP1Text", K::Label, kGamut, {453, 37, 70, 20}, true, true, false, false, true, Literal<kAP1Name>, kAP1},
      {"ACESAP1chkbx", K::CheckBox, kGamut, {433, 37, 21, 17}, true, true, false, false, true, FiveBlanks},
      {"ACESAP0Text", K::Label, kGamut, {539, 37, 70, 20}, true, true, false, false, true, Literal<kAP0Name>, kAP0},
      {"ACESAP0chkbx", K::CheckBox, kGamut, {519, 37, 21, 17}, true, true, false, false, true, FiveBlanks},
      {"DavinciText", K::Label, kGamut, {629, 37, 78, 20}, true, true, false, false, true, Literal<kDavinciName>, kDavinci},
      {"Davincichkbx", K::CheckBox, kGamut, {608, 37, 21, 17}, true, true, false, false, true, FiveBlanks},
      // --- batch 3
      {"Close", K::PushButton, W, {1109, 634, 100, 22}, false, false, true, true, false, CloseCaption},
      {"Print", K::PushButton, W, {999, 634, 100, 22}, false, false, true, true, false, PrintCaption},
      {"PercentRec2020Text", K::Label, W, {822, -130, 108, 20}, true, true, false, false, false, Literal<kPctRec2020>, kRec2020},
      {"PercentACESAP1Text", K::Label, W, {962, -130, 127, 20}, true, true, false, false, false, Literal<kPctAP1>, kAP1},
      {"PercentACESAP0Text", K::Label, W, {962, -105, 127, 20}, true, true, false, false, false, Literal<kPctAP0>, kAP0},
      {"PercentDavinciText", K::Label, W, {962, -82, 127, 20}, true, true, false, false, false, Literal<kPctDavinci>, kDavinci},
  };
  // clang-format on
  return t;
}

// Sets a view up for one of two uses. The printable one is an editable page view with margins of
// 0.8 on all four sides, and it ignores bottomMargin. The others are read-only normal views
// without margins, except for the bottom one, which the caller chooses.
void SetUpView(ftc::FormattedText& view, bool printable, double bottomMargin) {
  view.setDisplayMode(printable ? ftc::FormattedText::kPageView : ftc::FormattedText::kNormalView);
  view.setReadOnly(!printable);
  ftc::FTDocument& doc = view.getDoc();
  doc.setPageSize(8.5, 11);
  const double margin = printable ? 0.8 : 0;
  doc.setLeftMargin(margin);
  doc.setRightMargin(margin);
  doc.setTopMargin(margin);
  doc.setBottomMargin(printable ? margin : bottomMargin);
  view.setDefaultFont("Arial", 12);
  view.setBackgroundColor(kViewBack);
  view.setBorderColor(kViewBorder);
  view.SetTransparent(true);
}

}  // namespace

// Built on the first call and shared by all windows afterwards, so references to rows stay valid
// until the program ends.
const std::vector<wndReport::ControlRow>& wndReport::ControlTable() {
  static const std::vector<ControlRow> table = MakeTable();
  return table;
}

// The order has to match the Page constants and SectionViews, because GetPanelID returns a
// position in this list that is used as an index for both. Event_Opening joins the titles with
// commas, so a title must not contain one.
std::vector<std::string> wndReport::SectionTitles() {
  return {S::kGamut(),        S::kToneResponse(),     S::kWhiteLuminanceAndContrast(),
          S::kOSDSettings(),  S::kScreenUniformity(), S::kCalibrationAccuracy(),
          S::kMonitorRating()};
}

// One set of hooks for the whole program. Any of them may be left empty, so callers test a hook
// before they call it.
wndReport::ApplicationHooks& wndReport::Application() {
  static ApplicationHooks hooks;
  return hooks;
}

// The controls have to exist before anything reaches for them by name, so they are built here and
// not at opening. Texts, colours and sizes that depend on the running program follow in
// Event_Opening.
wndReport::wndReport() {
  Layout();
  CreateControls();
  ResetRatings();
  // File > Save Report... exports the report while this window is in front.
  AddMenuHandler("FileSaveReport", [this] {
    SaveReports();
    return true;
  });
}

std::shared_ptr<wndReport> wndReport::Instance() { return fw::ImplicitInstance<wndReport>(); }

// --- building ---------------------------------------------------------------------------------

void wndReport::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(S::kAppTitle());
  // The frames in the table are coordinates for this design size. Event_Opening later sets another
  // width and adds to this height.
  SetBounds({0, 0, kDesignWidth, kDesignHeight});
  SetMinimumSize(650, 500);
  SetMaximumSize(32000, 32000);
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(true, true, true, false);
  SetResizable(true);
  SetHasBackgroundColor(true);
  SetBackgroundColor(kDesignBack);
  SetMenuBarVisible(true);
}

void wndReport::CreateControls() {
  fw::FormStep(this, __func__);
  // The first batch has to run first: it creates PagePanel1, on which later batches place their
  // controls.
  _CreateControls0();
  _CreateControls1();
  _CreateControls2();
}

void wndReport::_CreateControls0() {
  fw::FormStep(this, __func__);
  CreateBatch(0, kBatchEnds[0]);
}

void wndReport::_CreateControls1() {
  fw::FormStep(this, __func__);
  CreateBatch(kBatchEnds[0], kBatchEnds[1]);
}

void wndReport::_CreateControls2() {
  fw::FormStep(this, __func__);
  CreateBatch(kBatchEnds[1], kBatchEnds[2]);
}

// Handles the rows from first up to but not including end, so one batch's end serves as the next
// one's start. A control is bound only after it is fully set up, which is why setting initial
// values in CreateControl triggers none of this window's handlers.
void wndReport::CreateBatch(int first, int end) {
  const std::vector<ControlRow>& table = ControlTable();
  for (int i = first; i < end; ++i) BindEvents(table[i], CreateControl(table[i]));
}

// Creates the control with the settings of its kind, then applies what the kinds have in common:
// page, locks and visibility. A new kind needs a case here that sets c, since c is dereferenced
// after the switch, and a matching cast in BindEvents if it has events.
fw::Control& wndReport::CreateControl(const ControlRow& s) {
  const fw::Rect& f = s.frame;
  fw::Control* c = nullptr;
  switch (s.kind) {
    case Kind::TabPanel: {
      auto& panel = Add<graffiti::GraffitiAquaTabPanelDeux>(s.name, f.left, f.top, f.width, f.height);
      panel.SetColor_BG(fw::ColorFromHex(0x292929));
      panel.SetColor_Border(fw::ColorFromHex(0x202020));
      panel.SetBorderRadius(5);
      panel.SetTabRadius(7);
      panel.SetColor_TabActive(fw::ColorFromHex(0x7BBBFB));
      panel.SetColor_TabActiveBorder(fw::ColorFromHex(0x131C7A));
      panel.SetColor_TabInactive(fw::ColorFromHex(0xE4E4E4));
      panel.SetColor_TabInactiveBorder(fw::ColorFromHex(0x737373));
      panel.SetColor_TextActive(kTextColor);
      panel.SetColor_TextInactive(kTextColor);
      panel.SetTransparent(true);
      panel.SetAllowFocus(false);
      c = &panel;
      break;
    }
    case Kind::Label: {
      auto& label = Add<fw::Label>(s.name, f.left, f.top, f.width, f.height);
      // A row without a text getter leaves the label's text untouched.
      if (s.text) label.SetText(s.text());
      label.SetTextFont(fw::Font{"System", 13});
      label.SetMultiline(false);
      label.SetSelectable(false);
      label.SetTransparent(true);
      label.SetAlignment(s.rightAligned ? fw::TextAlignment::Right : fw::TextAlignment::Left);
      label.SetBold(s.bold);
      label.SetTextColor(s.textColor);
      c = &label;
      break;
    }
    case Kind::PagePanel: {
      auto& panel = Add<fw::PagePanel>(s.name, f.left, f.top, f.width, f.height);
      panel.SetPageCount(kPageCount);
      panel.SetValue(0);
      panel.SetTransparent(false);
      c = &panel;
      break;
    }
    case Kind::FormattedText: {
      auto& view = Add<ftc::FormattedText>(s.name, f.left, f.top, f.width, f.height);
      const bool printable = std::string(s.name) == "ft";
      // The view named ft is the one that gets printed and exported, so it alone is set up as
      // printable. The gamut view gets a bottom margin of 1.0 and the remaining views get none.
      SetUpView(view, printable, std::string(s.name) == "GammutText" ? 1.0 : 0.0);
      // The Edit items reach the focused view through the window's handlers,
      // registered with the first view.
      if (!HasMenuHandler("EditCopy")) ftc::AddEditMenuHandlers(*this);
      c = &view;
      break;
    }
    case Kind::ScrollbarH:
    case Kind::ScrollbarV:
      c = &Add<ftc::FTScrollbar>(s.name, f.left, f.top, f.width, f.height, s.kind == Kind::ScrollbarH);
      break;
    case Kind::CheckBox: {
      auto& box = Add<fw::CheckBox>(s.name, f.left, f.top, f.width, f.height);
      if (s.text) box.SetCaption(s.text());
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // "gamma22chkbx" and "gamma18chkbx" get size 0, the gamut boxes get 13.
      const std::string name = s.name;
      // The gamma boxes keep the system font's default size.
      box.SetTextFont(fw::Font{"System", name.rfind("gamma", 0) == 0 ? 0.0 : 13.0});
      box.SetTransparent(false);
      box.SetValue(s.ticked);  // the build runs no handler
      c = &box;
      break;
    }
    case Kind::ZoomPanel: {
      // The panel has a fixed size of its own; the width and height in the table row are not used.
      auto& zoom = Add<ZoomPanel>(s.name, f.left, f.top, ZoomPanel::kWidth, ZoomPanel::kHeight);
      zoom.SetTransparent(true);
      zoom.SetAllowFocus(false);
      c = &zoom;
      break;
    }
    case Kind::PushButton: {
      auto& button = Add<fw::PushButton>(s.name, f.left, f.top, f.width, f.height);
      if (s.text) button.SetCaption(s.text());
      button.SetTextFont(fw::Font{"System", 0});
      button.SetDefault(false);
      button.SetCancel(false);
      c = &button;
      break;
    }
  }
  // The scroll bars go with their views, which take them when they open.
  if (s.page != kWindow && s.kind != Kind::ScrollbarH && s.kind != Kind::ScrollbarV) PagePanel1().Place(*c, s.page);
  // The table's lock columns say which edges the control stays tied to when the window is resized.
  // A control with both left and right locked, such as a section view, grows with the window,
  // while one locked at the left only keeps its width.
  c->SetLocks(s.lockLeft, s.lockTop, s.lockRight, s.lockBottom);
  if (s.hidden) c->SetVisible(false);
  return *c;
}

// Connects a finished control to the window's methods, first by kind and then by name. The casts
// rely on CreateControl having made exactly the type that belongs to the row's kind, as nothing
// checks them at run time. The lambdas hold a plain this and a reference to the control, so they
// must not be called after either is gone.
void wndReport::BindEvents(const ControlRow& s, fw::Control& c) {
  const std::string name = s.name;
  switch (s.kind) {
    case Kind::TabPanel:
      static_cast<graffiti::GraffitiAquaTabPanelDeux&>(c).onValueChanged = [this](auto&) { tabs_ValueChanged(); };
      break;
    case Kind::PagePanel:
      static_cast<fw::PagePanel&>(c).onChange = [this] { PagePanel1_Change(); };
      break;
    case Kind::PushButton:
      // Any push button not named "Close" is bound to printing, so a third button needs its own
      // branch. Both lambdas are wrapped in std::function because two lambdas have different types
      // and the conditional needs a common one.
      static_cast<fw::PushButton&>(c).onAction = name == "Close" ? std::function<void()>([this] { Close_Action(); })
                                                                 : std::function<void()>([this] { Print_Action(); });
      break;
    case Kind::FormattedText:
      // printing's page furniture (ft_PostPageDraw) is handed to the print run
      if (name == "GammutText")
        static_cast<ftc::FormattedText&>(c).onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) {
          GammutText_Paint(g);
        };
      break;
    default:
      break;
  }
// Expands to two name tests for each entry of the option list. The # operator turns the entry's
// identifier into the text to compare with the row's name, and ## builds the handler's name from
// it. Renaming a control therefore means changing the table, the list and the handler together; a
// mismatch in the table alone still compiles and leaves the control without a handler.
#define WNDREPORT_BIND_OPTION(label, box, option)                                                    \
  if (name == #label) {                                                                              \
    auto& control = static_cast<fw::Label&>(c);                                                      \
    control.onMouseDown = [this, &control](int x, int y) { return label##_MouseDown(control, x, y); }; \
  }                                                                                                  \
  if (name == #box) {                                                                                \
    auto& control = static_cast<fw::CheckBox&>(c);                                                   \
    control.onAction = [this, &control] { box##_Action(control); };                                  \
  }
  // The tests for every entry run for each row, and a row whose name is in neither this list nor
  // the view list falls through without a binding.
  WNDREPORT_OPTIONS(WNDREPORT_BIND_OPTION)
#undef WNDREPORT_BIND_OPTION
#define WNDREPORT_BIND_VIEW(view, vertical, horizontal, zoom)                                      \
  if (name == #view) {                                                                             \
    auto& control = static_cast<ftc::FormattedText&>(c);                                           \
    control.onGetVerticalScrollbar = [this, &control] { return view##_GetVerticalScrollbar(control); };     \
    control.onGetHorizontalScrollbar = [this, &control] { return view##_GetHorizontalScrollbar(control); }; \
    control.onMouseMove = [this, &control](int x, int y) { view##_MouseMove(control, x, y); };      \
    control.onSingleClick = [this, &control](int x, int y) { view##_SingleClick(control, x, y); };  \
  }                                                                                                \
  if (name == #zoom) {                                                                             \
    auto& control = static_cast<ZoomPanel&>(c);                                                    \
    control.onValueChanged = [this, &control](int64_t value) { zoom##_ValueChanged(control, value); }; \
  }
  WNDREPORT_VIEWS(WNDREPORT_BIND_VIEW)
#undef WNDREPORT_BIND_VIEW
}

// Same order as SectionTitles and the Page constants: callers index this list with GetPanelID. The
// views are returned as plain pointers for immediate use.
std::vector<ftc::FormattedText*> wndReport::SectionViews() const {
  return {&GammutText(),       &ToneText(), &ContrastText(), &OSDText(), &UniformityText(), &CalibrationAccuracyText(),
          &MonitorRatingText()};
}

// --- the window's own events ------------------------------------------------------------------

void wndReport::Event_Opening() {
  // Layout switched the window's own background on. It is switched off here because Event_Paint
  // fills the whole area itself before it draws the backdrop.
  if (HasBackgroundColor()) SetHasBackgroundColor(false);
  std::string names;
  // The separator goes in front of a title once something has been collected, so titles A, B and C
  // become "A,B,C" with no comma at either end.
  for (const std::string& title : SectionTitles()) names += (names.empty() ? "" : ",") + title;
  tabs().SetTabNames(names);
  SetTitle(globals::GetApplicationName() + " " + Utils::GetApplicationVersion());
  // Walks through the controls by type, so new labels in the table are covered without being
  // listed here. Labels with a gamut colour fail the grey test and keep it.
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* c = ControlAt(i);
    if (auto* label = dynamic_cast<fw::Label*>(c)) {
      if (label->TextColor() == kDesignerGrey) label->SetTextColor(kTextColor);
    } else if (auto* panel = dynamic_cast<graffiti::GraffitiAquaTabPanelDeux*>(c)) {
      panel->SetColor_BG(kLighterBack);
      panel->SetColor_Border(kLighterBack);
    }
  }
  SetBackgroundColor(kLighterBack);
  // Shows the captions and boxes that the table creates hidden. The list's type is written out
  // because it mixes labels and check boxes, from which the compiler could not deduce a common
  // pointer type.
  for (fw::Control* c :
       std::initializer_list<fw::Control*>{&Rec2020chkbx(), &Rec2020Text(), &ACESAP1chkbx(), &ACESAP1Text(),
                                           &ACESAP0chkbx(), &ACESAP0Text(), &Davincichkbx(), &DavinciText()})
    c->SetVisible(true);
  // The percentage labels are created visible with "NN%" sample texts, so they are hidden before
  // the window is shown with them.
  for (fw::Label* l : {&PercentSRGBText(), &PercentAdobeRGBText(), &PercentDCIP3Text(), &PercentNTSCText(),
                       &PercentRec2020Text(), &PercentACESAP1Text(), &PercentACESAP0Text(), &PercentDavinciText()})
    l->SetVisible(false);
  // The width is set outright, while the height is increased from its current value.
  SetWidth(kOpenWidth);
  SetHeight(Height() + kExtraHeight);
  // An error here (no display under analysis) ends the opening at this step.
  Utils::PositionWindowOnThisDevice(this, globals::gGamma.GetMonitorHandle(), 1);
  // Comes after the positioning step, so an error there leaves the sample texts in these two
  // labels. They do not show, because the labels were hidden further up.
  PercentSRGBText().SetText("");
  PercentAdobeRGBText().SetText("");
}

void wndReport::Event_Closing() {
  // openprev is a one-time switch: when it is set, this closing only clears it, and neither hides
  // the window nor brings up the starting page. The next closing takes the normal path again.
  if (openprev) {
    openprev = false;
    return;
  }
  Hide();
  const ApplicationHooks& app = Application();
  // While the application is quitting, the starting page must not come up again. Without a
  // quitting hook the application counts as still running.
  if (app.quitting && app.quitting()) return;
  if (app.startingPage) app.startingPage();
}

void wndReport::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // The fill has to come first, or it would cover the backdrop. The extra unit in width and height
  // makes sure the right and bottom edges are covered. If there is no backdrop, the plain fill
  // remains.
  g.SetDrawingColor(kLighterBack);
  g.FillRectangle(0, 0, Width() + 1, Height() + 1);
  if (const fw::Picture backdrop = Draw_BackDrop()) g.DrawPicture(backdrop, 10, 0);
}

// The section views are told to adapt to their new size before the window is redrawn, including
// those on pages that are not in front, so that switching tabs later finds them up to date.
void wndReport::Event_Resized() {
  for (ftc::FormattedText* view : {&GammutText(), &UniformityText(), &ToneText(), &ContrastText(), &OSDText(),
                                   &CalibrationAccuracyText(), &MonitorRatingText()})
    view->resize();
  Refresh();
}

bool wndReport::Event_KeyDown(const std::string& key) { return globals::ProcessKeyDown(*this, key); }

// --- handlers ---------------------------------------------------------------------------------

int wndReport::GetPanelID() const {
  // Finds the page through the active tab's caption, not its position, so the tabs may stand in
  // another order than the pages. No active tab, or a caption that matches no title, gives 0, the
  // gamut page. The result is thus in the range 0 to 6 and can index SectionViews without a
  // further check.
  const int tab = tabs().TabValue();
  if (tab < 0) return 0;
  const std::string caption = tabs().TabName(tab);
  const std::vector<std::string> titles = SectionTitles();
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == caption) return static_cast<int>(i);
  return 0;
}

void wndReport::tabs_ValueChanged() {
  // Brings the page to the front first and then updates the view on it, so the tab chosen decides
  // both.
  PagePanel1().SetValue(GetPanelID());
  SectionViews()[GetPanelID()]->update(true, true, 0);
}

void wndReport::PagePanel1_Change() { Refresh(true); }

// A caption's press toggles its box, whose change rebuilds the box's section.
#define WNDREPORT_OPTION_HANDLERS(label, box, option)                                            \
  bool wndReport::label##_MouseDown(fw::Label&, int, int) { return Caption_MouseDown(box()); } \
  void wndReport::box##_Action(fw::CheckBox&) { option##Option_Action(); }
// Gives each caption and box pair its two handlers. The third entry of the list picks the shared
// action, GamutOption_Action or GammaOption_Action, so a new box joins a section through its list
// entry alone.
WNDREPORT_OPTIONS(WNDREPORT_OPTION_HANDLERS)
#undef WNDREPORT_OPTION_HANDLERS

// The gamut view's bars are made hidden and shown once the view takes them;
// the others are handed over as they are.
#define WNDREPORT_VIEW_HANDLERS(view, vertical, horizontal, zoom)                                     \
  ftc::FTScrollbar* wndReport::view##_GetVerticalScrollbar(ftc::FormattedText&) {                     \
    if (std::string_view(#view) == "GammutText") vertical().SetVisible(true);                         \
    return &vertical();                                                                               \
  }                                                                                                   \
  ftc::FTScrollbar* wndReport::view##_GetHorizontalScrollbar(ftc::FormattedText&) {                   \
    if (std::string_view(#view) == "GammutText") horizontal().SetVisible(true);                       \
    return &horizontal();                                                                             \
  }                                                                                                   \
  void wndReport::view##_MouseMove(ftc::FormattedText& control, int x, int y) { View_MouseMove(control, x, y); } \
  void wndReport::view##_SingleClick(ftc::FormattedText& control, int x, int y) {                     \
    View_SingleClick(control, x, y);                                                                  \
  }                                                                                                   \
  void wndReport::zoom##_ValueChanged(ZoomPanel& control, int64_t value) { Zoom_ValueChanged(control, value); }
WNDREPORT_VIEWS(WNDREPORT_VIEW_HANDLERS)
#undef WNDREPORT_VIEW_HANDLERS

bool wndReport::Caption_MouseDown(fw::CheckBox& box) {
  // Changes the value and nothing else. The rebuild hangs on the box's own action, so calling it
  // here as well would do the work twice.
  box.SetValue(!box.Value());
  return false;
}

void wndReport::GamutOption_Action() {
  // The second flag is the one that differs from the tone call below, which sets the third
  // instead, so a changed box rebuilds its own section and leaves the others as they are. The
  // first flag is set only where a new document has just arrived, in SaveAndShowReport and
  // LoadFromXML. The last two are set in every call in these methods.
  FillAll(false, true, false, false, false, false, true, true);
  GammutText().update(true, true, 0);
}

void wndReport::GammaOption_Action() {
  FillAll(false, false, true, false, false, false, true, true);
  // The update follows the rebuild, since updating first would show the old text.
  ToneText().update(true, true, 0);
}

void wndReport::Print_Action() { PrintReports(); }

// The qualified name calls the base class's Close directly; "Close" is also the name of a button
// in the table.
void wndReport::Close_Action() { fw::Window::Close(); }

namespace {

// Each section view and the zoom panel above it.
constexpr std::pair<const char*, const char*> kZoomPanels[] = {
    {"GammutText", "zpGammut"},         {"ToneText", "zpTone"},
    {"ContrastText", "zpContrast"},     {"OSDText", "zpOSD"},
    {"UniformityText", "zpUniformity"}, {"CalibrationAccuracyText", "zpCalibrationAccuracy"},
    {"MonitorRatingText", "zpMonitorRating"}};
// Added to or taken from the scale, not multiplied: from 1.0, two enlarging clicks give 1.25 and
// 1.5, and two reducing clicks lead back to 1.0.
constexpr double kZoomStep = 0.25;

}  // namespace

// Looks the pair up by control name. A view without a zoom panel, such as ft, ends in the
// exception, so a new section view needs an entry in kZoomPanels before its mouse handlers can
// run.
ZoomPanel& wndReport::ZoomPanelOf(const ftc::FormattedText& view) const {
  for (const auto& [v, z] : kZoomPanels)
    if (view.Name() == v) return Get<ZoomPanel>(z);
  throw fw::NilObjectException("wndReport: no zoom panel for " + view.Name());
}

// The same table read in the other direction, used when a zoom panel reports a change and its view
// has to follow.
ftc::FormattedText& wndReport::ViewOf(const ZoomPanel& panel) const {
  for (const auto& [v, z] : kZoomPanels)
    if (panel.Name() == z) return Get<ftc::FormattedText>(v);
  throw fw::NilObjectException("wndReport: no view for " + panel.Name());
}

void wndReport::View_MouseMove(ftc::FormattedText& view, int, int) {
  // The mode is read again on each move, so the pointer follows the zoom panel without being told
  // about a change. Mode 1 enlarges, 2 reduces, and anything else shows the plain arrow.
  // View_SingleClick has to use the same numbers, or the pointer would promise the wrong action.
  switch (ZoomPanelOf(view).ZoomValue()) {
    case 1:
      view.SetCursor(fw::MouseCursor::MagnifierPlus);
      break;
    case 2:
      view.SetCursor(fw::MouseCursor::MagnifierMinus);
      break;
    default:
      view.SetCursor(fw::MouseCursor::Arrow);
      break;
  }
}

void wndReport::View_SingleClick(ftc::FormattedText& view, int, int) {
  // A click zooms only in modes 1 and 2; otherwise it leaves the scale alone. The step starts from
  // the scale the view has now, so clicks add up.
  switch (ZoomPanelOf(view).ZoomValue()) {
    case 1:
      view.setScale(view.getDisplayScale() + kZoomStep, true);
      break;
    case 2:
      view.setScale(view.getDisplayScale() - kZoomStep, true);
      break;
    default:
      break;
  }
}

void wndReport::GammutText_Paint(fw::Graphics&) {}

void wndReport::Zoom_ValueChanged(ZoomPanel& panel, int64_t value) {
  // Value 0 puts the view back to its normal size at once. The other values change nothing here;
  // they take effect through the pointer and the next click.
  if (value == 0) ViewOf(panel).setScale(1.0, true);
}

// --- the printed page ---------------------------------------------------------------------------

std::string wndReport::FooterText(const std::string& displayName, const fw::Date& date) {
  // "2024-03-08" read back as numbers: no leading zeros.
  const std::string sql = fw::SQLDate(date);
  // The SQL form has fixed positions: year at 0, month at 5, day at 8. Converting "03" and "08" to
  // numbers drops the zeros, so the date above is printed as 2024-3-8.
  const int year = std::stoi(sql.substr(0, 4)), month = std::stoi(sql.substr(5, 2)),
            day = std::stoi(sql.substr(8, 2));
  return S::kDisplayName() + " " + displayName + std::string(12, ' ') + S::kDate() + " " + std::to_string(year) +
         "-" + std::to_string(month) + "-" + std::to_string(day);
}

void wndReport::ft_PostPageDraw(fw::Graphics& g, const ftc::FTPage& page, bool printing, double s) {
  // Called for each page drawn; the logo, title, page number and footer belong on paper only, so
  // drawing for the screen stops here.
  if (!printing) return;
  // s is the number of device units per point. At 300 dots per inch it is 300 / 72, about 4.17,
  // which makes the font 50 units high and the margin o 41 after truncation.
  g.SetTextFont(fw::Font{"System", static_cast<double>(static_cast<float>(12 * s))});
  g.SetDrawingColor(fw::RGB(0, 0, 0));
  const int o = static_cast<int>(10 * s);
  const double W = g.Width(), H = g.Height();
  // A text's own width plus one keeps it on one line.
  auto width = [&g](const std::string& t) { return static_cast<int>(g.TextWidth(t) + 1); };
  // Measured at the text's own width, so it is the height of a single line.
  auto height = [&](const std::string& t) { return g.TextHeight(t, width(t)); };

  if (const fw::Picture logo = MVLogoBlackOnWhiteRGB()) {
    // The logo is drawn at half its pixel size in points, then scaled to the device: 200 pixels at
    // s = 4.17 give 416 units. Its right edge stays o away from the paper's edge.
    const int dw = static_cast<int>(logo.Width() * (s / 2)), dh = static_cast<int>(logo.Height() * (s / 2));
    g.DrawPicture(logo, W - (dw + o), o - 10, dw, dh);
  }
  const std::string title = S::kMonitorQualityAnalyzer();
  g.DrawText(title, o, 2 * o, width(title));
  const int th = static_cast<int>(height(title));
  // The rule under the title is placed by the measured text height, so it moves along if the font
  // or the resolution changes.
  g.DrawLine(o, 2 * o + th, W - o, 2 * o + th);

  // Pages are counted from 0, so the first one reads "p. 1".
  const std::string label = "p. " + std::to_string(page.getAbsolutePage() + 1);
  const int T = static_cast<int>(height(label) + 2 * o);
  // The two o terms cancel, which leaves the text's top at H - T and its lower edge 2 * o above
  // the bottom of the page. With H = 3300, o = 41 and a height of 60, T is 142, the top lies at
  // 3158 and the lower edge at 3218. FontAscent moves from the top to the baseline.
  g.DrawText(label, W - (width(label) + o), g.FontAscent() + o + (H - (o + T)), width(label));

  const std::string footer = FooterText(globals::Displayname, fw::Now());
  const int F = static_cast<int>(height(footer) + 2 * o);
  g.DrawText(footer, o, g.FontAscent() + o + (H - (o + F)), width(footer));
  // Drawn o + 10 units above the footer's top. With the numbers from the page label, that is 3300
  // - (41 + 142 + 10) = 3107, against a text top of 3158.
  g.DrawLine(o, H - (o + F + 10), W - o, H - (o + F + 10));
}

void wndReport::PrintReports() {
  calls.push_back("PrintReports");
  // Stays null when the page set-up is cancelled, which skips printing but not the rebuild at the
  // end. It only points to the set-up; the application or mOwnPrintSetup owns it.
  fw::PrinterSetup* setup = nullptr;
  if (const ApplicationHooks& app = Application(); app.pageSetup) {
    setup = app.pageSetup();
  } else {
    // Created once and kept, so the choices made in the dialog are still there for the next print.
    if (!mOwnPrintSetup) mOwnPrintSetup = std::make_unique<fw::PrinterSetup>();
    if (mOwnPrintSetup->PageSetupDialog()) setup = mOwnPrintSetup.get();
  }
  if (setup) {
    // A null job means that the printer dialog was cancelled. The job lives inside this block,
    // because its destruction is what sends it off; the rebuild below has to wait until then.
    if (std::unique_ptr<fw::PrintJob> job = fw::OpenPrinterDialog(setup)) {
      // The report is laid out in points, 72 to the inch, so this is the factor to printer dots:
      // 600 dots per inch give about 8.33. ft_PostPageDraw receives it as s.
      const double scale = setup->HorizontalResolution() / 72.0;
      ftc::Print(
          ft().getDoc(), *job, scale,
          [this](const ftc::FTDocument&, fw::Graphics& g, const ftc::FTPage& page, bool printing, double s) {
            ft_PostPageDraw(g, page, printing, s);
          },
          setup->PageLeft(), setup->PageTop());
    }  // the job ends and prints here
  }
  // The rebuild keeps the tab the person chose, whether the page set-up or
  // the printer dialog was cancelled or not.
  FillAll(false, true, true, true, true, true, true, true);
  // The rebuild touched all sections, but only the one in front needs updating now;
  // tabs_ValueChanged updates the others when they are chosen.
  SectionViews()[GetPanelID()]->update(true, true, 0);
}

// --- the report ---------------------------------------------------------------------------------

void wndReport::ResetRatings() { mMonitorRating.fill(-1); }

// The way to replace the document: the ratings belong to the old one and have to go with it.
// FillAll is left to the caller, so until then the views still show the previous report.
void wndReport::SetDocument(std::shared_ptr<fw::XmlDocument> document) {
  mReportXML = std::move(document);
  ResetRatings();
}

// Turns a display name into a suggested file name. Once ValidateFileName is done, a name such as
// "..Lab 2" becomes "Lab 2.xml", and one of which nothing is left becomes "Report.xml".
std::string wndReport::ReportFileName(const std::string& displayName) {
  std::string name = displayName;
  Utils::ValidateFileName(name);
  std::string kept;
  for (const char ch : name) {
    // Without the unsigned type, the bytes of UTF-8 letters could be negative, pass for control
    // characters and be dropped.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) continue;  // control characters and NUL
    // Tests what has been kept so far and not the position, so a run of dots is removed entirely,
    // even with control characters in between. Dots further on stay.
    if (kept.empty() && ch == '.') continue;  // no hidden file
    kept += ch;
  }
  return (kept.empty() ? std::string("Report") : kept) + ".xml";
}

namespace {

// Writes the content through a temporary file. The reason it could not be
// written, or nothing when it was.
std::optional<std::string> WriteFailure(const fw::FolderItem& file, const std::string& content) {
  // Turns the exception into a return value, so that the caller decides when to tell: SaveReports
  // first has to put the pointer back.
  try {
    fw::WriteFileAtomically(file.Path(), content);
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

// A failed write told under the headline with the file's name and the reason.
void TellWriteFailure(const fw::FolderItem& file, const std::string& reason, const std::string& headline) {
  fw::MsgBox(headline + "\nThe file \"" + file.Name() + "\" could not be written: " + reason);
}

// Writes the content; a failure is told. True when written.
bool WriteOrTell(const fw::FolderItem& file, const std::string& content, const std::string& headline) {
  const std::optional<std::string> failure = WriteFailure(file, content);
  if (failure) TellWriteFailure(file, *failure, headline);
  return !failure;
}

// The file's bytes as UTF-8 text for the parser: as they are, unless the XML
// declaration names Latin-1, whose bytes are then converted.
std::string ResultText(const std::string& bytes) {
  // The second argument limits where the match may start, so a closing mark beyond byte 200 is not
  // found and the text is left alone. The same goes for bytes that do not begin with "<?xml".
  const size_t end = bytes.rfind("?>", 200);
  if (bytes.rfind("<?xml", 0) != 0 || end == std::string::npos) return bytes;
  std::string declaration = bytes.substr(0, end);
  // Only the copy is lowered, so that "ISO-8859-1" matches too; the text returned keeps its case.
  for (char& c : declaration) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool latin1 = declaration.find("encoding=\"iso-8859-1\"") != std::string::npos ||
                      declaration.find("encoding='iso-8859-1'") != std::string::npos ||
                      declaration.find("encoding=\"latin1\"") != std::string::npos;
  if (!latin1) return bytes;
  std::string text;
  // An eighth more than the input is an estimate for the letters that take two bytes; the string
  // grows by itself if there are more.
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      text += ch;
    } else {
      // A Latin-1 value is also the character's Unicode number, and below 0x100 two UTF-8 bytes
      // are enough. The first carries the top two bits, the second the lower six: 0xE9 becomes
      // 0xC3 0xA9.
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace

void wndReport::SaveAndShowReport(const std::shared_ptr<fw::XmlDocument>& doc, const std::string& displayName) {
  // Set before the dialog, because both the saving and FillAll work on the stored document.
  // Cancelling the dialog skips the file and nothing else.
  SetDocument(doc);
  calls.push_back("SaveAndShowReport " + displayName);
  try {
    fw::FileDialogRequest request;
    request.kind = fw::FileDialogRequest::Kind::Save;
    request.types = {fw::FileType{"XML", {"xml"}}};
    request.suggestedName = ReportFileName(displayName);
    // A name typed without an extension is saved as a result file, so that
    // the open dialog of View Report lists it.
    request.defaultSuffix = "xml";
    request.parent = this;
    if (const std::optional<fw::FolderItem> folder = globals::ResultsDialogFolder()) request.initialFolder = *folder;
    const std::optional<fw::FolderItem> chosen = fw::Dialogs().ChooseFile(request);
    // A failed save is told; the report is built and shown all the same.
    if (chosen && mReportXML) WriteOrTell(*chosen, mReportXML->ToString(), "The results could not be saved.");
    FillAll(true, true, true, true, true, true, true, true);
    // Comes last, so the report is already on show if sharing fails. An exception from FillAll
    // skips sharing as well, since both are in the same try block.
    if (ShareInfo::SharingAllowed()) {
      ShareInfo::WriteFile(globals::gGamma, "PXR", mReportXML.get());
      ShareInfo::SendXML(ShareInfo::FindXML(), false);
    }
  } catch (const std::exception& e) {
    // Errors end here and do not reach the caller, unlike in LoadFromXML, which throws.
    Utils::DebugMsgBox(std::string("DebugBuild: SaveAndShowReport ") + e.what());
  }
}

void wndReport::LoadFromXML(const fw::FolderItem& file) {
  calls.push_back("LoadFromXML " + file.Path());
  // The bytes as they are: the parser honours the declaration's encoding.
  const std::optional<std::string> bytes = fw::ReadFile(file.Path(), kMaxResultFileBytes);
  if (!bytes) throw fw::IOException("The file \"" + file.Name() + "\" cannot be read.");
  // Parsed into a new document that replaces the current one only on success, so a file that
  // cannot be read or parsed leaves the present report and its ratings as they were.
  auto parsed = std::make_shared<fw::XmlDocument>();
  try {
    parsed->LoadXml(ResultText(*bytes));
  } catch (const fw::XMLException& e) {
    // Thrown again as the same type, with the file's name added, so callers that catch
    // XMLException still work.
    throw fw::XMLException("The file \"" + file.Name() + "\" is not a result file: " + e.what());
  }
  SetDocument(std::move(parsed));
  FillAll(true, true, true, true, true, true, true, true);
}

std::string wndReport::RTFPath(const std::string& chosen) {
  // The length test protects the subtraction, which would wrap around for shorter names and make
  // substr throw. "a.RTF" is kept as it is, "a.txt" becomes "a.txt.rtf" and "rtf" becomes
  // "rtf.rtf".
  if (chosen.size() >= 4) {
    std::string tail = chosen.substr(chosen.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".rtf") return chosen;
  }
  return chosen + ".rtf";
}

void wndReport::SaveReports() {
  calls.push_back("SaveReports");
  fw::FileDialogRequest request;
  request.kind = fw::FileDialogRequest::Kind::Save;
  request.types = {fw::FileType{"text/rtf", {"rtf"}}};
  request.suggestedName = "QA_Reports.rtf";
  request.defaultSuffix = "rtf";
  request.parent = this;
  const std::optional<fw::FolderItem> chosen = fw::Dialogs().ChooseFile(request);
  if (!chosen || !chosen->IsValid()) return;
  const std::string path = RTFPath(chosen->Path());
  const fw::FolderItem file(path);
  if (!file.IsValid()) return;
  // Asks only if RTFPath changed the name: someone who chose "out" has not yet been asked about an
  // existing "out.rtf".
  if (path != chosen->Path() && file.Exists()) {
    // The dialog asked about the name chosen, not about this one.
    fw::MessageBoxRequest ask;
    ask.message = "\"" + file.Name() + "\" already exists. Do you want to replace it?";
    ask.buttons = {"Replace", "Cancel"};
    // Button 1 is Cancel, counted from 0, so both Return and Escape keep the existing file.
    // Anything but 0, Replace, leaves without writing.
    ask.defaultButton = 1;
    ask.cancelButton = 1;
    ask.icon = fw::MessageBoxRequest::Icon::Caution;
    if (fw::MessageBoxes().Show(ask) != 0) return;
  }
  // The wait pointer while the text is made and written; a failure is told
  // once the pointer is back.
  SetCursor(fw::MouseCursor::Wait);
  // Exports the document of the ft view, the same one that PrintReports prints, whichever tab is
  // in front.
  const std::optional<std::string> failure = WriteFailure(file, ft().getDoc().getRTF());
  SetCursor(fw::MouseCursor::Standard);
  SetCursor(fw::MouseCursor::Arrow);
  if (failure) TellWriteFailure(file, *failure, "The report could not be exported.");
}


