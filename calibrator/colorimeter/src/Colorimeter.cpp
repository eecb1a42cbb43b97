// The colorimeter window's build, its RGB entry, the patch and the colour
// picker, the tracking of the display that shows it, its keys and lifetime.
#include "colorimeter/Colorimeter.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "colour/integer.h"
#include "fw/dialogs.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int64_t kToolPlacement = 6;  // an eighth of the free space in from the top left
constexpr int64_t kMoveWatchMs = 50;
constexpr const char* kValueFont = "Monaco";
constexpr double kValueFontSize = 12;
// The form's text of a value box, cleared when the window opens.
constexpr const char* kValueFormText = "0.000 X\n0.000 Y\n0.000 Z";
// Three digits can still spell more than 255, as in 999, so the mask alone does not bound a
// channel: the key handler and ChannelValue do.
constexpr const char* kFieldMask = "999";
constexpr int64_t kChannelMax = 255;

// The column of groups right of the patch: two boxes a row under their
// headings, the RGB box across both.
constexpr int kLeftBox = 573, kRightBox = 685, kBoxWidth = 104, kBoxHeight = 60;
// The value label starts 6 inside its box. 6 + 48 + 6 uses up the box height of 60, while 6 + 94
// leaves 4 free at the right of the 104.
constexpr int kValueInset = 6, kValueWidth = 94, kValueHeight = 48;
constexpr int kHeadingHeight = 16, kHeadingGap = 18;  // heading top to box top
// A box starts 18 below its heading and is 60 high, so row 0 spans 112 to 172 and leaves 12 before
// the heading at 184. A change of box height has to keep this spacing.
constexpr int kRowTop[] = {94, 184, 274};             // the headings of the three rows of value boxes

// The row indexes kRowTop unchecked, here and in the two helpers below: 0 to 2 are the valid
// values.
fw::Rect HeadingAt(int boxLeft, int row) { return fw::Rect{boxLeft, kRowTop[row], kBoxWidth, kHeadingHeight}; }
fw::Rect BoxAt(int boxLeft, int row) { return fw::Rect{boxLeft, kRowTop[row] + kHeadingGap, kBoxWidth, kBoxHeight}; }
// For the right box of row 1 this gives left 685 + 6 = 691 and top 184 + 18 + 6 = 208.
fw::Rect ValueAt(int boxLeft, int row) {
  return fw::Rect{boxLeft + kValueInset, kRowTop[row] + kHeadingGap + kValueInset, kValueWidth, kValueHeight};
}

// Takes the place as one Rect, which Add wants as four numbers, so that the helpers above can be
// passed straight in.
template <class T>
T& Place(fw::Window& w, const std::string& name, fw::Rect r) {
  return w.Add<T>(name, r.left, r.top, r.width, r.height);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The order matters: SetUpControls works on the controls through the members that CreateControls
// fills, and the control positions are laid out for the window size that Layout sets.
Colorimeter::Colorimeter() {
  Layout();
  CreateControls();
  SetUpControls();
}

Colorimeter::~Colorimeter() = default;

void Colorimeter::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(Vask3_10_Strings::IDS_Colorimeter());
  SetKind(fw::WindowKind::Floating);
  SetTitleBarButtons(true, false, true, false);  // close and zoom
  SetResizable(true);
  SetMinimumSize(kMinimumWidth, kMinimumHeight);
  SetMaximumSize(kMaximumSize, kMaximumSize);
  // The size has to stand before the placement at the end, which depends on the space the window
  // leaves free.
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetBackgroundColor(fw::RGB(45, 45, 45));
  SetHasBackgroundColor(true);
  SetMenuBarVisible(true);
  SetVisible(false);
  // Where the Colorimeter command shows it, already while it opens.
  Utils::PositionWindowOnCurrentDevice(this, kToolPlacement);
}

void Colorimeter::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
  _CreateControls1();
}

