/*
 * Builds the soft-proof window from one table of controls, routes its events to the handler
 * methods, and fits the window and the image view to the screens and the canvas. The constructor
 * lays out the window, then CreateControls walks the table, makes and sets up the controls, and
 * binds their events last. A bound event arrives as a string made of the control's name and the
 * event's name; Handle records it and calls the method of that name, while events that carry
 * arguments reach their method from the binding itself or through HandleMouseDown. The sizing
 * methods move controls relative to where they stand, so they count on the table's design
 * positions, and they end by bringing the canvas and the drop area into line.
 * DoSetupInitialScaling sets the part of the image in view, starting from the canvas shape those
 * methods saved.
 */
#include "softproof/SoftProofDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/ShellPictures.h"
#include "fw/events.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/painting.h"
#include "fw/screens.h"
#include "globals/AppServices.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The unary plus turns the captureless lambda into a plain function pointer, so a fixed text fits
// the same table columns as the translated string functions. The language argument is ignored. The
// argument must be a literal or something else that needs no capture.
#define LITERAL(s) (+[](std::string_view) -> std::string { return s; })

// The row order is a contract with IntentOfRow, which turns a row's index into a Little CMS
// intent: 0 perceptual, 1 saturation, 2 relative colorimetric, 3 absolute colorimetric. Both
// intent popups take their rows from here, so moving a row here without changing that switch would
// render with another intent than the one shown. A carriage return parts the rows.
std::string IntentRows(std::string_view l) {
  return QVN_21_Strings::kPerceptual(l) + "\r" + QVN_21_Strings::kSaturation(l) + "\r" +
         QVN_21_Strings::kRelativeColorimetric(l) + "\r" + QVN_21_Strings::kAbsoluteColorimetric(l);
}
std::string TypeRows(std::string_view l) {
  return DunmorStrings::kAllProfiles(l) + "\r" + DunmorStrings::kDisplayProfilesOnly(l) + "\r" +
         DunmorStrings::kPrinterProfilesOnly(l) + "\r" + DunmorStrings::kTabletProfilesOnly(l);
}
std::string DomainRows(std::string_view l) {
  return DunmorStrings::kDomainsAll(l) + "\r" + DunmorStrings::kDomainSystem(l) + "\r" +
         DunmorStrings::kDomainLocal(l) + "\r" + DunmorStrings::kDomainUser(l);
}
std::string CreatorRows(std::string_view l) {
  return DunmorStrings::kAny(l) + "\r" + DunmorStrings::kMorvaleenOnly(l) + "\r" + DunmorStrings::kNonMorvaleenOnly(l);
}
// Only the first row is translated; the ratios are fixed text.
std::string PresetRows(std::string_view l) { return DunmorStrings::kFull(l) + "\r1:1\r2:1\r3:1\r4:1"; }

// The near-whites differ from pure white by a step of one in some channels, so the three stay
// distinct values although they look alike. Black and None both fall to the default; None does no
// harm on the controls that carry it, because CreateControls gives a text colour to labels alone.
fw::Color ColorOf(SoftProofDialog::TextColor c) {
  switch (c) {
    case SoftProofDialog::TextColor::White: return fw::RGB(255, 255, 255);
    case SoftProofDialog::TextColor::FullNameWhite: return fw::RGB(254, 255, 254);
    case SoftProofDialog::TextColor::NearWhite: return fw::RGB(255, 254, 254);
    default: return fw::RGB(0, 0, 0);
  }
}

// Any letter but 'c' and 'r' means left. Default is never returned: FileListBox_MouseMove and
// RefreshOnce take a Default alignment on the FullName label as the sign that it already shows a
// file's details, so a label fresh from the table must not have it.
fw::TextAlignment AlignmentOf(char a) {
  return a == 'c' ? fw::TextAlignment::Center : a == 'r' ? fw::TextAlignment::Right : fw::TextAlignment::Left;
}

}  // namespace

