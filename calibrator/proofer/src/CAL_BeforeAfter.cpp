/*
 * Builds the before-and-after page of the classic wizard from a table of controls and runs its two
 * tabs, the proof view and the tuning. Init binds the page to a display and loads that display's
 * stored tuning; most work after it is guarded by Prepared(). A slider movement becomes an entry
 * of mAdjustment, and LoadTuning turns the whole set into the display's table. mAfterCalibration
 * says which view is on the display, and switching views parks the sliders and adjustments and
 * brings them back. Saving, resetting and leaving the page compare or move a separate set of
 * original slider positions, which decides whether there is anything unsaved.
 */
#include "proofer/CAL_BeforeAfter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "dialogs/OKCancelDialog.h"
#include "dialogs/ShellPictures.h"
#include "fw/dialogs.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/window.h"
#include "globals/Brightness.h"
#include "globals/ErrorDisplay.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "globals/HelpPages.h"
#include "icc/ICCSupport.h"
#include "prefs/XmlPreferences.h"
#include "proofer/ProofDialog.h"
#include "softproof/ProfileTests.h"
#include "texts/DialogStrings.h"
#include "texts/DunmorStrings.h"
#include "texts/DunmorStrings2.h"
#include "texts/ProofStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"
#include "tune/TuneSliders.h"