// Creates and places controls and keeps their addresses in the members. Parents, texts, locks and
// handlers follow in SetUpControls, so a control added here stays bare until it is treated there
// as well.
void Colorimeter::_CreateControls0() {
  fw::FormStep(this, __func__);
  // Spans both columns: 685 + 104 - 573 makes it 216 wide.
  GroupBox1_ = &Add<fw::GroupBox>("GroupBox1", kLeftBox, 32, kRightBox + kBoxWidth - kLeftBox, 50);
  // The three fields stand 70 apart, at 597, 667 and 737. Each caption starts 18 to the left of
  // its field and is 16 wide, which leaves a gap of 2.
  m_RGB_R_ = &Add<CopyPasteTextField>("m_RGB_R", 597, 46, 44, 22);
  m_RGB_G_ = &Add<CopyPasteTextField>("m_RGB_G", 667, 46, 44, 22);
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", 579, 48, 16, 20);
  m_RGB_B_ = &Add<CopyPasteTextField>("m_RGB_B", 737, 46, 44, 22);
  StaticText2_ = &Add<fw::Label>("StaticText2", 649, 48, 16, 20);
  StaticText3_ = &Add<fw::Label>("StaticText3", 719, 48, 16, 20);
  GroupBox3_ = &Place<fw::GroupBox>(*this, "GroupBox3", BoxAt(kRightBox, 0));
  m_xyY_ = &Place<fw::Label>(*this, "m_xyY", ValueAt(kRightBox, 0));
  Initialize_ = &Add<fw::PushButton>("Initialize", 579, 536, 96, 24);
  TakeReading_ = &Add<fw::PushButton>("TakeReading", 685, 536, 104, 24);
  GroupBox2_ = &Place<fw::GroupBox>(*this, "GroupBox2", BoxAt(kLeftBox, 0));
  m_XYZ_ = &Place<fw::Label>(*this, "m_XYZ", ValueAt(kLeftBox, 0));
  StaticText4_ = &Add<fw::Label>("StaticText4", 20, 546, 540, 18);
  m_Patch_ = &Add<fw::Canvas>("m_Patch", 20, 20, 540, 518);
  GroupBox4_ = &Place<fw::GroupBox>(*this, "GroupBox4", BoxAt(kLeftBox, 1));
  m_Lab_ = &Place<fw::Label>(*this, "m_Lab", ValueAt(kLeftBox, 1));
  GroupBox5_ = &Place<fw::GroupBox>(*this, "GroupBox5", BoxAt(kRightBox, 1));
  m_Luv_ = &Place<fw::Label>(*this, "m_Luv", ValueAt(kRightBox, 1));
  GroupBox6_ = &Place<fw::GroupBox>(*this, "GroupBox6", BoxAt(kLeftBox, 2));
  m_Kelvin_ = &Place<fw::Label>(*this, "m_Kelvin", ValueAt(kLeftBox, 2));
  GroupBox7_ = &Place<fw::GroupBox>(*this, "GroupBox7", BoxAt(kRightBox, 2));
  m_fL_ = &Place<fw::Label>(*this, "m_fL", ValueAt(kRightBox, 2));
  // The right edge is at 585 + 190 = 775. For Russian, Open moves the left edge to that of
  // m_Kelvin, 573 + 6 = 579, and widens the pop-up to 196, so the right edge stays where it is.
  m_DisplayType_ = &Add<fw::PopupMenu>("m_DisplayType", 585, 419, 190, 20);
  m_DisplayType_Label_ = &Add<fw::Label>("m_DisplayType_Label", 585, 387, 190, 20);
  TargetLumValuesGroupText_ = &Add<fw::Label>("TargetLumValuesGroupText", kLeftBox, 14, kBoxWidth, kHeadingHeight);
  TargetLumValuesGroupText1_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText1", HeadingAt(kLeftBox, 0));
  TargetLumValuesGroupText11_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText11", HeadingAt(kRightBox, 0));
  TargetLumValuesGroupText12_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText12", HeadingAt(kLeftBox, 1));
  TargetLumValuesGroupText111_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText111", HeadingAt(kRightBox, 1));
}

void Colorimeter::_CreateControls1() {
  fw::FormStep(this, __func__);
  TargetLumValuesGroupText121_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText121", HeadingAt(kLeftBox, 2));
  TargetLumValuesGroupText1111_ = &Place<fw::Label>(*this, "TargetLumValuesGroupText1111", HeadingAt(kRightBox, 2));
  m_Speed_ = &Add<fw::PopupMenu>("m_Speed", 585, 475, 190, 20);
  m_SpeedLabel_ = &Add<fw::Label>("m_SpeedLabel", 585, 451, 190, 20);
}