// Built once, on the first call, and kept for the life of the program, so pointers to its rows
// stay valid. After the kind, class and name, a row gives left, top, width, height, visibility,
// font size, text colour, alignment and wrapping, then the functions for text and popup rows, the
// selected row, the tick, the tool tip and the events. Row order is creation order. A name joined
// to an event must match a string tested in Handle, HandleMouseDown or BindHandlers, or the event
// is recorded and nothing more happens.
const std::vector<SoftProofDialog::ControlRow>& SoftProofDialog::ControlTable() {
  using K = Kind;
  using C = TextColor;
  namespace D = DunmorStrings;
  namespace Q = QVN_21_Strings;
  // clang-format off
  static const std::vector<ControlRow> table = {
    {K::Label, "Label", "PromptText", 104, 15, 1115, 76, true, 14, C::NearWhite, 'l', true, &D::kSoftProofPrompt, nullptr, 0, -1, nullptr, {}},
    {K::Canvas, "Canvas", "IconCanvas", 23, 17, 64, 64, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::BetterButton, "BetterLookingButton", "SourceButton", 23, 101, 273, 20, true, 13, C::None, 'l', false, &D::kAddImagesFromFolder, nullptr, 0, -1, &D::kToolTipAddImages, {"Action"}},
    {K::ProofCanvas, "SoftProofCanvas", "OurSoftProofCanvas", 551, 131, 667, 500, false, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::ListBox, "SoftProofListbox", "FileListBox", 23, 131, 380, 500, true, 12, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"CellBackgroundPaint", "Open", "Change", "MouseMove", "MouseExit", "MouseEnter"}},
    {K::Label, "Label", "ImageName", 551, 99, 667, 27, true, 14, C::White, 'c', true, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "ListLabel", 1562, 1592, 128, 20, true, 14, C::Black, 'c', true, &D::kImages, nullptr, 0, -1, nullptr, {}},
    {K::Loupe, "MagnifierCanvas", "CursorCanvas", 1580, 1451, 32, 32, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::ToolButton, "ZivoToolButton", "MagnifierButton", 463, 131, 32, 32, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, &D::kToolTipMagnifier, {"Action"}},
    {K::ToolButton, "ZivoToolButton", "HandButton", 463, 166, 32, 32, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, &D::kToolTipHand, {"Action"}},
    {K::KeyTimer, "ShiftKeyTimer", "ShiftTimer", 0, 0, 0, 0, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"KeyDown", "KeyUp", "KeyTempHandToolUp", "KeyTempHandToolDown"}},
    {K::Rectangle, "Rectangle", "EmptyRect", 645, 957, 100, 100, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"DropObject", "Open"}},
    {K::PushButton, "PushButton", "ResetCropButton", 427, 284, 101, 20, true, 13, C::None, 'l', false, &Q::kReset, nullptr, 0, -1, &D::kToolTipResetScaling, {"Action"}},
    {K::Label, "Label", "FullName", 23, 640, 365, 60, true, 11, C::FullNameWhite, 'l', true, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::BetterButton, "BetterLookingButton", "ClearButton", 319, 101, 82, 20, true, 13, C::None, 'l', false, &D::kDunmorClear, nullptr, 0, -1, &D::kToolTipClear, {"Action"}},
    {K::Label, "Label", "AverageText", 1391, 1513, 139, 20, false, 12, C::White, 'l', false, LITERAL("avgcolor"), nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "SampleSizeText", 1391, 1460, 127, 20, true, 12, C::White, 'l', false, LITERAL("Magnifier grid:"), nullptr, 0, -1, nullptr, {}},
    {K::PopupMenu, "PopupMenu", "SampleSizePopup", 1388, 1486, 88, 20, true, 12, C::None, 'l', false, nullptr, LITERAL("1x1\r3x3\r5x5\r7x7\r9x9\r11x11\r13x13"), 0, -1, nullptr, {"Change"}},
    {K::PopupMenu, "PopupMenu", "ProfilesPopup", 634, 644, 350, 20, false, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"Change"}},
    {K::Label, "Label", "ProfilesLabel", 394, 644, 233, 20, false, 14, C::NearWhite, 'r', false, &D::kDeviceToSimulate, nullptr, 0, -1, nullptr, {}},
    {K::PopupMenu, "PopupMenu", "IntentPopup", 634, 671, 350, 20, false, 0, C::None, 'l', false, nullptr, &IntentRows, 0, -1, &D::kToolTipRenderingIntent, {"Change"}},
    {K::Label, "Label", "IntentLabel", 394, 671, 233, 20, false, 14, C::NearWhite, 'r', false, &Q::kRenderingIntent, nullptr, 0, -1, &D::kToolTipRenderingIntent, {}},
    {K::CheckBox, "CheckBox", "BlackPointBox", 698, 707, 20, 22, false, 12, C::None, 'l', false, nullptr, nullptr, 0, 1, &D::kToolTipBlackPointCompensation, {"Action"}},
    {K::Label, "Label", "BlackPointLabel", 719, 707, 290, 20, false, 14, C::NearWhite, 'l', false, &D::kBlackPointCompensation, nullptr, 0, -1, &D::kToolTipBlackPointCompensation, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "SimulatePaperColorBox", 1619, 1331, 20, 22, false, 12, C::None, 'l', false, nullptr, nullptr, 0, 1, nullptr, {"Action"}},
    {K::Label, "Label", "SimulatePaperColorLabel", 1641, 1332, 277, 20, false, 14, C::Black, 'l', false, &D::kSimulatePaperColor, nullptr, 0, -1, nullptr, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "SimulateBlackInkBox", 1619, 1353, 20, 22, false, 12, C::None, 'l', false, nullptr, nullptr, 0, 1, nullptr, {"Action"}},
    {K::Label, "Label", "SimulateBlackInkLabel", 1641, 1354, 277, 20, false, 14, C::Black, 'l', false, &D::kSimulateBlackInk, nullptr, 0, -1, nullptr, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "PreviewBox", 998, 645, 20, 22, false, 12, C::None, 'l', false, nullptr, nullptr, 0, 0, &D::kToolTipPreview, {"Action"}},
    {K::Label, "Label", "PreviewLabel", 1019, 645, 211, 20, false, 14, C::NearWhite, 'l', false, &D::kPreview, nullptr, 0, -1, &D::kToolTipPreview, {"MouseDown"}},
    {K::PopupMenu, "PopupMenu", "TypeFilterPopup", 498, 708, 184, 20, false, 0, C::None, 'l', false, nullptr, &TypeRows, 0, -1, &D::kToolTipShow, {"Change"}},
    {K::TextField, "TextField", "NameFilterField", 2145, 1347, 172, 20, false, 12, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"TextChange"}},
    {K::Label, "Label", "NameFilterLabel", 1587, 1697, 72, 20, false, 12, C::Black, 'r', false, &D::kName, nullptr, 0, -1, nullptr, {}},
    {K::PopupMenu, "PopupMenu", "DomainFilterPopup", 1457, 1193, 172, 20, false, 12, C::None, 'l', false, nullptr, &DomainRows, 0, -1, nullptr, {"Change"}},
    {K::PopupMenu, "PopupMenu", "CreatorFilterPopup", 2145, 1288, 172, 20, false, 12, C::None, 'l', false, nullptr, &CreatorRows, 0, -1, nullptr, {"Change"}},
    {K::Label, "Label", "GamutWarningLabel", 1019, 673, 211, 20, false, 14, C::NearWhite, 'l', false, &D::kGamutWarning, nullptr, 0, -1, &D::kToolTipGamutWarning, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "GamutWarningBox", 998, 672, 20, 22, false, 12, C::None, 'l', false, nullptr, nullptr, 0, 0, &D::kToolTipGamutWarning, {"Action"}},
    {K::Label, "Label", "WorkingSpaceLabel", 1213, 1572, 176, 20, true, 11, C::Black, 'r', false, &D::kRGBWorkingSpace, nullptr, 0, -1, nullptr, {}},
    {K::PopupMenu, "PopupMenu", "WorkingSpacePopup", 1402, 1572, 173, 20, true, 11, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {"Change"}},
    {K::PopupMenu, "PopupMenu", "ProofingIntentPopup", 1421, 1346, 172, 20, false, 12, C::None, 'l', false, nullptr, &IntentRows, 2, -1, nullptr, {"Change"}},
    {K::Label, "Label", "ProofingIntentLabel", 1303, 1346, 111, 20, false, 12, C::Black, 'r', false, LITERAL("Proof Int:"), nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "WorkingSpaceConversionLabel", 1411, 1648, 159, 32, true, 11, C::Black, 'l', true, LITERAL("Convert mismatched files to RGB Working Space"), nullptr, 0, -1, nullptr, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "WorkingSpaceConversionBox", 1389, 1646, 18, 18, true, 10, C::None, 'l', false, nullptr, nullptr, 0, 1, nullptr, {}},
    {K::CheckBox, "CheckBox", "WarnConversionBox", 1409, 1677, 18, 18, true, 10, C::None, 'l', false, nullptr, nullptr, 0, 1, nullptr, {}},
    {K::Label, "Label", "WarnConversionLabel", 1431, 1677, 131, 20, true, 11, C::Black, 'l', false, LITERAL("and warn"), nullptr, 0, -1, nullptr, {"MouseDown"}},
    {K::CheckBox, "CheckBox", "WarnAssignBox", 1389, 1699, 18, 18, true, 10, C::None, 'l', false, nullptr, nullptr, 0, 1, nullptr, {}},
    {K::Label, "Label", "WarnAssignLabel", 1411, 1702, 183, 32, true, 11, C::Black, 'l', true, LITERAL("Warn when assigning RGB Working Space to untagged files"), nullptr, 0, -1, nullptr, {"MouseDown"}},
    {K::BetterButton, "BetterLookingButton", "AdvancedSettingsButton", 110, 708, 195, 20, true, 13, C::None, 'l', false, &Vask3_10_Strings::IDS_AdvancedSettings, nullptr, 0, -1, &D::kToolTipAdvancedSettings, {"Action"}},
    {K::Label, "Label", "CreatorFilterLabel", 1574, 1638, 86, 20, false, 12, C::Black, 'r', false, &D::kCreator, nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "DomainFilterLabel", 1574, 1664, 85, 20, false, 12, C::Black, 'r', false, &D::kDomain, nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "TypeFilterLabel", 389, 708, 103, 20, false, 14, C::NearWhite, 'r', false, &D::kShow, nullptr, 0, -1, &D::kToolTipShow, {}},
    {K::BetterButton, "BetterLookingButton", "SourceButtonFolder", 23, 810, 160, 20, true, 13, C::None, 'l', false, &D::kAddFolder, nullptr, 0, -1, &D::kToolTipAddFolder, {"Action"}},
    {K::BetterButton, "BetterLookingButton", "SourceButtonFiles", 196, 810, 160, 20, true, 13, C::None, 'l', false, &D::kAddFiles, nullptr, 0, -1, &D::kToolTipAddFiles, {"Action"}},
    {K::Label, "Label", "ScaleFactorLabel", 427, 351, 98, 20, true, 0, C::NearWhite, 'c', false, LITERAL("57.5%"), nullptr, 0, -1, &D::kToolTipScaling, {}},
    {K::Label, "Label", "ScalingLabel", 409, 331, 138, 20, true, 0, C::NearWhite, 'c', false, &D::kScaling, nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "PresetsLabel", 415, 561, 128, 37, false, 0, C::NearWhite, 'c', true, &D::kPresets, nullptr, 0, -1, nullptr, {}},
    {K::PopupMenu, "PopupMenu", "PresetPopup", 425, 600, 109, 20, false, 0, C::None, 'l', false, nullptr, &PresetRows, 0, -1, &D::kToolTipPresets, {"Change"}},
    {K::BetterButton, "BetterLookingButton", "CloseButton", 1083, 708, 135, 20, true, 13, C::None, 'l', false, &D::kDunmorClose, nullptr, 0, -1, nullptr, {"Action"}},
    {K::BevelButton, "BevelButton", "FullScreenB", 463, 219, 32, 32, true, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, &D::kToolTipFullScreen, {"Action"}},
    {K::ProgressBar, "ProgressBar", "ProgressBar1", 796, 792, 275, 25, false, 0, C::None, 'l', false, nullptr, nullptr, 0, -1, nullptr, {}},
    {K::Label, "Label", "ProgressLabel", 618, 792, 162, 27, false, 14, C::White, 'r', false, &D::kLoading, nullptr, 0, -1, nullptr, {}},
    {K::PushButton, "PushButton", "HelpButton", 427, 401, 101, 20, true, 13, C::None, 'l', false, &Q::kHelp, nullptr, 0, -1, nullptr, {"Action"}},
  };
  // clang-format on
  return table;
}