namespace {

// A slider's form by its index: the brightness (0) from 50 to 100 at 100,
// the others from 0 to 100 at 50; line step 1, page step 20.
void GiveSliderForm(BSSliderControl& slider) {
  // The start values are the positions SlidersReset returns to: the maximum for slider 0 (100) and
  // half the maximum for the others (100 / 2 = 50).
  const bool brightness = slider.Index() == 0;
  slider.SetRange(brightness ? 50 : 0, 100);
  slider.SetValue(brightness ? 100 : 50);
  slider.SetLineStep(1);
  slider.SetPageStep(20);
}

constexpr fw::Color kNearWhite = fw::RGB(255, 254, 254);
constexpr fw::Color kWhite = fw::RGB(255, 255, 255);
constexpr fw::Color kBlack = fw::RGB(0, 0, 0);
constexpr fw::Color kButtonFace = fw::RGB(230, 230, 230);
constexpr fw::Color kBackdrop = fw::RGB(32, 32, 32);
// The tag that marks a display profile of this program.
constexpr ICCSupport::OSType kOurProfileTag = (uint32_t{'Q'} << 24) | (uint32_t{'R'} << 16) | (uint32_t{'P'} << 8) | 't';
// The calibration's table as first written, which Reset restores.
constexpr ICCSupport::OSType kBaseTableTag = (uint32_t{'M'} << 24) | (uint32_t{'V'} << 16) | (uint32_t{'0'} << 8) | '0';

// Where a control lies: on the page, on a panel of the tab panel, or in one
// of the three group boxes of the tune panel.
enum class Parent { kPage, kProofPanel, kTunePanel, kGroupBox1, kGroupBox2, kGroupBox3 };

// Each kind selects one case of CreateControls, which decides the class that is made and which
// fields of the row are read.
enum class Kind {
  kLabel,
  kCanvas,
  kPagePanel,
  kBackdrop,
  kButton,
  kGroupBox,
  kSlider,
  kPopup,
  kTimer,
  kLine,
  kBevel,
  kTool,
  kCheckBox,
};

using Text = std::string (*)(std::string_view);

// One control of the page: its class, name, place, parent, text and the
// look that differs from its class's.
struct ControlRow {
  // The font size, hidden flag and parent apply to every kind that makes a control; the colour,
  // alignment and wrapping are read for labels alone.
  Kind kind;
  const char* name;
  int left, top, width, height;
  Parent parent = Parent::kPage;
  // Called with an empty string to get the text. Labels, buttons, bevels and tools must have one,
  // because CreateControls calls it without a test; the other kinds do not read it.
  Text text = nullptr;
  double fontSize = 0;  // 0: the platform's size
  fw::Color colour = kBlack;
  fw::TextAlignment alignment = fw::TextAlignment::Default;
  bool wraps = false;
  bool hidden = false;
  // The place in m_Slider_: 0 brightness, 1 gamma, 2 and 3 the white point. It is needed because
  // the four slider rows share one name; rows of other kinds keep -1.
  int sliderIndex = -1;
};

// Has the signature of the string tables' functions, so that a row without wording can still fill
// the text field.
std::string Empty(std::string_view) { return {}; }

// The controls in their creation (and stacking) order.
const std::vector<ControlRow>& Controls() {
  using A = fw::TextAlignment;
  // Built once, at the first call. The order is more than stacking: the tab panel must come before
  // the rows that lie on it, and each group box before its children, since CreateControls uses the
  // parent as soon as it reaches the child. Places are page coordinates even inside a box:
  // GroupBox1 spans 764 to 964 and its slider 788 to 938.
  static const std::vector<ControlRow> controls = {
      {Kind::kLabel, "BeforeYouBegin", 182, 135, 792, 24, Parent::kPage, Vask3_10_WizardStrings::IDS_CAL_BeforeAfter2,
       16, kNearWhite, A::Default, true},
      {Kind::kLabel, "TavrelProofTitle", 174, 81, 800, 28, Parent::kPage, Vask3_10_Strings::IDS_TavrelTune, 20,
       kNearWhite},
      {Kind::kCanvas, "BeforeAfterCanvas", 174, 170, 574, 450},
      {Kind::kPagePanel, "m_TabPanel", 756, 191, 216, 429},
      {Kind::kBackdrop, "BrightnessSlider", 760, 405, 207, 74, Parent::kTunePanel},
      {Kind::kBackdrop, "GammaSlider", 760, 326, 207, 74, Parent::kTunePanel},
      {Kind::kBackdrop, "WhitePointSliders", 760, 203, 207, 117, Parent::kTunePanel},
      {Kind::kButton, "ActionButtonSwitch", 788, 568, 150, 22, Parent::kProofPanel,
       Vask3_10_WizardStrings::IDS_CAL_BeforeAfter_Switch},
      {Kind::kLabel, "Message11", 767, 452, 195, 100, Parent::kProofPanel, Vask3_10_Strings::IDS_Switch_UnCalibrated,
       14, kWhite, A::Center, true},
      {Kind::kLabel, "Message1", 767, 340, 195, 100, Parent::kProofPanel,
       Vask3_10_Strings::IDS_Looking_At_Calibrated_View, 14, kWhite, A::Center, true},
      {Kind::kGroupBox, "GroupBox1", 764, 424, 200, 52, Parent::kTunePanel, Empty},
      {Kind::kSlider, "m_Slider", 788, 437, 150, 16, Parent::kGroupBox1, nullptr, 0, kBlack, A::Default, false, false,
       0},
      {Kind::kLabel, "StaticText10", 873, 449, 80, 24, Parent::kGroupBox1, Vask3_10_Strings::IDS_Maximum, 14,
       kNearWhite, A::Right},
      {Kind::kLabel, "StaticText11", 775, 449, 80, 24, Parent::kGroupBox1, Vask3_10_Strings::IDS_Lower, 14, kNearWhite,
       A::Left},
      {Kind::kLabel, "StaticText2", 775, 324, 178, 24, Parent::kTunePanel, Vask3_10_Strings::IDS_Gamma, 16, kNearWhite},
      {Kind::kLabel, "StaticText12", 775, 203, 178, 24, Parent::kTunePanel, Vask3_10_Strings::IDS_WhitePoint, 16,
       kNearWhite},
      {Kind::kLabel, "StaticText3", 775, 403, 178, 24, Parent::kTunePanel, Vask3_10_Strings::IDS_Brightness, 16,
       kNearWhite},
      {Kind::kButton, "m_TavrelTuneSwitch", 788, 569, 150, 22, Parent::kTunePanel,
       Vask3_10_WizardStrings::IDS_CAL_BeforeAfter_Switch},
      {Kind::kButton, "m_TavrelTuneReset", 788, 533, 150, 22, Parent::kTunePanel, Vask3_10_Strings::IDS_Reset},
      {Kind::kButton, "m_TavrelTuneSave", 788, 497, 150, 22, Parent::kTunePanel, Vask3_10_Strings::IDS_ProfileSave},
      {Kind::kGroupBox, "GroupBox2", 764, 345, 200, 52, Parent::kTunePanel, Empty},
      {Kind::kSlider, "m_Slider", 788, 358, 150, 16, Parent::kGroupBox2, nullptr, 0, kBlack, A::Default, false, false,
       1},
      {Kind::kLabel, "StaticText9", 873, 370, 80, 24, Parent::kGroupBox2, Vask3_10_Strings::IDS_Higher, 14, kNearWhite,
       A::Right},
      {Kind::kLabel, "StaticText8", 775, 370, 80, 24, Parent::kGroupBox2, Vask3_10_Strings::IDS_Lower, 14, kNearWhite,
       A::Left},
      {Kind::kGroupBox, "GroupBox3", 764, 224, 200, 96, Parent::kTunePanel, Empty},
      {Kind::kSlider, "m_Slider", 788, 237, 150, 16, Parent::kGroupBox3, nullptr, 0, kBlack, A::Default, false, false,
       2},
      {Kind::kLabel, "StaticText4", 775, 249, 80, 24, Parent::kGroupBox3, Vask3_10_Strings::IDS_Blue, 14, kNearWhite,
       A::Left},
      {Kind::kSlider, "m_Slider", 788, 279, 150, 16, Parent::kGroupBox3, nullptr, 0, kBlack, A::Default, false, false,
       3},
      {Kind::kLabel, "StaticText5", 873, 249, 80, 24, Parent::kGroupBox3, Vask3_10_Strings::IDS_Red, 14, kNearWhite,
       A::Right},
      {Kind::kLabel, "StaticText6", 775, 291, 80, 24, Parent::kGroupBox3, Vask3_10_Strings::IDS_Purple, 14, kNearWhite,
       A::Left},
      {Kind::kLabel, "StaticText7", 873, 291, 80, 24, Parent::kGroupBox3, Vask3_10_Strings::IDS_Green, 14, kNearWhite,
       A::Right},
      {Kind::kPopup, "ProofModePopup", 438, 640, 141, 20, Parent::kPage, nullptr, 13},
      {Kind::kLabel, "ProofModeLabel", 317, 637, 114, 20, Parent::kPage, Vask3_10_WizardStringsCHANGED::kIDS_SoftProof_Image,
       13, kBlack, A::Right},
      {Kind::kTimer, "ShiftTimer", 0, 0, 0, 0},
      {Kind::kButton, "FullScreenButton", 174, 636, 130, 22, Parent::kPage,
       Vask3_10_WizardStringsCHANGED::kIDS_SoftProof_FullScreen},
      {Kind::kLine, "LineT", 0, 0, 1, 1, Parent::kPage, nullptr, 0, kBlack, A::Default, false, true},
      {Kind::kLine, "LineB", 0, 0, 1, 1, Parent::kPage, nullptr, 0, kBlack, A::Default, false, true},
      {Kind::kLine, "LineL", 0, 0, 1, 1, Parent::kPage, nullptr, 0, kBlack, A::Default, false, true},
      {Kind::kLine, "LineR", 0, 0, 1, 1, Parent::kPage, nullptr, 0, kBlack, A::Default, false, true},
      {Kind::kButton, "OpenCustomButton", 590, 636, 156, 22, Parent::kPage,
       Vask3_10_WizardStringsCHANGED::kIDS_Open_Custom},
      {Kind::kBevel, "TavrelProofButton", 756, 170, 109, 22, Parent::kPage, ProofStrings::kTavrelProofTitle},
      {Kind::kBevel, "TavrelTuneButton", 864, 170, 109, 22, Parent::kPage, Vask3_10_Strings::IDS_TavrelTune},
      {Kind::kTool, "MagnifierButton", 130, 500, 32, 32, Parent::kPage, DunmorStrings::kToolTipMagnifier, 0, kBlack,
       fw::TextAlignment::Default, false, true},
      {Kind::kTool, "HandButton", 130, 535, 32, 32, Parent::kPage, DunmorStrings::kToolTipHand, 0, kBlack,
       fw::TextAlignment::Default, false, true},
      {Kind::kBevel, "FullScreenB", 130, 588, 32, 32, Parent::kPage, DunmorStrings::kToolTipFullScreen, 0, kBlack,
       fw::TextAlignment::Default, false, true},
      {Kind::kLabel, "DarkModeLabel", 20, 169, 107, 20, Parent::kPage,
       Vask3_10_WizardStringsCHANGED::kIDS_SoftProof_DarkMode, 13, kNearWhite, A::Right, false, true},
      {Kind::kCheckBox, "DarkModeBox", 135, 169, 16, 20, Parent::kPage, nullptr, 0, kBlack, A::Default, false, true},
  };
  return controls;
}

}  // namespace

// --- the slider class ---------------------------------------------------------------------

void BSSliderControl::Event_Opening() {
  // The base class opens first, so that the height set afterwards replaces the one the control
  // table gave.
  fw::Slider::Event_Opening();
  SetHeight(kOpenedHeight);
}

// A slider starts as index 0 with that index's form. CreateControls gives the form again for the
// row's index, because the range and the start value depend on it. The handler holds the page by
// reference, so the page must outlive the slider.
CAL_BeforeAfter::m_Slider::m_Slider(CAL_BeforeAfter& page) {
  SetIndex(0);
  GiveSliderForm(*this);
  onValueChanged = [&page, this] { page.m_Slider_ValueChanged(*this); };
}

// --- construction -------------------------------------------------------------------------