void Colorimeter::SetUpControls() {
  // Everything keeps its distance from the right edge but the patch, which
  // grows with the window, the hint under it and the buttons at the bottom.
  for (int i = 0; i < ControlCount(); ++i) ControlAt(i)->SetLocks(false, true, true, false);
  // The arguments stand for the left, top, right and bottom edge. These exceptions have to come
  // after the loop, which would otherwise overwrite them with its own locks.
  m_Patch().SetLocks(true, true, true, true);
  StaticText4().SetLocks(true, false, true, true);
  Initialize().SetLocks(false, false, true, true);
  TakeReading().SetLocks(false, false, true, true);

  for (CopyPasteTextField* field : {&m_RGB_R(), &m_RGB_G(), &m_RGB_B()}) {
    field->SetParent(&GroupBox1());
    // Filled in before the change handler is attached at the end of the loop, so the start value
    // asks for no repaint. 255 in all three fields makes the patch white.
    field->SetText("255");
    field->SetMask(kFieldMask);
    field->SetTextColor(fw::RGB(0, 0, 0));
    field->SetBackgroundColor(fw::RGB(255, 255, 255));
    // The patch follows every change of a field's text, however it came:
    // keys reach the key handler only in the active window, and a reading
    // is of the colour the fields hold.
    field->onTextChange = [this] { SetColor(); };
  }
  m_RGB_R().onKeyDown = [this](const std::string& key) { return m_RGB_R_KeyDown(key); };
  m_RGB_R().onFocusReceived = [this] { m_RGB_R_GotFocus(); };
  m_RGB_G().onKeyDown = [this](const std::string& key) { return m_RGB_G_KeyDown(key); };
  m_RGB_G().onFocusReceived = [this] { m_RGB_G_GotFocus(); };
  m_RGB_B().onKeyDown = [this](const std::string& key) { return m_RGB_B_KeyDown(key); };
  m_RGB_B().onFocusReceived = [this] { m_RGB_B_GotFocus(); };
  // ScreenTitle is the caption of the red field, whatever its name suggests.
  const struct {
    fw::Label& label;
    const char* text;
  } captions[] = {{ScreenTitle(), "R"}, {StaticText2(), "G"}, {StaticText3(), "B"}};
  for (const auto& c : captions) {
    c.label.SetParent(&GroupBox1());
    c.label.SetText(c.text);
    c.label.SetAlignment(fw::TextAlignment::Right);
  }

  // Each label is paired with the box that was placed in the same column and row. If a pair is
  // moved in the layout, both have to move together.
  const struct {
    fw::Label& value;
    fw::GroupBox& box;
  } values[] = {{m_XYZ(), GroupBox2()}, {m_xyY(), GroupBox3()},    {m_Lab(), GroupBox4()},
                {m_Luv(), GroupBox5()}, {m_Kelvin(), GroupBox6()}, {m_fL(), GroupBox7()}};
  for (const auto& v : values) {
    v.value.SetParent(&v.box);
    v.value.SetText(kValueFormText);
    v.value.SetMultiline(true);
    v.value.SetAlignment(fw::TextAlignment::Right);
    v.value.SetFontName(kValueFont);
    v.value.SetFontSize(kValueFontSize);
  }
  // The heading has to match what ShowReading writes below it: m_fL shows a value in cd^m2, not
  // what its name may suggest.
  const struct {
    fw::Label& heading;
    const char* text;
  } headings[] = {{TargetLumValuesGroupText(), "RGB"},      {TargetLumValuesGroupText1(), "XYZ"},
                  {TargetLumValuesGroupText11(), "xyY"},    {TargetLumValuesGroupText12(), "Lab"},
                  {TargetLumValuesGroupText111(), "Luv"},   {TargetLumValuesGroupText121(), "Kelvin"},
                  {TargetLumValuesGroupText1111(), "cd^m2"}};
  for (const auto& h : headings) h.heading.SetText(h.text);

  Initialize().SetCaption(Vask3_10_Strings::IDS_Initialize());
  Initialize().onAction = [this] { Initialize_Action(); };
  TakeReading().SetCaption(Vask3_10_Strings::IDS_TakeReading());
  TakeReading().onAction = [this] { TakeReading_Action(); };

  StaticText4().SetText(Vask3_10_Strings::IDS_Colorimeter_1());
  StaticText4().SetAlignment(fw::TextAlignment::Center);

  m_Patch().SetAllowFocus(false);
  // The list of areas to redraw is ignored, since m_Patch_Paint fills the whole canvas each time.
  m_Patch().onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) { m_Patch_Paint(g); };
  m_Patch().onDoublePressed = [this](int, int) { m_Patch_DoubleClick(); };

  m_DisplayType().AddRows(Vask3_10_Strings::IDS_BacklightListX());
  // Selected before the handlers are attached, so m_DisplayType_Change does not run for it. Open
  // shows the pop-up later and picks the row that suits the display.
  m_DisplayType().SetListIndex(0);
  m_DisplayType().SetVisible(false);
  // This handler adds the high brightness row for the H colorimeter. It has to run before Open
  // selects a row, or the index for that type would point past the last row.
  m_DisplayType().onOpening = [this] { m_DisplayType_Open(); };
  m_DisplayType().onChange = [this] { m_DisplayType_Change(); };
  m_DisplayType_Label().SetText(Vask3_10_Strings::IDS_Backlight());
  m_DisplayType_Label().SetAlignment(fw::TextAlignment::Center);
  m_DisplayType_Label().SetVisible(false);

  // Kept hidden: no reading consults the speed.
  m_Speed().AddRows("Normal\n2x slower\n3x slower\n4x slower");
  m_Speed().SetListIndex(0);
  m_Speed().SetVisible(false);
  m_Speed().onOpening = [this] { m_Speed_Open(); };
  m_Speed().onChange = [this] { m_Speed_Change(); };
  m_SpeedLabel().SetText("Measurement Speed");
  m_SpeedLabel().SetAlignment(fw::TextAlignment::Center);
  m_SpeedLabel().SetVisible(false);
}