// An empty host is a valid one for messages: Alert drops them when no callback was given.
SoftProofDialog::SoftProofDialog() : SoftProofDialog(Host{}) {}

// Layout comes first, so that the window has its title, size and colours before controls are added
// to it.
SoftProofDialog::SoftProofDialog(Host host) : fHost(std::move(host)) {
  Layout();
  CreateControls();
}

SoftProofDialog::~SoftProofDialog() = default;

// While a paint is under way the message is put off and this method is called again from the event
// loop, where the same test is made anew. The call that waits holds a weak pointer, so a window
// closed in the meantime is not kept alive and its message is dropped. The same happens to a
// message put off while no shared pointer owns the window, as during construction, since
// weak_from_this is empty then.
void SoftProofDialog::Alert(const std::string& message) const {
  if (!fHost.alert) return;
  if (fw::Painting()) {
    // The alert's window would paint inside this paint.
    fw::CallLater(0, [window = weak_from_this(), message] {
      // The weak pointer is to the base window class, hence the cast back; it holds because the
      // pointer was taken from this very object.
      if (const std::shared_ptr<const fw::Window> w = window.lock())
        static_cast<const SoftProofDialog&>(*w).Alert(message);
    });
    return;
  }
  fHost.alert(message);
}

void SoftProofDialog::Layout() {
  fw::FormStep(this, __func__);
  SetTitle(DunmorStrings::kSoftProofTitle());
  Globals::CentreOnScreen(*this, kDesignWidth, kDesignHeight, Globals::ScreenArea::kWhole);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetKind(fw::WindowKind::Document);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetVisible(true);
  SetBackgroundColor(fw::ColorGroup(fw::RGB(47, 47, 47)));
  SetHasBackgroundColor(true);
  SetMenuBarVisible(true);
}