CAL_BeforeAfter::CAL_BeforeAfter() {
  // The controls come first: the rest of the constructor uses the canvas and the four lines
  // through the pointers that CreateControls fills.
  Layout();
  CreateControls();

  // Virtual calls made in this constructor and in the destructor reach this class's versions or
  // its bases'; an override in a class derived from the page would not run.
  DoUnloadPreviews();
  fTransformNormalDirty = true;
  fEmbeddedProfile.clear();
  fTransformNormal.reset();
  fTransformConversion.reset();
  DoUnloadUserPreviews();
  fWhichImage = 0;
  fCanvas = BeforeAfterCanvas_;
  mIgnoreSliderChange = false;
  BeforeAfterCanvas_->HookInto(*this);
  // A missing working space or sample is reported but does not stop the construction; the page is
  // made all the same.
  if (!DoInitWorkingSpaces()) fw::MsgBox("Couldn't init working spaces!");
  if (!DoBuildMatrixArray()) fw::MsgBox("Couldn't load a matrix image!");

  // The same neutral state that SlidersReset sets: brightness at 100 with factor 1.0 in [0], gamma
  // at 50 with change 0 in [1], and the white point sliders at 50 with the factors 1.0 from [2]
  // on.
  std::fill(mSliderValue.begin(), mSliderValue.end(), 50);
  mSliderValue[0] = 100;
  std::fill(mAdjustment.begin(), mAdjustment.end(), 1.0);
  mAdjustment[1] = 0.0;
  mAdjustmentSave = mAdjustment;
  // Replaces the black, one-pixel look from CreateControls with the custom image's grey frame. The
  // lines stay hidden here.
  for (fw::Line* line : {LineT_, LineB_, LineL_, LineR_}) {
    line->SetThickness(4);
    line->SetLineColor(fw::RGB(127, 127, 127));
  }
  fFullScreenWindow = nullptr;
  // Matches neither tab, so the first call of DoUpdateProofTuneButtons with tab 0 or 1 counts as a
  // change and sets up the panel, buttons and titles.
  fLastProofTuneButton = -1;
}

CAL_BeforeAfter::~CAL_BeforeAfter() {
  if (ShiftTimer_) ShiftTimer_->SetMode(fw::Timer::kModeOff);
  DoUnloadPreviews();
  DoUnloadUserPreviews();
  fTransformNormalDirty = true;
  fTransformNormal.reset();
  fTransformConversion.reset();
}

void CAL_BeforeAfter::Layout() {
  fw::FormStep(this, __func__);
  SetTransparent(true);
  SetAllowFocus(false);
  SetWidth(kWidth);
  SetHeight(kHeight);
}

// Works through the table in one pass: the first switch makes the control and gives it the look of
// its kind, the steps after it apply what all kinds share, and the second switch places it under
// its parent. The remaining pointers are looked up by name at the end, and the handlers are
// connected last because they need those pointers.
void CAL_BeforeAfter::CreateControls() {
  fw::FormStep(this, __func__);
  for (const ControlRow& row : Controls()) {
    fw::Control* control = nullptr;
    switch (row.kind) {
      case Kind::kLabel: {
        auto& label = Add<fw::Label>(row.name, row.left, row.top, row.width, row.height);
        label.SetText(row.text(""));
        label.SetMultiline(row.wraps);
        label.SetAlignment(row.alignment);
        label.SetTransparent(true);
        label.SetTextColor(row.colour);
        control = &label;
        break;
      }
      case Kind::kCanvas: {
        auto& canvas = Add<ProofCanvas>(row.name, row.left, row.top, row.width, row.height);
        canvas.SetTransparent(true);
        canvas.SetAllowFocus(false);
        control = BeforeAfterCanvas_ = &canvas;
        break;
      }
      case Kind::kPagePanel: {
        auto& panel = Add<fw::PagePanel>(row.name, row.left, row.top, row.width, row.height);
        // Page 0 holds the proof controls and page 1 the tuning. DoUpdateProofTuneButtons uses the
        // same numbers for its tabs.
        panel.SetPageCount(2);
        panel.SetValue(0);
        control = m_TabPanel_ = &panel;
        break;
      }
      case Kind::kBackdrop: {
        auto& rect = Add<HelpRectanglePlus>(row.name, row.left, row.top, row.width, row.height);
        rect.SetFillColor(kBackdrop);
        rect.SetBorderColor(kBackdrop);
        rect.SetBorderThickness(1);
        control = &rect;
        break;
      }
      case Kind::kButton: {
        auto& button = Add<HelpPushButton>(row.name, row.left, row.top, row.width, row.height);
        button.SetCaption(row.text(""));
        control = &button;
        break;
      }
      case Kind::kGroupBox: {
        auto& box = Add<fw::GroupBox>(row.name, row.left, row.top, row.width, row.height);
        control = &box;
        break;
      }
      case Kind::kSlider: {
        // The word "class" is needed here: the page also has a method named m_Slider, which hides
        // the class of that name.
        auto& slider =
            Add<class m_Slider>(row.name, row.left, row.top, row.width, row.height, int64_t{row.sliderIndex});
        // Given once the row's index is in place, since slider 0 gets the range 50 to 100 and the
        // others 0 to 100.
        GiveSliderForm(slider);
        // A slider row must carry an index from 0 to 3; the default -1 would turn into a huge
        // size_t and write outside the array.
        m_Slider_[static_cast<size_t>(row.sliderIndex)] = &slider;
        control = &slider;
        break;
      }
      case Kind::kPopup: {
        auto& popup = Add<HelpPopupMenu>(row.name, row.left, row.top, row.width, row.height);
        // The order of the rows has a meaning: ProofModePopup_Change takes row 0 as the standard
        // set and row 1 as the user's own image, and stores the same number in fWhichImage.
        popup.AddRow(Vask3_10_WizardStringsCHANGED::kIDS_SoftProofPopup_Standard_Set());
        popup.AddRow(Vask3_10_WizardStringsCHANGED::kIDS_SoftProofPopup_Custom());
        popup.SetListIndex(0);
        control = ProofModePopup_ = &popup;
        break;
      }
      case Kind::kTimer:
        // The timer is no control of the page, so this case leaves "control" null and the shared
        // steps below are skipped. It starts in its repeating mode; SetShiftTimerEnabled switches
        // it later.
        ShiftTimer_ = std::make_unique<proofcore::ShiftKeyTimer>();
        ShiftTimer_->SetPeriod(200);
        ShiftTimer_->SetMode(fw::Timer::kModeMultiple);
        break;
      case Kind::kLine: {
        auto& line = Add<fw::Line>(row.name, row.left, row.top, row.width, row.height);
        line.SetLineColor(kBlack);
        line.SetThickness(1);
        control = &line;
        break;
      }
      case Kind::kBevel: {
        auto& bevel = Add<fw::BevelButton>(row.name, row.left, row.top, row.width, row.height);
        // The full-screen bevel shows an icon and uses its text as the tooltip; the two tab bevels
        // show theirs as the caption.
        if (std::string(row.name) == "FullScreenB") {
          bevel.SetIcon(FullScreenButtonIcon());
          bevel.SetTooltip(row.text(""));
          bevel.SetBackColor(fw::RGB(240, 240, 240));
        } else {
          bevel.SetCaption(row.text(""));
          bevel.SetTextColor(kBlack);
          bevel.SetBackColor(kButtonFace);
        }
        bevel.SetHasBackColor(true);
        control = &bevel;
        break;
      }
      case Kind::kTool: {
        auto& tool = Add<ZivoToolButton>(row.name, row.left, row.top, row.width, row.height);
        // The choice is by name, and any tool row not called "HandButton" gets the magnifier's
        // icon, so a third tool needs a case of its own.
        tool.SetIcon(std::string(row.name) == "HandButton" ? HandButtonIcon() : MagnifierButtonIcon());
        tool.SetTooltip(row.text(""));
        tool.SetBackColor(kButtonFace);
        tool.SetHasBackColor(true);
        tool.SetAllowFocus(false);
        control = &tool;
        break;
      }
      case Kind::kCheckBox: {
        auto& box = Add<fw::CheckBox>(row.name, row.left, row.top, row.width, row.height);
        control = DarkModeBox_ = &box;
        break;
      }
    }
    if (!control) continue;
    if (row.fontSize > 0) control->SetFontSize(row.fontSize);
    control->SetLocks(true, true, false, false);
    if (row.hidden) control->SetVisible(false);
    switch (row.parent) {
      case Parent::kPage:
        break;
      case Parent::kProofPanel:
        m_TabPanel_->Place(*control, 0);
        break;
      case Parent::kTunePanel:
        m_TabPanel_->Place(*control, 1);
        break;
      case Parent::kGroupBox1:
        // GroupBox1_ was filled when the box's own row went through this loop. A child listed
        // before its box would be given a parent pointer that is not set yet.
        control->SetParent(GroupBox1_);
        break;
      case Parent::kGroupBox2:
        control->SetParent(GroupBox2_);
        break;
      case Parent::kGroupBox3:
        control->SetParent(GroupBox3_);
        break;
    }
    // The group boxes are caught inside the loop, not with the lookups below it, because the rows
    // that follow already need them as parents.
    const std::string name = row.name;
    if (name == "GroupBox1") GroupBox1_ = static_cast<fw::GroupBox*>(control);
    if (name == "GroupBox2") GroupBox2_ = static_cast<fw::GroupBox*>(control);
    if (name == "GroupBox3") GroupBox3_ = static_cast<fw::GroupBox*>(control);
  }
  // The names must match the table's letter for letter. ConnectHandlers and the constructor use
  // these pointers without a test, so a control renamed in the table has to be renamed here too.
  BeforeYouBegin_ = Find<fw::Label>("BeforeYouBegin");
  TavrelProofTitle_ = Find<fw::Label>("TavrelProofTitle");
  BrightnessSlider_ = Find<HelpRectanglePlus>("BrightnessSlider");
  GammaSliderBackdrop_ = Find<HelpRectanglePlus>("GammaSlider");
  WhitePointSliders_ = Find<HelpRectanglePlus>("WhitePointSliders");
  ActionButtonSwitch_ = Find<HelpPushButton>("ActionButtonSwitch");
  Message11_ = Find<fw::Label>("Message11");
  Message1_ = Find<fw::Label>("Message1");
  m_TavrelTuneSwitch_ = Find<HelpPushButton>("m_TavrelTuneSwitch");
  m_TavrelTuneReset_ = Find<HelpPushButton>("m_TavrelTuneReset");
  m_TavrelTuneSave_ = Find<HelpPushButton>("m_TavrelTuneSave");
  ProofModeLabel_ = Find<fw::Label>("ProofModeLabel");
  FullScreenButton_ = Find<HelpPushButton>("FullScreenButton");
  OpenCustomButton_ = Find<HelpPushButton>("OpenCustomButton");
  LineT_ = Find<fw::Line>("LineT");
  LineB_ = Find<fw::Line>("LineB");
  LineL_ = Find<fw::Line>("LineL");
  LineR_ = Find<fw::Line>("LineR");
  TavrelProofButton_ = Find<fw::BevelButton>("TavrelProofButton");
  TavrelTuneButton_ = Find<fw::BevelButton>("TavrelTuneButton");
  FullScreenB_ = Find<fw::BevelButton>("FullScreenB");
  MagnifierButton_ = Find<ZivoToolButton>("MagnifierButton");
  HandButton_ = Find<ZivoToolButton>("HandButton");
  DarkModeLabel_ = Find<fw::Label>("DarkModeLabel");
  ConnectHandlers();
}