// Turns the text into a whole number and then limits it to 0 to 255, so 300 counts as 255.
// Painting, the colour picker and readings all go through here, which keeps the patch and the
// colour told to the colorimeter the same.
int64_t Colorimeter::ChannelValue(const fw::TextField& field) {
  return std::clamp<int64_t>(colour::TruncToInt64(fw::Val(field.Text())), 0, kChannelMax);
}

// Carries no colour itself: it asks for a repaint, and m_Patch_Paint then reads the fields afresh.
void Colorimeter::SetColor() { m_Patch().Refresh(false); }

// --- RGB entry ------------------------------------------------------------------------

bool Colorimeter::m_RGB_KeyDown(CopyPasteTextField& field, const std::string& key) {
  // With the Command key a letter is a shortcut, not typing: it goes on to
  // the field's clipboard keys, and the patch follows what they did.
  const bool typed = key.size() == 1 && key[0] >= ' ' && key[0] <= '~' && !fw::InputState().CurrentModifiers().control;
  if (typed) {
    // True means the key is used up, so a letter or a sign does not reach the field.
    if (!IsDigit(key[0])) return true;
    // The digit as if appended, wherever the caret stands.
    const double candidate = fw::Val(field.Text() + key);
    // With 25 in the field, a 6 would make 256 and is dropped, while a 5 makes 255 and passes.
    // With a selection the digit replaces text, so the appended number says nothing and the check
    // is skipped; ChannelValue still limits the result.
    if (candidate > kChannelMax && field.SelectedText().empty()) return true;
    // The field has not taken the digit yet. Once it has, its change handler asks for the repaint
    // that shows the new value.
    SetColor();
    return false;
  }
  if (key == "\t") {
    if (fw::InputState().CurrentModifiers().shift) {
      // Fields and button follow each other in a ring: Shift+Tab from red leads to the same button
      // that Tab from blue reaches. The casts give both arms of the choice the common type
      // Control.
      fw::Control& previous = &field == &m_RGB_R()   ? ButtonAfterFields()
                              : &field == &m_RGB_G() ? static_cast<fw::Control&>(m_RGB_R())
                                                     : static_cast<fw::Control&>(m_RGB_G());
      previous.SetFocus();
      return true;
    }
    fw::Control& next = &field == &m_RGB_R()   ? static_cast<fw::Control&>(m_RGB_G())
                        : &field == &m_RGB_G() ? static_cast<fw::Control&>(m_RGB_B())
                                               : ButtonAfterFields();
    next.SetFocus();
    SetColor();
    return true;
  }
  // Other keys, such as Backspace, the arrows and Return, go on to their usual handling. That is
  // how Return in a field can trigger the default button and take a reading.
  SetColor();
  return false;
}

