// The form the two curve-shaping windows share, their redraw and a nudge.
#include "curves/CurveEditForm.h"

#include "FormControls.h"
#include "fw/exceptions.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using curves_form::Caption;
using curves_form::GroupFrame;
using curves_form::KindBox;
using curves_form::KindLabel;
using curves_form::TopRight;

constexpr int kButtonLeft = 523, kButtonWidth = 128, kButtonHeight = 22;

}  // namespace

CurveEditForm::CurveEditForm(const Form& form) : form_(form) {
  LayoutForm();
  CreateFormControls();
}

// For a subclass that lays out and fills the form from its own constructor, as CurvesEdit does.
// Until it has called CreateFormControls, the control pointers and the base's chart are not set.
CurveEditForm::CurveEditForm(const Form& form, BuiltBySubclass) : form_(form) {}

void CurveEditForm::CreateFormControls() {
  // The order of creation differs by form, but either way buttons_ follows form_.buttons, which
  // FormButton's index relies on.
  if (form_.buttonsFirst) buttons_ = AddButtons(form_.buttons);
  m_GraphView_ = &Add<GraphCanvas>("m_GraphView", 25, 26, 460, 460);
  GroupBox1_ = &AddChannelFrame(form_);
  m_Channel_ = &TopRight(Add<fw::PopupMenu>("m_Channel", 508, 38, 132, 20));
  GroupBox2_ = &GroupFrame(Add<fw::Rectangle>("GroupBox2", 497, 99, 154, 157));
  m_ShowTarget_ = &KindBox(Add<fw::CheckBox>("m_ShowTarget", 508, 114, 18, 18));
  m_ShowCorrection_ = &KindBox(Add<fw::CheckBox>("m_ShowCorrection", 508, 222, 18, 18));
  m_ShowCalibrated_ = &KindBox(Add<fw::CheckBox>("m_ShowCalibrated", 508, 186, 18, 18));
  m_ShowUncalibrated_ = &KindBox(Add<fw::CheckBox>("m_ShowUncalibrated", 508, 150, 18, 18));
  StaticTextEX1_ =
      &KindLabel(Add<StaticTextEX>("StaticTextEX1", 531, 114, 114, 35), Vask3_10_Strings::IDS_Target(), "m_ShowTarget");
  StaticTextEX2_ = &KindLabel(Add<StaticTextEX>("StaticTextEX2", 531, 150, 114, 35),
                              Vask3_10_Strings::IDS_Uncalibrated(), "m_ShowUncalibrated");
  StaticTextEX3_ = &KindLabel(Add<StaticTextEX>("StaticTextEX3", 531, 186, 114, 35), Vask3_10_Strings::IDS_Calibrated(),
                              "m_ShowCalibrated");
  StaticTextEX4_ = &KindLabel(Add<StaticTextEX>("StaticTextEX4", 531, 222, 114, 28), Vask3_10_Strings::IDS_Correction(),
                              "m_ShowCorrection");
  AddArrows();
  TargetLumValuesGroupText_ =
      &Caption(Add<fw::Label>("TargetLumValuesGroupText", 503, form_.channelHeadingTop, 146, 20),
               Vask3_10_Strings::IDS_Curves1());
  TargetLumValuesGroupText1_ =
      &Caption(Add<fw::Label>("TargetLumValuesGroupText1", 503, 73, 146, 20), Vask3_10_Strings::IDS_Show());
  if (!form_.buttonsFirst) buttons_ = AddButtons(form_.buttons);
  SetUpControls();
  // The base draws every curve into the chart.
  mGraphView = &m_GraphView();
}

// Both handlers keep a reference to the window, so the window must outlive the arrows.
CurveEditForm::m_UpDownArrows::m_UpDownArrows(CurveEditForm& window) : UpDownArrows(0) {
  SetLocks(true, false, false, true);
  onUp = [&window](int index) { window.m_UpDownArrows_Up(index); };
  onDown = [&window](int index) { window.m_UpDownArrows_Down(index); };
}

void CurveEditForm::AddArrows() {
  for (int i = 0; i < kArrowCount; ++i) {
    // The arrows share one name and are told apart by their index, which the handlers pass on:
    // arrow 0 ends up moving curve entry 1 in AdjustPoint1.
    auto& arrows = Add<class m_UpDownArrows>("m_UpDownArrows", kArrowLefts[i], kArrowTop, UpDownArrows::kWidth,
                                             UpDownArrows::kHeight, i);
    arrows.SetLocks(true, false, false, true);
    arrows.onUp = [this](int index) { m_UpDownArrows_Up(index); };
    arrows.onDown = [this](int index) { m_UpDownArrows_Down(index); };
    arrows_[i] = &arrows;
  }
}

// Either frame comes back as a plain control. CurvesEdit asks for the rounded one and later casts
// GroupBox1 to fw::Rectangle, which holds only for that choice.
fw::Control& CurveEditForm::AddChannelFrame(const Form& form) {
  if (form.roundedChannelFrame) return GroupFrame(Add<fw::Rectangle>(form.channelFrameName, 497, 26, 154, 45));
  return TopRight(Add<fw::GroupBox>(form.channelFrameName, 497, 26, 154, 45));
}