// Works in two passes. The first makes each row's control and sets its values; the second binds
// the events from the list gathered in between. Setting a popup's row or a check box's value in
// the first pass therefore finds no callback to run, and no handler sees a window that is half
// built.
void SoftProofDialog::CreateControls() {
  fw::FormStep(this, __func__);
  std::vector<std::pair<fw::Control*, const ControlRow*>> made;
  for (const ControlRow& s : ControlTable()) {
    fCreationOrder.push_back(s.name);
    fw::Control* c = nullptr;
    // Each kind needs a case here: a kind without one would leave the pointer null, and it is used
    // unchecked from the tool tip on.
    switch (s.kind) {
      // The key timer is no control: the window keeps it in a member of its own, and the row is
      // listed with a null control so that its events are still bound. The continue skips all the
      // settings below, which need a control.
      case Kind::KeyTimer:
        shiftTimer_ = std::make_unique<proofcore::ShiftKeyTimer>();
        shiftTimer_->SetEnabled(true);
        made.emplace_back(nullptr, &s);
        continue;
      case Kind::Label: c = &Add<fw::Label>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::Canvas: c = &Add<fw::Canvas>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::ProofCanvas: c = &Add<SoftProofCanvas>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::ListBox: c = &Add<SoftProofListbox>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::Loupe: c = &Add<MagnifierCanvas>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::ToolButton: c = &Add<ZivoToolButton>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::Rectangle: c = &Add<fw::Rectangle>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::PushButton: c = &Add<fw::PushButton>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::BetterButton: c = &Add<BetterLookingButton>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::PopupMenu: c = &Add<fw::PopupMenu>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::CheckBox: c = &Add<fw::CheckBox>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::TextField: c = &Add<fw::TextField>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::BevelButton: c = &Add<fw::BevelButton>(s.name, s.left, s.top, s.width, s.height); break;
      case Kind::ProgressBar: c = &Add<fw::ProgressBar>(s.name, s.left, s.top, s.width, s.height); break;
    }
    // Texts, pictures, tool tip and rows first, then the design values.
    const std::string text = s.text ? s.text({}) : std::string();
    // The casts ask for a base class, so a control of a derived class gets its text here too. A
    // row without a text function sets an empty text.
    if (auto* l = dynamic_cast<fw::Label*>(c)) l->SetText(text);
    if (auto* b = dynamic_cast<fw::PushButton*>(c)) b->SetCaption(text);
    // ProfilesPopup and WorkingSpacePopup have no row function in the table, so they leave this
    // method empty.
    if (auto* p = dynamic_cast<fw::PopupMenu*>(c); p && s.rows) p->AddRows(s.rows({}));
    if (s.tooltip) c->SetTooltip(s.tooltip({}));
    if (s.kind == Kind::Canvas) static_cast<fw::Canvas*>(c)->SetBackdrop(Tavrel5Icon());
    if (s.kind == Kind::ToolButton) {
      // The selection shows the button's kept pictures (DoSelect, DoUnselect):
      // both are its icon, so selecting a tool never blanks it.
      auto* tool = static_cast<ZivoToolButton*>(c);
      // The name picks the icon, and every tool button other than MagnifierButton gets the hand; a
      // third tool would need its own test here.
      const fw::Picture icon = std::string(s.name) == "MagnifierButton" ? MagnifierButtonIcon() : HandButtonIcon();
      tool->SetPictures(icon, icon);
      tool->SetIcon(icon);
    }
    if (s.kind == Kind::BevelButton) static_cast<fw::BevelButton*>(c)->SetIcon(FullScreenButtonIcon());

    c->SetVisible(s.visible);
    // A size of 0 in the table leaves the control's own default font size alone.
    if (s.fontSize > 0) c->SetFontSize(s.fontSize);
    if (auto* l = dynamic_cast<fw::Label*>(c)) {
      l->SetTextColor(ColorOf(s.color));
      l->SetAlignment(AlignmentOf(s.align));
      l->SetMultiline(s.wrap);
    }
    // The selection has to follow AddRows, and a popup that is still empty is passed over, as it
    // has no row to select. For ProofingIntentPopup the table gives 2, so it starts on the
    // relative colorimetric row; the other filled popups start on row 0.
    if (auto* p = dynamic_cast<fw::PopupMenu*>(c); p && p->RowCount() > 0) p->SetListIndex(s.selected);
    if (auto* b = dynamic_cast<fw::CheckBox*>(c)) {
      // The words beside a box belong to a separate label, whose MouseDown event the table binds,
      // so the box's own caption stays empty.
      b->SetCaption("");
      // Only 1 ticks the box. 0 means a box that starts unticked, as PreviewBox and
      // GamutWarningBox do, and -1 marks rows that are no check box.
      b->SetValue(s.check == 1);
    }
    if (auto* b = dynamic_cast<fw::PushButton*>(c)) {
      b->SetDefault(false);  // neither Return nor Escape presses a button
      b->SetCancel(false);
    }
    // Settings that belong to one kind come after the shared ones above, so where both touch a
    // property, the value set here is the one that stays.
    switch (s.kind) {
      case Kind::ListBox: {
        auto* list = static_cast<SoftProofListbox*>(c);
        list->SetColumnCount(1);
        list->SetHasHeader(true);
        list->SetHeading(0, "");  // the list's opening names the column
        list->SetDefaultRowHeight(24);
        list->SetHasBorder(true);
        list->SetHasHorizontalScrollBar(false);  // a vertical scroll bar only, always shown
        list->SetVerticalScrollBarAlwaysShown(true);
        list->SetColumnsResizable(false);
        list->SetRequiresSelection(false);
        break;
      }
      case Kind::ProofCanvas: c->SetAllowFocus(false); break;
      case Kind::Loupe: c->SetLocks(false, false, false, false); break;  // bound to no edge of the window
      case Kind::ToolButton:
        static_cast<ZivoToolButton*>(c)->SetBackColor(fw::RGB(230, 230, 230));
        static_cast<ZivoToolButton*>(c)->SetHasBackColor(true);
        c->SetAllowFocus(false);
        break;
      case Kind::BevelButton:
        static_cast<fw::BevelButton*>(c)->SetBackColor(fw::RGB(240, 240, 240));
        static_cast<fw::BevelButton*>(c)->SetHasBackColor(true);
        break;
      case Kind::Rectangle: {
        auto* r = static_cast<fw::Rectangle*>(c);
        r->SetFillColor(fw::RGB(255, 255, 255));
        r->SetBorderColor(fw::RGB(0, 0, 0));
        r->SetBorderThickness(1);
        break;
      }
      case Kind::ProgressBar: {
        auto* bar = static_cast<fw::ProgressBar*>(c);
        bar->SetMaximum(100);
        bar->SetValue(50);
        break;
      }
      case Kind::TextField: {
        auto* field = static_cast<fw::TextField*>(c);
        field->SetText("");
        field->SetPassword(false);
        field->SetReadOnly(false);
        field->SetBackgroundColor(fw::RGB(255, 255, 255));
        break;
      }
      default: break;
    }
    made.emplace_back(c, &s);
  }
  // The handlers last, so that building raises none of them.
  for (const auto& [control, row] : made) BindHandlers(control, *row);
}