// The handlers capture the page itself and are thin: each passes its event to the method named
// after the control, where the work is done.
void CAL_BeforeAfter::ConnectHandlers() {
  ActionButtonSwitch_->onAction = [this] { ActionButtonSwitch_Action(); };
  Message11_->onMouseEnter = [this] { Message11_MouseEnter(); };
  Message11_->onMouseExit = [this] { Message11_MouseExit(); };
  Message11_->onMouseDown = [this](int x, int y) { return Message11_MouseDown(x, y); };
  Message1_->onMouseExit = [this] { Message1_MouseExit(); };
  Message1_->onMouseEnter = [this] { Message1_MouseEnter(); };
  Message1_->onMouseDown = [this](int x, int y) { return Message1_MouseDown(x, y); };
  // Each lambda copies its own slider pointer, and the shared method tells the sliders apart by
  // their index. This replaces the handler the slider was constructed with, which led to the same
  // method.
  for (class m_Slider* slider : m_Slider_)
    slider->onValueChanged = [this, slider] { m_Slider_ValueChanged(*slider); };
  m_TavrelTuneSwitch_->onAction = [this] { m_TavrelTuneSwitch_Action(); };
  m_TavrelTuneReset_->onAction = [this] { m_TavrelTuneReset_Action(); };
  m_TavrelTuneSave_->onAction = [this] { m_TavrelTuneSave_Action(); };
  ProofModePopup_->onChange = [this] { ProofModePopup_Change(); };
  FullScreenButton_->onAction = [this] { FullScreenButton_Action(); };
  OpenCustomButton_->onAction = [this] { OpenCustomButton_Action(); };
  TavrelProofButton_->onAction = [this] { TavrelProofButton_Action(); };
  TavrelTuneButton_->onAction = [this] { TavrelTuneButton_Action(); };
  MagnifierButton_->onAction = [this] { MagnifierButton_Action(); };
  HandButton_->onAction = [this] { HandButton_Action(); };
  FullScreenB_->onAction = [this] { FullScreenB_Action(); };
  DarkModeLabel_->onMouseDown = [this](int x, int y) { return DarkModeLabel_MouseDown(x, y); };
  DarkModeBox_->onAction = [this] { DarkModeBox_Action(); };
  // The wizard's Next, Back, Help and Action clicks arrive here. Setting "handled" marks a click
  // as dealt with by the page.
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType kind) { Event_OnButtonClick(handled, kind); };
}

// --- the controls' handlers ------------------------------------------------------------------

void CAL_BeforeAfter::ActionButtonSwitch_Action() { OnSwitchButton(); }

// The two messages take their mouse events and do nothing with them.
void CAL_BeforeAfter::Message11_MouseEnter() {}
void CAL_BeforeAfter::Message11_MouseExit() {}
bool CAL_BeforeAfter::Message11_MouseDown(int, int) { return false; }
void CAL_BeforeAfter::Message1_MouseExit() {}
void CAL_BeforeAfter::Message1_MouseEnter() {}
bool CAL_BeforeAfter::Message1_MouseDown(int, int) { return false; }