// Runs before the controls exist, so their places are given for a window that already has its
// starting size.
void CurveEditForm::LayoutForm() {
  SetTitle(form_.title);
  SetKind(form_.kind);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(true);
  SetMinimumSize(kMinWidth, kMinHeight);
  SetMaximumSize(kMaxSize, kMaxSize);
  SetWidth(kWidth);
  SetHeight(kHeight);
}

void CurveEditForm::SetUpControls() {
  // The row number is passed on as the channel selector, so these texts must run all, red, green,
  // blue.
  m_Channel().AddRows(Vask3_10_Strings::IDS_Curves2());
  // Chosen before onChange is attached below: a redraw at this point would come before mGraphView
  // is set, and Chart could throw.
  m_Channel().SetListIndex(0);
  m_Channel().SetParent(&GroupBox1());
  for (fw::CheckBox* box : {&m_ShowTarget(), &m_ShowUncalibrated(), &m_ShowCalibrated(), &m_ShowCorrection()})
    box->SetParent(&GroupBox2());
  for (StaticTextEX* label : {&StaticTextEX1(), &StaticTextEX2(), &StaticTextEX3(), &StaticTextEX4()})
    label->SetParent(&GroupBox2());
  // At this width only the box shows of its caption.
  m_ShowCorrection().SetCaption(Vask3_10_Strings::IDS_Correction());
  TargetLumValuesGroupText().SetMultiline(false);
  TargetLumValuesGroupText1().SetMultiline(false);

  // With all four sides locked the chart follows the window, which SquareChart counts on when it
  // resizes the window to square the chart.
  m_GraphView().SetLocks(true, true, true, true);
  m_GraphView().SetTransparent(true);
  m_GraphView().SetAllowFocus(false);
  m_GraphView().showNodes = false;
  // These marks and formats hold until the first curves are drawn; SetGraphs_ then sets its own.
  m_GraphView().tickMarks = 0;
  m_GraphView().xTickLabelFormat = "-#.#";
  m_GraphView().yTickLabelFormat = "-#.#";

  m_Channel().onChange = [this] { m_Channel_Change(); };
  m_ShowTarget().onAction = [this] { m_ShowTarget_Action(); };
  m_ShowCorrection().onAction = [this] { m_ShowCorrection_Action(); };
  m_ShowCalibrated().onAction = [this] { m_ShowCalibrated_Action(); };
  m_ShowUncalibrated().onAction = [this] { m_ShowUncalibrated_Action(); };
}

// SetGraphs reads the pop-up and all four boxes afresh, so a change to one of them redraws the
// whole chart.
void CurveEditForm::m_Channel_Change() { SetGraphs(); }
void CurveEditForm::m_ShowTarget_Action() { SetGraphs(); }
void CurveEditForm::m_ShowCorrection_Action() { SetGraphs(); }
void CurveEditForm::m_ShowCalibrated_Action() { SetGraphs(); }
void CurveEditForm::m_ShowUncalibrated_Action() { SetGraphs(); }

std::vector<fw::PushButton*> CurveEditForm::AddButtons(const std::vector<Form::Button>& buttons) {
  std::vector<fw::PushButton*> made;
  for (const Form::Button& b : buttons) {
    fw::PushButton& button = Add<fw::PushButton>(b.name, kButtonLeft, b.top, kButtonWidth, kButtonHeight);
    button.SetCaption(b.caption);
    button.SetLocks(false, false, true, true);
    button.SetDefault(false);
    button.SetCancel(false);
    made.push_back(&button);
  }
  return made;
}

// The index is the button's place in the Form's list: in CurvesEdit 0 is m_OK and 3 is m_Help.
fw::PushButton& CurveEditForm::FormButton(size_t index) const {
  if (index >= buttons_.size())
    throw fw::OutOfBoundsException("CurveEditForm: there is no push button " + std::to_string(index));
  return *buttons_[index];
}

// The return type needs the word class, because the method's own name hides the nested type.
class CurveEditForm::m_UpDownArrows& CurveEditForm::m_UpDownArrows(int index) const {
  if (index < 0 || index >= kArrowCount)
    throw fw::OutOfBoundsException("CurveEditForm: there is no arrow " + std::to_string(index));
  return *arrows_[index];
}

bool CurveEditForm::HasDisplay() { return !Globals::gGamma.IsNil(); }

// Sets the state as of this call; a display that goes later is caught by the check in Nudge.
void CurveEditForm::EnableArrows() {
  for (UpDownArrows* arrows : arrows_) arrows->SetEnabled(HasDisplay());
}

void CurveEditForm::SetGraphs() {
  // SetGraphs_ only adds series, so without this reset each redraw would pile onto the last.
  m_GraphView().reset();
  if (!HasDisplay()) {
    // With no curves to add, the emptied chart is made to repaint itself.
    m_GraphView().forceUpdate();
    return;
  }
  SetGraphs_(Globals::gGamma, m_Channel().ListIndex(), m_ShowTarget().Value(), m_ShowUncalibrated().Value(),
             m_ShowCalibrated().Value(), m_ShowCorrection().Value());
}

void CurveEditForm::Nudge(int index, double delta) {
  // AdjustPoint writes straight to Globals::gGamma, so a nil display must stop here. The redraw
  // afterwards reads the changed target back.
  if (!HasDisplay()) return;
  AdjustPoint(m_Channel().ListIndex(), index, delta);
  SetGraphs();
}