// The name is recorded before its method runs, so a handler raised from within another stands
// after it in the list. Names without a branch here are recorded and otherwise ignored. That is
// what the events with arguments rely on: mouse moves, mouse presses, drops and cell painting pass
// through for the record, and their callers then call the method with its arguments. A new event
// without arguments needs a branch here as well as its entry in the table.
void SoftProofDialog::Handle(const std::string& handler) {
  fHandlerCalls.push_back(handler);
  if (handler == "ProfilesPopup_Change") {
    ProfilesPopup_Change();
  } else if (handler == "WorkingSpacePopup_Change") {
    WorkingSpacePopup_Change();
  } else if (handler == "FileListBox_Change") {
    FileListBox_Change();
  } else if (handler == "FileListBox_Open") {
    FileListBox_Open();
  } else if (handler == "EmptyRect_Open") {
    EmptyRect_Open();
  } else if (handler == "FileListBox_MouseEnter") {
    FileListBox_MouseEnter();
  } else if (handler == "FileListBox_MouseExit") {
    FileListBox_MouseExit();
  } else if (handler == "CloseButton_Action") {
    CloseButton_Action();
  } else if (handler == "AdvancedSettingsButton_Action") {
    AdvancedSettingsButton_Action();
  } else if (handler == "HelpButton_Action") {
    HelpButton_Action();
  } else if (handler == "FullScreenB_Action") {
    FullScreenB_Action();
  } else if (handler == "ResetCropButton_Action") {
    ResetCropButton_Action();
  } else if (handler == "ClearButton_Action") {
    ClearButton_Action();
  } else if (handler == "SourceButton_Action") {
    SourceButton_Action();
  } else if (handler == "SourceButtonFiles_Action") {
    SourceButtonFiles_Action();
  } else if (handler == "SourceButtonFolder_Action") {
    SourceButtonFolder_Action();
  } else if (handler == "IntentPopup_Change") {
    IntentPopup_Change();
  } else if (handler == "ProofingIntentPopup_Change") {
    ProofingIntentPopup_Change();
  } else if (handler == "BlackPointBox_Action") {
    BlackPointBox_Action();
  } else if (handler == "GamutWarningBox_Action") {
    GamutWarningBox_Action();
  } else if (handler == "PreviewBox_Action") {
    PreviewBox_Action();
  } else if (handler == "SimulatePaperColorBox_Action") {
    SimulatePaperColorBox_Action();
  } else if (handler == "SimulateBlackInkBox_Action") {
    SimulateBlackInkBox_Action();
  } else if (handler == "MagnifierButton_Action") {
    MagnifierButton_Action();
  } else if (handler == "HandButton_Action") {
    HandButton_Action();
  } else if (handler == "ShiftTimer_KeyDown") {
    ShiftTimer_KeyDown();
  } else if (handler == "ShiftTimer_KeyUp") {
    ShiftTimer_KeyUp();
  } else if (handler == "ShiftTimer_KeyTempHandToolDown") {
    ShiftTimer_KeyTempHandToolDown();
  } else if (handler == "ShiftTimer_KeyTempHandToolUp") {
    ShiftTimer_KeyTempHandToolUp();
  } else if (handler == "SampleSizePopup_Change") {
    SampleSizePopup_Change();
  } else if (handler == "PresetPopup_Change") {
    PresetPopup_Change();
  } else if (handler == "TypeFilterPopup_Change") {
    TypeFilterPopup_Change();
  } else if (handler == "DomainFilterPopup_Change") {
    DomainFilterPopup_Change();
  } else if (handler == "CreatorFilterPopup_Change") {
    CreatorFilterPopup_Change();
  } else if (handler == "NameFilterField_TextChange") {
    NameFilterField_TextChange();
  }
}