void CAL_BeforeAfter::m_TavrelTuneSwitch_Action() { OnSwitchButton(); }

void CAL_BeforeAfter::m_TavrelTuneReset_Action() { OnResetButton(); }

// The stored table is always the tuned one: the calibrated view is loaded
// first when the uncalibrated one shows.
void CAL_BeforeAfter::m_TavrelTuneSave_Action() {
  // Switching back also restores the parked sliders and adjustments. Without it OnSaveButton would
  // read the neutral positions that the uncalibrated view shows.
  if (!mAfterCalibration) OnSwitchButton();
  OnSaveButton();
}

void CAL_BeforeAfter::FullScreenButton_Action() { DoFullScreen(); }

// The platform's bevel button is pressed by its click; the framework's
// changes its shown state only from code, so the click's state is given
// here before the other button is released.
void CAL_BeforeAfter::TavrelProofButton_Action() {
  // Set before the call because DoUpdateProofTuneButtons returns early when the tab is already
  // current; a second click on the same tab thus still leaves its button pressed. The false
  // argument says that the button needs no further pressing.
  TavrelProofButton_->SetValue(true);
  DoUpdateProofTuneButtons(0, false);
}

void CAL_BeforeAfter::TavrelTuneButton_Action() {
  TavrelTuneButton_->SetValue(true);
  DoUpdateProofTuneButtons(1, false);
}

void CAL_BeforeAfter::MagnifierButton_Action() { UpdateToolCluster(*MagnifierButton_); }

void CAL_BeforeAfter::HandButton_Action() { UpdateToolCluster(*HandButton_); }

void CAL_BeforeAfter::FullScreenB_Action() { DoFullScreen(); }

// The checked way to a slider: an index outside 0 to 3 throws instead of reading past the array.
class CAL_BeforeAfter::m_Slider& CAL_BeforeAfter::m_Slider(int64_t index) const {
  if (index < 0 || index > 3) throw fw::OutOfBoundsException("m_Slider(" + std::to_string(index) + ")");
  return *m_Slider_[static_cast<size_t>(index)];
}

// Builds the control's name from the number, so 10 finds "StaticText10". A number without a label
// throws, and the returned reference is therefore to an existing label.
fw::Label& CAL_BeforeAfter::StaticText(int number) const {
  auto* label = Find<fw::Label>("StaticText" + std::to_string(number));
  if (!label) throw fw::OutOfBoundsException("StaticText" + std::to_string(number));
  return *label;
}

void CAL_BeforeAfter::SetShiftTimerEnabled(bool on) {
  ShiftTimer_->SetMode(on ? fw::Timer::kModeMultiple : fw::Timer::kModeOff);
}

// True says that this call moved the popup from the standard set to the user's image, with the
// rest left to the popup's change handler. False says that the popup was not on the standard set
// and nothing was done.
bool CAL_BeforeAfter::ShowUserImageAfterDrop() {
  if (ProofModePopup_->ListIndex() != 0) return false;
  ProofModePopup_->SetListIndex(1);
  return true;
}

// --- Init and the wizard protocol ---------------------------------------------------------

void CAL_BeforeAfter::Init(const plugins::Lumtra& gamma) {
  // Must be set before the steps below, which read the profile and load tables through it.
  mGamma = gamma;
  mAfterCalibration = true;
  // Puts neutral values into the sliders and into the saved set without loading a table, so that
  // nothing of a previously shown display remains when TuneValuesLoad is given the saved set.
  SlidersReset(false);
  SlidersSave();
  SlidersSaveOriginal();
  mTuner = std::make_unique<TavrelTune>();
  mTuner->InitFromProfile(mGamma);
  // The stored tuning goes into the saved set, not into the sliders. LoadTuning brings it to the
  // display, and SlidersRestore then moves the sliders with their handler muted, so that the table
  // is loaded once and not once per slider.
  mTuner->TuneValuesLoad(mGamma, mSliderValue, mAdjustmentSave);
  LoadTuning(mAdjustmentSave);
  SlidersRestore();
  // Taken a second time, now from the loaded positions. Otherwise a display with a stored tuning
  // would count as changed before the user has touched a slider.
  SlidersSaveOriginal();

  // In this mode the page itself steps through the samples, so the controls for choosing an image
  // and the full-screen button are hidden.
  const bool matching = Utils::IsCorvasync();
  for (fw::Control* control : std::initializer_list<fw::Control*>{OpenCustomButton_, ProofModePopup_,
                                                                   ProofModeLabel_, FullScreenButton_})
    control->SetVisible(!matching);
  // Three ways to a first picture: the shared running index in the matching mode, the current
  // sample for the standard set, or the user's file.
  if (matching) {
    SetImageIndex(TGT_CorvasyncPageShared::mProofImage);
    DoSetProofImage(mGamma);
  } else if (IsStandardImage()) {
    DoSetProofImage(mGamma);
  } else {
    DoSetUserProofImage(mGamma, fUserImageFile);
  }
  m_TavrelTuneSwitch_->SetVisible(true);
  TavrelProofButton_->SetVisible(true);
  TavrelTuneButton_->SetVisible(true);
  // No click has pressed a button yet, so it is pressed from here. mInitialTab holds the tab last
  // shown, which makes the page open where the user left it.
  DoUpdateProofTuneButtons(mInitialTab, true);
  BeforeAfterCanvas_->RefreshCanvas(false);
}

void CAL_BeforeAfter::OnSetActive() {
  // Without preferences the box is unticked. The label and the box are created hidden and appear
  // here.
  DarkModeBox_->SetValue(Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("Dark_Mode"));
  DarkModeLabel_->SetVisible(true);
  DarkModeBox_->SetVisible(true);
  if (fHost.jumpIntoTavrelProof) fHost.jumpIntoTavrelProof();
}

// Leaving is never refused: the result is true whatever the user answers to the question about
// unsaved changes.
bool CAL_BeforeAfter::OnKillActive() {
  // A wizard page that was never given a display has no view to restore and
  // no tuning to save.
  if (Prepared()) {
    // The calibrated view comes back first, so that the display does not stay linear after the
    // page is left and the sliders show the real tuning when they are compared.
    if (!mAfterCalibration) OnSwitchButton();
    CheckForUnsavedChanges();
  }
  if (WizardPage::mSheet) {
    if (fw::Control* action = WizardPage::mSheet->actionButton) {
      action->SetLeft(1000);
      action->SetVisible(false);
    }
    // The caption is set only if the sheet's next button is a push button; otherwise the cast
    // gives null and the button keeps its text.
    if (auto* next = dynamic_cast<fw::PushButton*>(WizardPage::mSheet->nextButton))
      next->SetCaption(DialogStrings::IDS_Next());
  }
  // Each window leaves the list before it is closed, and the local pointer keeps it alive through
  // both calls. Since the list shrinks before anything else runs, the loop does not meet the same
  // window twice.
  while (!TavrelTuneWindow.empty()) {
    std::shared_ptr<ProofDialog> window = TavrelTuneWindow.back();
    TavrelTuneWindow.pop_back();
    window->OnKillActive();
    window->Close();
  }
  return true;
}