// Selecting the old value lets typing replace it, and it also gets the first digit past the range
// check: 1 typed over a selected 255 would otherwise count as 2551 and be dropped.
void Colorimeter::m_RGB_GotFocus(CopyPasteTextField& field) { field.SelectAll(); }

bool Colorimeter::m_RGB_R_KeyDown(const std::string& key) { return m_RGB_KeyDown(m_RGB_R(), key); }
bool Colorimeter::m_RGB_G_KeyDown(const std::string& key) { return m_RGB_KeyDown(m_RGB_G(), key); }
bool Colorimeter::m_RGB_B_KeyDown(const std::string& key) { return m_RGB_KeyDown(m_RGB_B(), key); }
void Colorimeter::m_RGB_R_GotFocus() { m_RGB_GotFocus(m_RGB_R()); }
void Colorimeter::m_RGB_G_GotFocus() { m_RGB_GotFocus(m_RGB_G()); }
void Colorimeter::m_RGB_B_GotFocus() { m_RGB_GotFocus(m_RGB_B()); }

// No reading consults the speed.
void Colorimeter::m_Speed_Open() {}
void Colorimeter::m_Speed_Change() {}

// Open hides Initialize, so from then on the answer is TakeReading, unless something shows the
// other button again. A hidden button must not get the focus.
fw::Control& Colorimeter::ButtonAfterFields() {
  if (Initialize().Visible()) return Initialize();
  return TakeReading();
}

// --- the patch ------------------------------------------------------------------------

void Colorimeter::m_Patch_Paint(fw::Graphics& g) {
  // The values go to the display as they are: the framework's graphics do
  // not convert colours, so they are the drive levels of the display that
  // shows the window, in its own colour space (m_colorspace).
  const fw::Color c =
      fw::RGB(static_cast<uint8_t>(ChannelValue(m_RGB_R())), static_cast<uint8_t>(ChannelValue(m_RGB_G())),
              static_cast<uint8_t>(ChannelValue(m_RGB_B())));
  g.SetDrawingColor(c);
  // A fractional canvas size is cut to whole units, 540.5 to 540 for instance.
  g.FillRectangle(0, 0, std::trunc(g.Width()), std::trunc(g.Height()));
}

void Colorimeter::m_Patch_DoubleClick() {
  fw::Color c = fw::RGB(static_cast<uint8_t>(ChannelValue(m_RGB_R())), static_cast<uint8_t>(ChannelValue(m_RGB_G())),
                        static_cast<uint8_t>(ChannelValue(m_RGB_B())));
  // The present colour goes in as the start, and the choice comes back in the same variable. On
  // false the fields keep their values.
  if (!fw::SelectColor(c, "")) return;
  // Each of the three texts asks for a repaint as it changes, while the others may still hold old
  // values. The call after them covers the finished colour.
  m_RGB_R().SetText(std::to_string(c.red));
  m_RGB_G().SetText(std::to_string(c.green));
  m_RGB_B().SetText(std::to_string(c.blue));
  SetColor();
}

// --- the display that shows the window --------------------------------------------------

void Colorimeter::Event_Moved() {
  // A timer that already exists covers the rest of the move. DoWindowsWindowMovedMouseUp drops it,
  // and a later move can then start a new one.
  if (fWindowMovedTimer) return;
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, WindowMovedTimer::kColorimeterTool, kMoveWatchMs);
  fWindowMovedTimer->Start();
}

// Event_Moved does not read the colour space itself; that is done here, when the move has ended.
// Clearing the pointer matters as much as stopping the timer, because Event_Moved does nothing
// while it is set.
void Colorimeter::DoWindowsWindowMovedMouseUp() {
  DoMovedEvent();
  if (fWindowMovedTimer) fWindowMovedTimer->Stop();
  fWindowMovedTimer.reset();
}

// The window may now stand on another display. The patch keeps its numbers, but they now mean
// drive levels in that display's colour space.
void Colorimeter::DoMovedEvent() {
  m_colorspace = MainApp().DoGetNSColorSpaceForWindow(this);
  m_Patch().Refresh(false);
}

// --- keys and lifetime ------------------------------------------------------------------

bool Colorimeter::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// The global pointer does not keep the window alive, so it must not outlast it. The comparison
// leaves it alone when it already points to another colorimeter window.
void Colorimeter::Event_Closing() {
  if (Globals::gColorimeter == this) Globals::gColorimeter = nullptr;
}