// Handle only records the name, as it has no branch for a MouseDown event. The label's own method
// then decides the result, which goes back to the control that raised the press; a label not
// listed here answers false.
bool SoftProofDialog::HandleMouseDown(const std::string& handler, int x, int y) {
  Handle(handler);
  if (handler == "BlackPointLabel_MouseDown") return BlackPointLabel_MouseDown(x, y);
  if (handler == "SimulatePaperColorLabel_MouseDown") return SimulatePaperColorLabel_MouseDown(x, y);
  if (handler == "SimulateBlackInkLabel_MouseDown") return SimulateBlackInkLabel_MouseDown(x, y);
  if (handler == "PreviewLabel_MouseDown") return PreviewLabel_MouseDown(x, y);
  if (handler == "GamutWarningLabel_MouseDown") return GamutWarningLabel_MouseDown(x, y);
  if (handler == "WorkingSpaceConversionLabel_MouseDown") return WorkingSpaceConversionLabel_MouseDown(x, y);
  if (handler == "WarnConversionLabel_MouseDown") return WarnConversionLabel_MouseDown(x, y);
  if (handler == "WarnAssignLabel_MouseDown") return WarnAssignLabel_MouseDown(x, y);
  return false;
}

// Joins the row's name and the event's name, so BlackPointBox with Action becomes
// "BlackPointBox_Action". The callbacks outlive this loop, so they capture that string by value.
// An event name that no branch below knows, or one the control's class has no callback for, binds
// nothing and raises no error.
void SoftProofDialog::BindHandlers(fw::Control* c, const ControlRow& row) {
  for (const char* event : row.events) {
    const std::string handler = std::string(row.name) + "_" + event;
    const std::string e = event;
    auto call = [this, handler] { Handle(handler); };
    // This branch has to come before the others, as the key timer's row arrives with a null
    // control and the branches for mouse and opening events use the pointer unchecked.
    if (row.kind == Kind::KeyTimer) {
      proofcore::ShiftKeyTimer& t = *shiftTimer_;
      if (e == "KeyDown") t.onKeyDown = call;
      if (e == "KeyUp") t.onKeyUp = call;
      if (e == "KeyTempHandToolUp") t.onKeyTempHandToolUp = call;
      if (e == "KeyTempHandToolDown") t.onKeyTempHandToolDown = call;
      continue;
    }
    if (e == "Action") {
      if (auto* b = dynamic_cast<fw::PushButton*>(c)) b->onAction = call;
      if (auto* b = dynamic_cast<fw::CheckBox*>(c)) b->onAction = call;
      if (auto* b = dynamic_cast<fw::BevelButton*>(c)) b->onAction = call;
    } else if (e == "Change") {
      if (auto* p = dynamic_cast<fw::PopupMenu*>(c)) p->onChange = call;
      if (auto* l = dynamic_cast<fw::ListBox*>(c)) l->onChange = call;
    } else if (e == "MouseDown") {
      c->onMouseDown = [this, handler](int x, int y) { return HandleMouseDown(handler, x, y); };
    } else if (e == "MouseMove") {
      // The record comes first, then the method with its coordinates. The test of the name keeps
      // another control that is given a MouseMove event from moving the list's hover line.
      c->onMouseMove = [this, handler](int x, int y) {
        Handle(handler);
        if (handler == "FileListBox_MouseMove") FileListBox_MouseMove(x, y);
      };
    } else if (e == "MouseEnter") {
      c->onMouseEnter = call;
    } else if (e == "MouseExit") {
      c->onMouseExit = call;
    } else if (e == "Open") {
      c->onOpening = call;
    } else if (e == "TextChange") {
      if (auto* f = dynamic_cast<fw::TextField*>(c)) f->onTextChange = call;
    } else if (e == "CellBackgroundPaint") {
      if (auto* l = dynamic_cast<fw::ListBox*>(c))
        l->onPaintCellBackground = [this, handler](fw::Graphics& g, int row, int column) {
          Handle(handler);
          // Another list's handler name stops the expression at false, the same answer
          // FileListBox_CellBackgroundPaint gives after painting its stripes, which lets the list
          // go on drawing over the background.
          return handler == "FileListBox_CellBackgroundPaint" && FileListBox_CellBackgroundPaint(g, row, column);
        };
    } else if (e == "DropObject") {
      if (auto* r = dynamic_cast<fw::Rectangle*>(c))
        r->onDropObject = [this, handler](const std::vector<fw::FolderItem>& items) {
          Handle(handler);
          if (handler == "EmptyRect_DropObject") EmptyRect_DropObject(items);
        };
    }
  }
}

// --- sizing and screen fit ------------------------------------------------------------

bool SoftProofDialog::DoTestScreenSizes(int64_t& minH, int64_t& minW) const {
  // minH becomes the smallest usable height of all screens, and minW the smallest usable width
  // among the screens at least 1000 high. With screens of 1920 x 1040 and 1280 x 760 the result is
  // minH 760 and minW 1920: the low screen does not count for the width. If no screen is tall
  // enough, minW keeps its start value of 9999, which DoChooseLayout never reads, since it looks
  // at the width only when minH is 1000 or more. Without a screen both arguments stay as they
  // were.
  const int count = fw::ScreenCount();
  if (count == 0) return false;
  minH = 9999;
  minW = 9999;
  for (int i = 0; i < count; ++i) {
    const fw::Rect a = fw::ScreenAt(i).available;
    minH = std::min<int64_t>(minH, a.height);
    if (a.height >= 1000) minW = std::min<int64_t>(minW, a.width);
  }
  return true;
}