void CAL_BeforeAfter::Event_OnButtonClick(bool& handled, Enums::ButtonClickType kind) {
  switch (kind) {
    case Enums::ButtonClickType::Next:
      // Outside the matching mode the page only tidies the sheet's buttons and leaves "handled" as
      // it came, so the click is not claimed by the page.
      if (!Utils::IsCorvasync()) {
        if (WizardPage::mSheet) {
          if (fw::Control* action = WizardPage::mSheet->actionButton) action->SetVisible(false);
          if (auto* next = dynamic_cast<fw::PushButton*>(WizardPage::mSheet->nextButton))
            next->SetCaption(DialogStrings::IDS_Next());
        }
        return;
      }
      // In the matching mode Next moves to the next sample instead of the next page. The index is
      // shared, not the page's own, and Init reads it to choose the picture.
      ++TGT_CorvasyncPageShared::mProofImage;
      // With n samples the last index is n - 1. Going past it ends the matching track and puts the
      // page back on the proof tab with sample 0.
      if (TGT_CorvasyncPageShared::mProofImage > proofcore::kSampleCount - 1) {
        WizardSheetShared::mTrack = 0;
        fWhichImage = 0;
        SetImageIndex(0);
        m_TavrelTuneSwitch_->SetVisible(true);
        TavrelProofButton_->SetVisible(true);
        TavrelTuneButton_->SetVisible(true);
        DoUpdateProofTuneButtons(0, true);
        BeforeAfterCanvas_->Update();
      }
      // The click is used up here. The page is then left and entered again, so the question about
      // unsaved tuning comes between two samples as it does on leaving the page.
      handled = true;
      OnKillActive();
      OnSetActive();
      return;
    case Enums::ButtonClickType::Back:
      OnKillActive();
      if (WizardPage::mSheet) {
        if (fw::Control* action = WizardPage::mSheet->actionButton) action->SetVisible(false);
        if (auto* next = dynamic_cast<fw::PushButton*>(WizardPage::mSheet->nextButton))
          next->SetCaption(DialogStrings::IDS_Next());
      }
      return;
    case Enums::ButtonClickType::Help:
      handled = true;
      // The help page follows the visible tab, not the last button clicked.
      Utils::DisplayHelpFile(m_TabPanel_->Value() == 0 ? "INF_TavrelProof.htm" : "INF_TavrelTune.htm");
      return;
    case Enums::ButtonClickType::Action:
      WP_Go(53);
      WizardSheet::ClearReturn();
      return;
  }
}

bool CAL_BeforeAfter::Event_KeyDown(const std::string& key) {
  // Without a window there is no pointer position to compare with the sliders.
  fw::Window* window = TrueWindow();
  if (!window) return false;
  // The pointer in the page's own coordinates, as the sliders' bounds are.
  const int x = window->MouseX() - Left();
  const int y = window->MouseY() - Top();
  BSSliderControl* target = nullptr;
  // The slider under the pointer is the one that moves, with no regard to focus. If two overlapped
  // there, the one with the higher index would win.
  for (BSSliderControl* slider : m_Slider_)
    if (Utils::PointInControl(x, y, slider)) target = slider;
  int step = 0;
  if (key == std::string(1, static_cast<char>(29))) step = 1;
  if (key == std::string(1, static_cast<char>(28))) step = -1;
  // The step goes through SetValue, so the new position takes the same way to the table as a drag.
  // The result is false even when a slider has moved.
  if (target && step != 0) target->SetValue(target->Value() + step);
  return false;
}

// --- titles and messages ------------------------------------------------------------------

void CAL_BeforeAfter::SetTitles() {
  // The wording depends on two things, the visible tab and the view on the display, so this must
  // run after either has changed. The two messages belong to the proof tab and are set only there;
  // the tuning tab's upper text also depends on the matching track.
  const bool proof = m_TabPanel_->Value() == 0;
  const bool matching = WizardSheetShared::mTrack == 1;
  if (mAfterCalibration) {
    if (proof) {
      BeforeYouBegin_->SetText(Vask3_10_Strings::IDS_Preview_Display());
      TavrelProofTitle_->SetText(Vask3_10_Strings::IDS_TavrelProof_Calibrated_View());
      SetMessageText(Vask3_10_Strings::IDS_Looking_At_Calibrated_View(), Vask3_10_Strings::IDS_Switch_UnCalibrated());
    } else {
      BeforeYouBegin_->SetText(matching ? DunmorStrings2::IDS_CAL_BeforeAfter3()
                                        : Vask3_10_WizardStrings::IDS_CAL_BeforeAfter2());
      TavrelProofTitle_->SetText(Vask3_10_Strings::IDS_TavrelTune_Calibrated_View());
    }
  } else {
    if (proof) {
      BeforeYouBegin_->SetText(Vask3_10_Strings::IDS_PreviewDisplayUncalibrated());
      TavrelProofTitle_->SetText(Vask3_10_Strings::IDS_TavrelProof_UnCalibrated_View());
      SetMessageText(Vask3_10_Strings::IDS_Looking_At_UnCalibrated_View(), Vask3_10_Strings::IDS_Switch_Calibrated());
    } else {
      BeforeYouBegin_->SetText(matching ? DunmorStrings2::IDS_CAL_BeforeAfter3()
                                        : Vask3_10_WizardStrings::IDS_CAL_BeforeAfter2());
      TavrelProofTitle_->SetText(Vask3_10_Strings::IDS_TavrelTune_UnCalibrated_View());
    }
  }
}

void CAL_BeforeAfter::PaintStep() {
  // The page's container raises no paint of its own: its paint runs here,
  // where the page is redrawn after its titles changed, on a scratch picture
  // in whose graphics the messages measure as on the page.
  fw::Picture scratch(1, 1);
  // One pixel is enough because the text is only measured, not drawn. The list of areas can be
  // empty since Event_Paint does not read it.
  Event_Paint(scratch.GetGraphics(), {});
}

void CAL_BeforeAfter::SetMessageText(const std::string& first, const std::string& second) {
  Message1_->SetText(first);
  Message11_->SetText(second);
  // The heights cannot be fitted here, where there are no graphics to measure with; the flag
  // leaves that to the next Event_Paint.
  fUpdateMsgText = true;
}

void CAL_BeforeAfter::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // Most paints end here. Measuring only after a change of text also keeps a height set during a
  // paint from starting the work over again.
  if (!fUpdateMsgText) return;
  g.SetTextFont(Message11_->TextFont());
  // The height follows the wrapped text at the label's width plus a margin of 10, or 20 for the
  // second message: a text 60 high gives 70 and 80. An unchanged height is not set again.
  const int h1 = static_cast<int>(g.TextHeight(Message1_->Text(), Message1_->Width()) + 10);
  if (Message1_->Height() != h1) Message1_->SetHeight(h1);
  const int h2 = static_cast<int>(g.TextHeight(Message11_->Text(), Message11_->Width()) + 20);
  if (Message11_->Height() != h2) Message11_->SetHeight(h2);
  fUpdateMsgText = false;
}

