// The information window's build, its display pop-up, the opening for the
// interface language, the paper colours while printing, keys and closing.
#include "infowindows/Information.h"

#include <algorithm>
#include <cctype>

#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "globals/Globals.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace S = Vask3_10_Strings;

namespace {

constexpr double kLabelTextSize = 13;
constexpr double kFittedTextSize = 12;  // Russian
// The value columns of the wide layout: the first column and the gamma at
// 155, the second at 225, each 62 wide (the gamma keeps its own width).
constexpr int kWideFirstLeft = 155, kWideSecondLeft = 225, kWideColumnWidth = 62;
constexpr fw::Color kPaper = fw::ColorFromHex(0xFFFFFF);
constexpr fw::Color kPaperText = fw::ColorFromHex(0x000000);

// A multi-line label's text as the form gives it: its lines separated by CR.
std::string Lines(std::initializer_list<std::string> lines) {
  // The separator goes in only once the text holds something: "a" and "b" give "a\rb", with no CR
  // at either end.
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r") + line;
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The height is one more than the difference of the ends, so a level line still gets a height of
// 1: Line1, from (0, 32) to (268, 32), is added as 268 by 1. The black set here also suits paper,
// which is why Paint can leave the lines alone.
fw::Line& LineAt(fw::Window& w, const std::string& name, int x1, int y1, int x2, int y2) {
  fw::Line& line = w.Add<fw::Line>(name, x1, y1, x2 - x1, y2 - y1 + 1);
  line.SetPoints(x1, y1, x2, y2);
  line.SetLineColor(kPaperText);
  return line;
}

}  // namespace

// Upper case lets Open and FitTextIntoArea compare with "RUS" and "JPN" however the text table
// writes the code. The unsigned char parameter matters because toupper is undefined for negative
// values other than EOF.
std::string Information::InterfaceLanguage() {
  std::string code = QVN_21_Strings::kLanguage();
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

// The accessors dereference pointers that are filled in _CreateControls0, so none of them may be
// used before CreateControls has run.
Information::Information() {
  Layout();
  CreateControls();
}

void Information::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(S::IDS_Information());
  SetKind(fw::WindowKind::Floating);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetVisible(false);
}

void Information::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void Information::_CreateControls0() {
  fw::FormStep(this, __func__);
  // The names given here are more than labels for the reader: Paint finds the texts to blacken by
  // the prefixes "m_Txt" and "StaticText". A label added under another name would keep its screen
  // colour on paper.
  m_TxtInfoLuminance_ = &Add<fw::Label>("m_TxtInfoLuminance", 16, 38, 252, 18);
  StaticText3_ = &Add<fw::Label>("StaticText3", 16, 146, 252, 18);
  StaticText4_ = &Add<fw::Label>("StaticText4", 16, 239, 252, 18);
  StaticText5_ = &Add<fw::Label>("StaticText5", 16, 333, 252, 18);
  StaticText6_ = &Add<fw::Label>("StaticText6", 10, 72, 128, 60);
  StaticText9_ = &Add<fw::Label>("StaticText9", 10, 165, 128, 60);
  StaticText12_ = &Add<fw::Label>("StaticText12", 10, 258, 128, 60);
  StaticText15_ = &Add<fw::Label>("StaticText15", 10, 352, 128, 40);
  // At left 317 the name starts beyond the right edge of both the 270 and the 307 wide window, so
  // it is seen only once it has been moved in.
  m_TxtDisplayName_ = &Add<fw::Label>("m_TxtDisplayName", 317, 4, 220, 18);
  Line1_ = &LineAt(*this, "Line1", 0, 32, 268, 32);
  StaticText18_ = &Add<fw::Label>("StaticText18", 134, 54, 55, 18);
  StaticText19_ = &Add<fw::Label>("StaticText19", 193, 54, 55, 18);
  m_TxtBlackLevel_ = &Add<fw::Label>("m_TxtBlackLevel", 144, 72, 45, 60);
  m_TxtLuminance_ = &Add<fw::Label>("m_TxtLuminance", 203, 72, 45, 60);
  Line2_ = &LineAt(*this, "Line2", 0, 137, 268, 137);
  Line3_ = &LineAt(*this, "Line3", 0, 230, 268, 230);
  Line4_ = &LineAt(*this, "Line4", 0, 324, 268, 324);
  m_TxtWhitePointXCtl_ = &Add<fw::Label>("m_TxtWhitePointXCtl", 144, 165, 45, 60);
  Line5_ = &LineAt(*this, "Line5", 0, 397, 268, 397);
  m_TxtWhitePointYCtl_ = &Add<fw::Label>("m_TxtWhitePointYCtl", 203, 165, 45, 60);
  m_TxtPhosphorsXCtl_ = &Add<fw::Label>("m_TxtPhosphorsXCtl", 144, 258, 45, 60);
  m_TxtPhosphorsYCtl_ = &Add<fw::Label>("m_TxtPhosphorsYCtl", 203, 258, 45, 60);
  m_TxtColorTempDeltaCtl_ = &Add<fw::Label>("m_TxtColorTempDeltaCtl", 144, 352, 45, 40);
  Line6_ = &LineAt(*this, "Line6", 0, 491, 268, 491);
  // One wide label instead of two columns, with room for texts such as "2.21 (0.04)". It ends at
  // 150 + 98 = 248, the same right edge as the second value column, 203 + 45.
  m_TxtGammaCtl_ = &Add<fw::Label>("m_TxtGammaCtl", 150, 426, 98, 60);
  StaticText20_ = &Add<fw::Label>("StaticText20", 16, 407, 252, 18);
  StaticText10_ = &Add<fw::Label>("StaticText10", 10, 426, 128, 60);
  m_Help1_ = &Add<fw::PushButton>("m_Help1", 20, 504, 105, 22);
  m_selectMonitorControl_ = &Add<fw::PopupMenu>("m_selectMonitorControl", 10, 4, 252, 22);

  // Runs after the last control has been added, so that it reaches all the labels; one created
  // later would miss this size.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetFontSize(kLabelTextSize);

  const struct {
    fw::Label& label;
    std::string text;
  } headings[] = {{m_TxtInfoLuminance(), S::IDS_InfoWind_2()},
                  {StaticText3(), S::IDS_InfoWind_3()},
                  {StaticText4(), S::IDS_InfoWind_4()},
                  {StaticText5(), S::IDS_InfoWind_5()},
                  {StaticText20(), S::IDS_InfoWind_6()}};
  for (const auto& h : headings) {
    h.label.SetText(h.text);
    h.label.SetBold(true);
  }

  // Row names and values meet only by line position: StaticText6 and m_TxtBlackLevel both start at
  // 72, are 60 high and hold three lines. A row added to one label needs its counterpart in the
  // value labels beside it.
  const std::string rows = Lines({S::IDS_Uncalibrated(), S::IDS_Target(), S::IDS_Calibrated()});
  const struct {
    fw::Label& label;
    std::string text;
  } rowNames[] = {{StaticText6(), rows},
                  {StaticText9(), rows},
                  {StaticText10(), rows},
                  {StaticText12(), Lines({S::IDS_Red(), S::IDS_Green(), S::IDS_Blue()})},
                  {StaticText15(), Lines({S::IDS_WhitePoint(), S::IDS_FiftyPercentGray()})}};
  for (const auto& r : rowNames) {
    r.label.SetMultiline(true);
    r.label.SetAlignment(fw::TextAlignment::Right);
    r.label.SetText(r.text);
  }

  StaticText18().SetText(S::IDS_Black());
  StaticText19().SetText(S::IDS_White());
  for (fw::Label* heading : {&StaticText18(), &StaticText19()}) heading->SetAlignment(fw::TextAlignment::Right);

  // The form's sample values; SetInfo replaces them.
  const struct {
    fw::Label& label;
    std::string text;
  } values[] = {{m_TxtBlackLevel(), Lines({"0.30", "0.30", "0.30"})},
                {m_TxtLuminance(), Lines({"200.0", "200.0", "200.0"})},
                {m_TxtWhitePointXCtl(), Lines({"0.314", "0.314", "0.314"})},
                {m_TxtWhitePointYCtl(), Lines({"0.314", "0.314", "0.314"})},
                {m_TxtPhosphorsXCtl(), Lines({"0.314", "0.314", "0.314"})},
                {m_TxtPhosphorsYCtl(), Lines({"0.314", "0.314", "0.314"})},
                {m_TxtColorTempDeltaCtl(), Lines({"0.314", "0.314"})},
                {m_TxtGammaCtl(), Lines({"1.89 (0.25)", "2.20 (0.00)", "2.21 (0.04)"})}};
  for (const auto& v : values) {
    v.label.SetMultiline(true);
    v.label.SetAlignment(fw::TextAlignment::Right);
    v.label.SetText(v.text);
  }
  m_TxtDisplayName().SetText("Cinema");

  m_Help1().SetCaption(S::IDS_Help());
  m_Help1().onAction = [this] { m_Help1_Action(); };
  m_selectMonitorControl().SetVisible(false);
  // The pop-up is filled as it opens, before the window's own opening shows
  // the content of its selection.
  m_selectMonitorControl().onOpening = [this] { m_selectMonitorControl_Open(); };
  m_selectMonitorControl().onChange = [this] { m_selectMonitorControl_Change(); };
}

// The rows are added in the tracker's own order, because the change handler hands the row number
// back to the tracker as a position. Sorting or skipping rows here would make it show the wrong
// display.
void Information::m_selectMonitorControl_Open() {
  m_selectMonitorControl().RemoveAllRows();
  const std::string current = DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", "");
  int selected = 0, row = 0;
  for (plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject(); !display.IsNil();
       display = Globals::gGammaTracker.GetNextGammaObject(display), ++row) {
    const std::string name = DisplayInfo::GetValue(display, "DisplayNameUser", "");
    m_selectMonitorControl().AddRow(name);
    // The current display is recognised by its user name, not as an object. The last match wins,
    // and with no match row 0 stays selected.
    if (name == current) selected = row;
  }
  // Selected while invisible, so that the change handler leaves it alone;
  // SetInfo decides whether it is shown.
  m_selectMonitorControl().SetVisible(false);
  // With no displays there is no row to select, so the index is left as it is.
  if (m_selectMonitorControl().RowCount() > 0) m_selectMonitorControl().SetListIndex(selected);
  m_selectMonitorControl().SetVisible(true);
}

void Information::m_selectMonitorControl_Change() {
  if (!m_selectMonitorControl().Visible()) return;
  plugins::Lumtra display = Globals::gGammaTracker.GetGammaObject(m_selectMonitorControl().ListIndex());
  // A row whose display has gone since the pop-up was filled shows the
  // current display.
  if (display.IsNil()) display = Globals::gGammaTracker.GetCurrentGammaObject();
  // An actual display matters here: SetInfo takes nil to mean the current one and changes nothing
  // while the pop-up stands on another.
  SetInfo(display);
}

// The columns are widened before SetInfo fills them. In the wide layout they run from 155 to 217
// and from 225 to 287, inside the width of 307; otherwise they stay at 144 to 189 and 203 to 248,
// inside 270.
void Information::Open() {
  const std::string language = InterfaceLanguage();
  if (language == "RUS" || language == "JPN") {
    SetWidth(kWideWidth);
    for (fw::Label* first : {&StaticText18(), &m_TxtBlackLevel(), &m_TxtWhitePointXCtl(), &m_TxtPhosphorsXCtl(),
                             &m_TxtColorTempDeltaCtl()}) {
      first->SetWidth(kWideColumnWidth);
      first->SetLeft(kWideFirstLeft);
    }
    m_TxtGammaCtl().SetLeft(kWideFirstLeft);
    for (fw::Label* second : {&StaticText19(), &m_TxtLuminance(), &m_TxtWhitePointYCtl(), &m_TxtPhosphorsYCtl()}) {
      second->SetWidth(kWideColumnWidth);
      second->SetLeft(kWideSecondLeft);
    }
  }
  // Nil asks for the current display, which is also the row the pop-up selected when it was filled
  // just before.
  SetInfo(plugins::Lumtra());
  m_Help1().SetVisible(false);
}

void Information::Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!Globals::gPrinting) return;
  SetBackgroundColor(kPaper);
  // The classic background is already painted: paper wants white.
  g.SetDrawingColor(kPaper);
  // One pixel more each way, 271 by 545 at the normal size, so the last column and row are covered
  // too.
  g.FillRectangle(0, 0, Width() + 1, Height() + 1);
  for (int i = 0; i < ControlCount(); ++i) {
    auto* label = dynamic_cast<fw::Label*>(ControlAt(i));
    // The cast gives null for lines and buttons, and that is tested first, so Name is asked only
    // of labels.
    if (!label || !(StartsWith(label->Name(), "m_Txt") || StartsWith(label->Name(), "StaticText"))) continue;
    // Both setters run only where something differs, so a repeated paint finds nothing left to
    // change in the labels.
    if (label->TextColor() != kPaperText) label->SetTextColor(kPaperText);
    // A label that is not transparent would paint its own background over the white just laid
    // down.
    if (!label->Transparent()) label->SetTransparent(true);
  }
}

void Information::FitTextIntoArea(fw::Label& label) {
  // The text is not measured; only the language decides. Japanese shares the wide columns with
  // Russian but keeps the 13 points set at the build.
  if (InterfaceLanguage() == "RUS") label.SetFontSize(kFittedTextSize);
}

// The window has no keys of its own: the shared handler gets the key together with this window,
// and its answer is passed on.
bool Information::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Other code reaches SetInfo through gInfo, so the pointer must not outlive the user's window.
void Information::Event_Closing() {
  // A print command's own window closing leaves the user's window in place.
  if (Globals::gInfo == this) Globals::gInfo = nullptr;
}