// The smallest screen decides, so the layout suits all of them. Under 800 the window shrinks; at
// 1000 or more with a width of 1400 or more it grows; anything between keeps the design size. A
// usable area of 1440 x 875 thus changes nothing, and so does one of 1280 x 1000. Both resizes add
// to or take from the present bounds, so a second call would apply the change twice.
void SoftProofDialog::DoChooseLayout() {
  int64_t minH = 0, minW = 0;
  if (!DoTestScreenSizes(minH, minW)) return;
  if (minH < 800) DoResizeForSmallerHeight();
  else if (minH >= 1000 && minW >= 1400) DoResizeForLargerHeight();
}

// To be called once the canvas has its new bounds, for the shape saved here is the one
// DoSetupInitialScaling goes back to before it fits an image. Saving earlier would bring the old
// size back with the next image.
void SoftProofDialog::ReshapeCanvas() {
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.SaveShape();
  canvas.SetAspectRatio();
  canvas.SetDirty(true);
  canvas.SetupPreviewPictures();
  AlignEmptyRect();
}

void SoftProofDialog::AlignEmptyRect() {
  // The drop area stands where the canvas will show the images, so that it
  // is in view while the list is empty.
  fw::Rectangle& drop = *EmptyRect();
  // A hidden drop area keeps the bounds it had; it follows the canvas again at the first call made
  // while it is visible.
  if (!drop.Visible()) return;
  const SoftProofCanvas& canvas = *OurSoftProofCanvas();
  drop.SetBounds({canvas.Left(), canvas.Top(), canvas.Width(), canvas.Height()});
}

// The canvas keeps its left edge and takes the whole growth, so the tools between list and canvas
// need no move. The list grows in height only, and what stands below it moves down. The controls
// below the canvas move down and right, which keeps CloseButton flush with the canvas: both right
// edges are at 1218 in the design (1083 + 135 and 551 + 667) and both move by the same width. The
// canvas is reshaped last, when its bounds are final.
void SoftProofDialog::DoResizeForLargerHeight() {
  constexpr int dw = kLargerWidthGrowth, dh = kLargerHeightGrowth;
  SetWidth(Width() + dw);
  SetHeight(Height() + dh);
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.SetWidth(canvas.Width() + dw);
  canvas.SetHeight(canvas.Height() + dh);
  for (fw::Control* c : std::initializer_list<fw::Control*>{PromptText(), ImageName()}) c->SetWidth(c->Width() + dw);
  FileListBox()->SetHeight(FileListBox()->Height() + dh);
  for (fw::Control* c : std::initializer_list<fw::Control*>{SourceButtonFiles(), SourceButtonFolder(), EmptyRect(),
                                                             FullName(), AdvancedSettingsButton()})
    c->SetTop(c->Top() + dh);
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           ProfilesLabel(), ProfilesPopup(), PreviewBox(), PreviewLabel(), IntentLabel(), IntentPopup(),
           GamutWarningBox(), GamutWarningLabel(), TypeFilterLabel(), TypeFilterPopup(), BlackPointBox(),
           BlackPointLabel(), CloseButton()}) {
    c->SetTop(c->Top() + dh);
    c->SetLeft(c->Left() + dw);
  }
  ReshapeCanvas();
}

// The window keeps its width and loses height. The canvas becomes lower, takes a 4:3 shape and
// moves right, and the list takes over the room this frees. The tools between them move along with
// the canvas's left edge.
void SoftProofDialog::DoResizeForSmallerHeight() {
  constexpr int dh = kSmallerHeightLoss;
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  // Read before the canvas is resized, as the shift below is measured against the old width.
  const int w0 = canvas.Width();
  canvas.SetHeight(canvas.Height() - dh);
  // Uses the height just set, so the two calls cannot change places. The fraction is cut off.
  canvas.SetWidth(static_cast<int>(canvas.Height() * 4.0 / 3.0));
  // The shift is the width lost plus 3, so the canvas's right edge ends 3 to the right of where it
  // was. Were the height loss 100, the design canvas of 667 x 500 would become 533 x 400, d would
  // be 137, and the right edge would go from 1218 to 688 + 533 = 1221.
  const int d = w0 - canvas.Width() + 3;
  canvas.SetLeft(canvas.Left() + d);
  ReshapeCanvas();
  ImageName()->SetLeft(ImageName()->Left() + d);
  // Losing in width what it gained on the left, the name line keeps its right edge.
  ImageName()->SetWidth(ImageName()->Width() - d);
  for (fw::Control* c : std::initializer_list<fw::Control*>{MagnifierButton(), HandButton(), FullScreenB(),
                                                             ResetCropButton(), ScalingLabel(), ScaleFactorLabel(),
                                                             PresetsLabel(), PresetPopup()})
    c->SetLeft(c->Left() + d);
  // The list grows by 5 less than the tools move, which widens the gap between them by 5.
  // ClearButton moves by the same amount as the list's right edge, to stay at its end.
  FileListBox()->SetWidth(FileListBox()->Width() + (d - 5));
  FileListBox()->SetHeight(FileListBox()->Height() - dh);
  ClearButton()->SetLeft(ClearButton()->Left() + (d - 5));
  FullName()->SetTop(FullName()->Top() - dh);
  fw::Control& advanced = *AdvancedSettingsButton();
  // Half of the list's growth keeps the button in the same place relative to the list's middle.
  advanced.SetLeft(static_cast<int>(advanced.Left() + (d - 5) / 2.0));
  advanced.SetTop(advanced.Top() - dh);
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           ProfilesLabel(), ProfilesPopup(), PreviewBox(), PreviewLabel(), IntentLabel(), IntentPopup(),
           GamutWarningBox(), GamutWarningLabel(), TypeFilterLabel(), TypeFilterPopup(), BlackPointBox(),
           BlackPointLabel(), CloseButton()})
    c->SetTop(c->Top() - dh);
  SetHeight(Height() - dh);
  AlignEmptyRect();
}