void CAL_BeforeAfter::OnChangeTab() {
  SetTitles();
  PaintStep();
  // Remembered for the next Init, which opens this tab again.
  mInitialTab = m_TabPanel_->Value();
  // Hidden in one case alone, the tuning tab in the matching mode.
  ActionButtonSwitch_->SetVisible(!(Utils::IsCorvasync() && m_TabPanel_->Value() == 1));
}

// Used to lock the tuning while the uncalibrated view shows, when a slider movement would load a
// table over the linear one. The switch buttons are left out on purpose of the list, as they are
// the way back.
void CAL_BeforeAfter::EnableDisableControls(bool enabled) {
  for (BSSliderControl* slider : m_Slider_) slider->SetEnabled(enabled);
  m_TavrelTuneReset_->SetEnabled(enabled);
  m_TavrelTuneSave_->SetEnabled(enabled);
}

// --- the proof tab's handlers -------------------------------------------------------------

void CAL_BeforeAfter::ProofModePopup_Change() {
  // Init hides the popup in the matching mode; a change of its row then has no effect on the
  // picture.
  if (!ProofModePopup_->Visible()) return;
  softproof::PictureMBS picture;
  if (ProofModePopup_->ListIndex() == 1) {
    // The dialog opens only when there is no user image yet. If it brings none, the popup returns
    // to the standard set and fWhichImage has not been touched.
    if (!HasCustomImage() && !DoOpenImageFileDialog()) {
      ProofModePopup_->SetListIndex(0);
      return;
    }
    // The source is switched before the scaling and the refresh, so that the canvas draws the
    // newly chosen slot.
    fWhichImage = 1;
    picture = fUserPictureMBS;
  } else {
    fWhichImage = ProofModePopup_->ListIndex();
    picture = fPrintPreviewPictureMBS;
  }
  // A source without a picture keeps the canvas as it is.
  if (picture) {
    // The two sources can differ in size, so the canvas is fitted again to the new picture. A
    // failure of the fitting is swallowed, and the refresh below still takes place.
    try {
      DoSetupInitialScaling(picture->Width(), picture->Height());
    } catch (const std::exception&) {
    }
  }
  BeforeAfterCanvas_->RefreshCanvas(true);
}

void CAL_BeforeAfter::OpenCustomButton_Action() {
  // A dialog that opens no image leaves the popup and the canvas as they are.
  if (!DoOpenImageFileDialog()) return;
  // From the standard set, moving the popup brings its change handler into play, which fits and
  // refreshes. With the popup already on the user's image there is no change to react to, so the
  // canvas is refreshed directly.
  if (ProofModePopup_->ListIndex() == 0)
    ProofModePopup_->SetListIndex(1);
  else
    BeforeAfterCanvas_->RefreshCanvas(true);
}

void CAL_BeforeAfter::DarkModeBox_Action() {
  // Stored before the reload, because the page's dark mode decides whether the sample or its
  // "_dark" twin is read.
  fDarkMode = DarkModeBox_->Value();
  DoReloadImage();
}

bool CAL_BeforeAfter::DarkModeLabel_MouseDown(int, int) {
  DarkModeBox_->SetValue(!DarkModeBox_->Value());
  return false;
}

// --- the tuning ---------------------------------------------------------------------------

void CAL_BeforeAfter::LoadTuning(const std::vector<double>& adjustments) {
  // Neutral adjustments load the base table as it is; anything else is worked into it by
  // AdjustLUT. The tuner must exist: the calls come from Init after it has made one, or from
  // behind a Prepared() test.
  if (TavrelTune::IsNeutral(adjustments))
    mTuner->LoadBase(mGamma);
  else
    mTuner->AdjustLUT(mGamma, adjustments);
}

void CAL_BeforeAfter::m_Slider_ValueChanged(BSSliderControl& member) {
  // The flag is set while code moves the sliders, so that a reset or a restore does not load a
  // table for every slider. A page without a display has no table to change.
  if (mIgnoreSliderChange || !Prepared()) return;
  switch (member.Index()) {
    case 0:
      BrightSlider(*m_Slider_[0]);
      break;
    case 1:
      GammaSlider(*m_Slider_[1]);
      break;
    // The two white point sliders act as a pair: moving either one works out all three factors
    // anew from both positions.
    case 2:
    case 3:
      xySlider(m_Slider_[2], m_Slider_[3]);
      break;
    default:
      break;
  }
}

void CAL_BeforeAfter::BrightSlider(fw::Slider& slider) {
  // Only entry [0] changes; the other adjustments stay, and the whole set is loaded. SlidersReset
  // pairs the slider's maximum with the factor 1.0.
  mAdjustment[0] = TuneSliders::BrightnessFactor(slider.Value(), slider.Maximum());
  LoadTuning(mAdjustment);
}

void CAL_BeforeAfter::GammaSlider(fw::Slider& slider) {
  // The position is spread between the limits the tuner gives. This entry is a change and not a
  // factor, so its neutral value is 0, where the others have 1.0.
  mAdjustment[1] = TuneSliders::GammaChange(slider.Value(), mTuner->GetGammaMin(), mTuner->GetGammaMax());
  LoadTuning(mAdjustment);
}

void CAL_BeforeAfter::xySlider(fw::Slider* x, fw::Slider* y) {
  // A missing slider is passed on as "no position", which leaves the decision to
  // WhitePointFactors. When that gives no factors, the adjustments and the table stay as they are.
  const auto position = [](fw::Slider* s) -> std::optional<double> {
    if (!s) return std::nullopt;
    return s->Value();
  };
  const std::optional<std::array<double, 3>> factors = TuneSliders::WhitePointFactors(position(x), position(y));
  if (!factors) return;
  // The three factors take the entries [2], [3] and [4], after brightness and gamma.
  for (size_t c = 0; c < 3; ++c) mAdjustment[2 + c] = (*factors)[c];
  LoadTuning(mAdjustment);
}

void CAL_BeforeAfter::SlidersReset(bool apply) {
  mAdjustment[2] = mAdjustment[3] = mAdjustment[4] = 1.0;
  mAdjustment[1] = 0;
  mAdjustment[0] = 1.0;
  // The adjustments above are already neutral; without the flag each SetValue below would work
  // them out again from half-reset sliders and load a table.
  mIgnoreSliderChange = true;
  // Half of the maximum is 50 for these three. Brightness is different: its neutral position is
  // the maximum, 100.
  for (int i : {2, 3, 1}) m_Slider_[static_cast<size_t>(i)]->SetValue(m_Slider_[static_cast<size_t>(i)]->Maximum() / 2);
  m_Slider_[0]->SetValue(m_Slider_[0]->Maximum());
  mIgnoreSliderChange = false;
  // With "apply" false only the sliders and the values move, for callers that bring their own
  // table to the display afterwards.
  if (apply && Prepared()) LoadTuning(mAdjustment);
}

// Keeps the positions together with the adjustments, so that SlidersRestore can bring back the
// exact values without working them out from the positions.
void CAL_BeforeAfter::SlidersSave() {
  for (size_t i = 0; i < mSliderValue.size(); ++i) mSliderValue[i] = m_Slider_[i]->Value();
  mAdjustmentSave = mAdjustment;
}

void CAL_BeforeAfter::SlidersRestore() {
  // Muted because the saved adjustments are copied after the loop: a handler running in between
  // would load tables from a mixture of old and new positions.
  mIgnoreSliderChange = true;
  for (size_t i = 0; i < mSliderValue.size(); ++i) m_Slider_[i]->SetValue(static_cast<int>(mSliderValue[i]));
  mIgnoreSliderChange = false;
  mAdjustment = mAdjustmentSave;
}

// The reference for CheckForUnsavedChanges. It moves after a load, a save or a reset, but not when
// the view is switched, so switching back and forth does not hide a change.
void CAL_BeforeAfter::SlidersSaveOriginal() {
  for (size_t i = 0; i < 4; ++i) mSliderValueOriginal[i] = m_Slider_[i]->Value();
}

void CAL_BeforeAfter::OnSwitchButton() {
  if (!Prepared()) return;
  if (mAfterCalibration) {
    // Saved before the reset, which overwrites both the sliders and the adjustments. The sliders
    // then stand neutral and locked while the display runs linear.
    SlidersSave();
    SlidersReset(false);
    mGamma.GammaOff();
    mAfterCalibration = false;
    mGamma.SetLinear();
    EnableDisableControls(false);
  } else {
    // The way back in reverse: the values return first and the table is loaded last, after
    // GammaOn, so the tuned table is the one left on the display. The sliders are unlocked only
    // when the profile can be tuned.
    SlidersRestore();
    mGamma.GammaOn();
    mAfterCalibration = true;
    EnableDisableControls(softproof::IsTavrelTuneableProfile(mGamma));
    LoadTuning(mAdjustment);
  }
  // Must follow the change of mAfterCalibration, from which the titles are chosen.
  SetTitles();
  PaintStep();
  BeforeAfterCanvas_->RefreshCanvas(true);
}

bool CAL_BeforeAfter::DoSwitchButton() {
  // Without a display the switch does nothing, and the result tells the caller so.
  OnSwitchButton();
  return Prepared();
}

bool CAL_BeforeAfter::ProfileHasTag(uint32_t tag) const {
  // A profile that does not open holds no tag.
  ICCSupport::OpenedProfile profile;
  // The profile is opened anew for each question, so the answer includes what a save or a reset
  // has just changed in it.
  profile.OpenMonitor(mGamma.GetMonitorHandle());
  return ICCSupport::ICC_TagExists(profile.get(), tag);
}

bool CAL_BeforeAfter::OnResetButton() {
  if (!Prepared()) return false;
  // The display goes back to its base table at once, before the profile is touched. A failure
  // further down therefore leaves the stored tuning in place while the display already shows the
  // untuned table.
  SlidersReset(true);
  // The neutral positions become the reference, so that leaving the page after a reset does not
  // ask about unsaved changes.
  SlidersSaveOriginal();
  // Only a profile of this program holds a tuning to remove; another
  // maker's profile is left as it is.
  if (!ProfileHasTag(kOurProfileTag) || !ProfileHasTag(kBaseTableTag)) return true;
  // Zero means success; any other status is shown to the user with its number and makes the result
  // false.
  const int64_t status = TavrelTune::Remove(mGamma);
  if (status == 0) return true;
  Utils::DisplayError("The tuning could not be removed from the display profile (error " + std::to_string(status) +
                          ").",
                      0, "", "", false, 6);
  return false;
}

bool CAL_BeforeAfter::OnSaveButton() {
  if (!Prepared()) return false;
  const uint32_t id = mGamma.GetMonitorHandle();
  // Tested before anything is written: a profile without the tag gets a message and stays
  // unchanged.
  if (!ProfileHasTag(kOurProfileTag)) {
    Utils::DisplayError(Vask3_10_Strings::IDS_TavrelTuneNotOurProfile(), 0, "", "", false, 6);
    return false;
  }
  // The table and the values go into the profile in one write-back; the
  // reference for unsaved changes moves only once both are stored.
  std::vector<int64_t> sliders(4);
  // The positions are stored beside the adjustments because Init reads both back, the one for the
  // sliders and the other for the table.
  for (size_t i = 0; i < 4; ++i) sliders[i] = m_Slider_[i]->Value();
  const int64_t status = mTuner->SaveTuning(mGamma, sliders, mAdjustment);
  if (status != 0) {
    Utils::DisplayError("The adjustments could not be saved into the display profile (error " +
                            std::to_string(status) + ").",
                        0, "", "", false, 6);
    return false;
  }
  // Reached after a successful write alone. After a failure the old reference stands, and
  // CheckForUnsavedChanges will still ask.
  SlidersSave();
  SlidersSaveOriginal();
  OKCancelDialog::DoModal(Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved(), false, "", DialogStrings::IDS_OK(),
                          false, "", 1, id, 1);
  return true;
}

void CAL_BeforeAfter::CheckForUnsavedChanges() {
  if (!Prepared()) return;
  const uint32_t id = mGamma.GetMonitorHandle();
  // The uncalibrated view shows neutral sliders, which would hide a change. With an original gamma
  // position of 50 and a tuned one of 60, the slider stands at 50 in that view and seems
  // unchanged; after the switch it is 60 again.
  if (!mAfterCalibration) OnSwitchButton();
  bool changed = false;
  // Compares positions, not adjustments: a slider moved away and back to its old place counts as
  // unchanged.
  for (size_t i = 0; i < 4; ++i) changed = changed || mSliderValueOriginal[i] != m_Slider_[i]->Value();
  if (!changed) return;
  const int64_t answer =
      OKCancelDialog::DoModal(Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings11(), true, DialogStrings::IDS_NO(),
                              DialogStrings::IDS_YES(), false, "", 1, id, 1);
  // Any answer but 1 drops nothing from the sliders; the changes simply stay out of the profile.
  if (answer == 1) OnSaveButton();
}

void CAL_BeforeAfter::DoUpdateProofTuneButtons(int64_t tab, bool press) {
  // The previous tab is read before both fields are overwritten. With the same tab again the call
  // ends without touching the buttons or the titles.
  const int64_t previous = fLastProofTuneButton;
  fProofTuneButton = tab;
  fLastProofTuneButton = tab;
  if (tab == previous) return;
  // The panel turns before OnChangeTab runs, since the titles and mInitialTab are taken from the
  // panel's value. On the first call with tab 0 the previous value is -1, so the panel goes to 0,
  // the proof button is pressed if asked, and the tuning button is released.
  if (tab == 0 || tab == 1) m_TabPanel_->SetValue(static_cast<int>(tab));
  if (tab == 0) {
    if (press) TavrelProofButton_->SetValue(true);
    TavrelTuneButton_->SetValue(false);
  } else if (tab == 1) {
    TavrelProofButton_->SetValue(false);
    if (press) TavrelTuneButton_->SetValue(true);
  }
  OnChangeTab();
}