// Works out which part of the image, in image pixels, fills the canvas when the whole image is in
// view, and makes it the current view and the saved one. A size that cannot be used returns false
// before anything is changed, the canvas's shape included. RefreshOnce may call it twice for one
// image, the second time when the picture turns out to have another size than its header told.
bool SoftProofDialog::DoSetupInitialScaling(int64_t w, int64_t h, bool restore) {
  // A size of 0 or less means the header could not be read: nothing to fit.
  if (w <= 0 || h <= 0) return false;
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  // The previous image may have left the canvas fitted to its own ratio. Going back to the saved
  // shape first keeps one fit from building on another.
  canvas.RestoreShape();
  fImageWidth = w;
  fImageHeight = h;
  fImageRatio = static_cast<double>(w) / static_cast<double>(h);
  fSZoomScale = 1.0;
  // Decided on the restored shape, before BestFitToShape works on the canvas. Equal ratios count
  // as taller.
  const bool relativelyTaller = canvas.fRatio >= fImageRatio;
  canvas.BestFitToShape(fImageRatio);
  // The side that limits the fit is taken whole and the other follows from the canvas's ratio. A
  // 2000 x 3000 image has a ratio of about 0.67, below the design canvas's 667 / 500 = 1.334, so
  // the height leads: fSH is 3000, and on a canvas 500 high the scale is 3000 / 500 = 6 image
  // pixels to one canvas pixel. For a wider image the same is done with the width.
  if (relativelyTaller) {
    fSH = h;
    fSW = static_cast<int64_t>(canvas.fRatio * static_cast<double>(h));
    fSImageToCanvasBestFitScale = static_cast<double>(fSH) / canvas.Height();
  } else {
    fSW = w;
    fSH = static_cast<int64_t>(static_cast<double>(w) / canvas.fRatio);
    fSImageToCanvasBestFitScale = static_cast<double>(fSW) / canvas.Width();
  }
  fSX = 0;
  fSY = 0;
  // The limits are the image's own size, not that of the view, which can be larger than the image
  // along the side that does not limit the fit.
  fSMaxX = w;
  fSMaxY = h;
  fSavedSX = fSX;
  fSavedSY = fSY;
  fSavedSW = fSW;
  fSavedSH = fSH;
  // Comes after the fit, so that nothing above overwrites what the crop brings back. The saved
  // values were copied before it and hold the plain fit. The crop is freed once loaded, so it
  // serves one restore.
  if (restore) {
    DoLoadImageCrop();
    DoFreeImageCrop();
  }
  // RefreshOnce compares the next image's ratio with this one to decide whether to black out the
  // preview, and does so before it calls this method; after the call the two would be equal. Going
  // from 3:2 to 4:3 gives 1.5 against 1.333, a difference above its limit of 0.05.
  fLastImageRatio = fImageRatio;
  return true;
}

// Edges that touch count as inside. The test takes the screen's full bounds, not the usable area
// that DoTestScreenSizes measures, and an index that names no screen gives false.
bool SoftProofDialog::InScreenCompletely(int64_t i) const {
  if (i < 0 || i >= fw::ScreenCount()) return false;
  const fw::Rect s = fw::ScreenAt(static_cast<int>(i)).bounds;
  return Top() >= s.top && Left() >= s.left && Left() + Width() <= s.left + s.width &&
         Top() + Height() <= s.top + s.height;
}

// Looks for the screen that holds the window's left edge once that edge has passed the left side
// of the last screen. With the last screen starting at 0 and a neighbour spanning -1920 to 0, a
// window at -200 gives the neighbour's index. The comparison is strict, so an edge exactly on a
// screen's border matches neither side. When the edge has not passed, i is left as it was; when no
// screen matches, it is -1.
bool SoftProofDialog::InScreenToLeftPartial(int64_t& i) const {
  if (Left() >= fLastScreenLeft) return false;
  i = -1;
  for (int k = 0; k < fw::ScreenCount(); ++k) {
    const fw::Rect s = fw::ScreenAt(k).bounds;
    if (s.left < Left() && Left() < s.left + s.width) {
      i = k;
      break;
    }
  }
  return i != -1;
}

// The mirror image of InScreenToLeftPartial, made with the right edge. With the last screen
// spanning 0 to 1920 and a neighbour from 1920 to 3840, a window whose right edge is at 2100 gives
// the neighbour's index. The argument i follows the same rules as there.
bool SoftProofDialog::InScreenToRightPartial(int64_t& i) const {
  const int64_t right = Left() + Width();
  if (right <= fLastScreenLeft + fLastScreenWidth) return false;
  i = -1;
  for (int k = 0; k < fw::ScreenCount(); ++k) {
    const fw::Rect s = fw::ScreenAt(k).bounds;
    if (s.left < right && right < s.left + s.width) {
      i = k;
      break;
    }
  }
  return i != -1;
}

// Moving a window can raise many of these events. The first one starts the watcher, and as long as
// that exists the later ones return at once.
void SoftProofDialog::Event_Moved() {
  if (fWindowMovedTimer) return;
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, 50);
  fWindowMovedTimer->Start();
}

void SoftProofDialog::DoWindowsWindowMovedMouseUp() {
  // Runs while the watcher still exists, so that a move event raised in the course of it meets the
  // guard in Event_Moved and starts no second watcher.
  DoMovedEvent();
  if (fWindowMovedTimer) {
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();  // the next move starts a new watcher
  }
}

// The scale is a factor, 1.0 being full size: 0.575 is shown as "57.5%". The second argument is
// not used.
void SoftProofDialog::UpdateScaleFactor(double s, double) {
  fw::Label& label = *ScaleFactorLabel();
  label.SetText(fw::Format(100.0 * s, "###.0") + "%");
  label.Refresh(true);
}
