/*
 * Builds a panel of four sliders, each paired with a text field, and keeps them in step with one
 * model that holds the adjustment. A moved slider hands its position to the model, and typed text
 * goes the same way by moving its slider first. The model answers through its change callback,
 * which runs sync() to write positions, field texts, colours and enabled states back to the
 * controls. Save and Reset act on the model, and errors or a confirmation are shown from here.
 * Controls, layout table, handler table and model share one index order, so a change of order must
 * be made in all of them.
 */
#include "viewprofile/viewProfileTavrelTune.h"

#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "fw/picture.h"
#include "globals/ErrorDisplay.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "toolkit/lock_update.h"
#include "periphery/Pictures.h"

namespace S = TavrelUI::Strings;
using Model = viewProfileTuneModel;

namespace {

// A column's content runs from its left edge over kColumnWidth: 11 to 223 for the first, 244 to
// 456 for the second.
constexpr int kMargin = 11, kColumnWidth = 212, kColumn[2] = {11, 244};
constexpr int kFieldWidth = 64, kFieldHeight = 31, kSliderHeight = 18, kEndLabelWidth = 100;
constexpr int kRowTop[2] = {45, 152};  // the white-point row, the gamma and brightness row
constexpr int kButtonHeight = 38;
// Counted up from the panel's bottom edge, so a change of kHeight moves the buttons and the rules
// beside them but not the slider rows.
constexpr int kButtonTop = viewProfileTavrelTune::kHeight - kMargin - kButtonHeight;
constexpr int kCentre = viewProfileTavrelTune::kWidth / 2;

// Where one slider and its field stand and what they are called. The row and column are indexes
// into kRowTop and kColumn, not pixels; lowName and highName name the labels under the track's
// left and right ends.
struct SliderPlace {
  const char* slider;
  const char* field;
  int row, column;
  std::vector<fw::Color> stops;
  const char* lowName;
  const char* highName;
};

// By the model's index: brightness, gamma, temperature, tint.
const SliderPlace kPlaces[4] = {
    {"brightnessSlider", "brightnessField", 1, 1, {fw::ColorFromHex(0x010101), fw::ColorFromHex(0xFEFEFE)},
     "labelBrightnessLow", "labelBrightnessHigh"},
    {"gammaSlider", "gammaField", 1, 0, {fw::ColorFromHex(0x010101), fw::ColorFromHex(0xFEFEFE)}, "labelGammaLow",
     "labelGammaHigh"},
    {"whitePointTemperatureSlider", "whitePointTemperatureField", 0, 0,
     {fw::ColorFromHex(0x276EBE), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0xFBB058)}, "labelCool", "labelWarm"},
    {"whitePointColorSlider", "whitePointColorField", 0, 1,
     {fw::ColorFromHex(0xFD8FDF), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0x9FD394)}, "labelMagenta",
     "labelGreen"},
};

}  // namespace

// Each slider and field answers through its own named handler; by the
// model's index, as kPlaces.
struct viewProfileTavrelTune::RowHandlers {
  void (viewProfileTavrelTune::*sliderOpening)();
  void (viewProfileTavrelTune::*sliderValueChanged)();
  // The two integers are the pressed point, which the four handlers ignore.
  void (viewProfileTavrelTune::*sliderDoublePressed)(int, int);
  void (viewProfileTavrelTune::*fieldTextChanged)();
  void (viewProfileTavrelTune::*fieldFocusLost)();
};

// The constructor takes kRowHandlers[i] together with kPlaces[i] and the model's limits for i.
// Swapping two rows here would still compile, but one slider would then drive another's
// adjustment.
const viewProfileTavrelTune::RowHandlers viewProfileTavrelTune::kRowHandlers[4] = {
    {&viewProfileTavrelTune::brightnessSlider_Opening, &viewProfileTavrelTune::brightnessSlider_ValueChanged,
     &viewProfileTavrelTune::brightnessSlider_DoublePressed, &viewProfileTavrelTune::brightnessField_TextChanged,
     &viewProfileTavrelTune::brightnessField_FocusLost},
    {&viewProfileTavrelTune::gammaSlider_Opening, &viewProfileTavrelTune::gammaSlider_ValueChanged,
     &viewProfileTavrelTune::gammaSlider_DoublePressed, &viewProfileTavrelTune::gammaField_TextChanged,
     &viewProfileTavrelTune::gammaField_FocusLost},
    {&viewProfileTavrelTune::whitePointTemperatureSlider_Opening,
     &viewProfileTavrelTune::whitePointTemperatureSlider_ValueChanged,
     &viewProfileTavrelTune::whitePointTemperatureSlider_DoublePressed,
     &viewProfileTavrelTune::whitePointTemperatureField_TextChanged,
     &viewProfileTavrelTune::whitePointTemperatureField_FocusLost},
    {&viewProfileTavrelTune::whitePointColorSlider_Opening, &viewProfileTavrelTune::whitePointColorSlider_ValueChanged,
     &viewProfileTavrelTune::whitePointColorSlider_DoublePressed,
     &viewProfileTavrelTune::whitePointColorField_TextChanged, &viewProfileTavrelTune::whitePointColorField_FocusLost},
};

// The factory goes straight to the model; this class keeps no copy. The controls are built first
// and the model's callback is connected last.
viewProfileTavrelTune::viewProfileTavrelTune(std::function<std::unique_ptr<TuneDisplay>()> factory)
    : model_(std::move(factory)) {
  auto& header = Add<TavrelUI::OmbrixHeaderSmall>("header", kMargin, kMargin, kWidth - 2 * kMargin, 24);
  header.SetText(S::Common::TavrelTune());
  header.SetAlignment(fw::TextAlignment::Left);
  const std::string captions[2][2] = {{S::Common::WhitePointText(), ""},
                                      {S::Common::GammaText(), S::Common::BrightnessText()}};
  // The null name marks a cell without a caption: the white-point caption at the left stands for
  // both temperature and tint.
  const char* captionNames[2][2] = {{"labelWhitePoint", nullptr}, {"labelGamma", "labelBrightness"}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      if (!captionNames[row][column]) continue;
      Add<TavrelUI::OmbrixHeaderControl>(captionNames[row][column], kColumn[column], kRowTop[row] + 6,
                                         kColumnWidth - kFieldWidth - 8, 20)
          .SetText(captions[row][column]);
    }
  // Fixed texts by the model's index, low end first. The numbers for brightness and gamma are not
  // derived from kMinimum and kMaximum, so a changed range needs new texts here as well.
  const std::string ends[4][2] = {{"+50", "+100"},
                                  {"0", "+100"},
                                  {S::ProfileView::ProofTune::CoolLabel(), S::ProfileView::ProofTune::WarmLabel()},
                                  {S::ProfileView::ProofTune::MagentaLabel(), S::ProfileView::ProofTune::GreenLabel()}};
  // Tab order: temperature, tint, gamma, brightness, each field before its slider.
  const int tabOrder[4] = {3, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    const SliderPlace& p = kPlaces[i];
    // For gamma, column 0 and row 1 give x = 11 and top = 152. Its field then starts at 11 + 212 -
    // 64 = 159, flush with the column's right edge.
    const int x = kColumn[p.column], top = kRowTop[p.row];
    auto& field = Add<TavrelUI::OmbrixTextInputSingleLine>(p.field, x + kColumnWidth - kFieldWidth, top, kFieldWidth,
                                                           kFieldHeight);
    field.SetTextAlignment(fw::TextAlignment::Center);
    field.SetTextSize(12);
    field.SetFieldPadding(8);
    field.SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
    field.SetTextColor(fw::ColorFromHex(0x000000));
    field.SetUseCustomColors(true);
    // Set before onTextChanged is connected, so this starting text does not reach fieldTextChanged
    // as if it had been typed.
    field.SetText("0.0");
    // Fields take the even numbers and sliders the odd ones after them. Temperature gets 0 and 1,
    // tint 2 and 3, gamma 4 and 5, brightness 6 and 7.
    field.SetTabIndex(2 * tabOrder[i]);
    // The lambdas below capture this by value, so each keeps its own copy of the five handler
    // pointers and none depends on the loop's reference.
    const RowHandlers& handlers = kRowHandlers[i];
    field.onTextChanged = [this, handlers] { (this->*handlers.fieldTextChanged)(); };
    field.onFocusLost = [this, handlers] { (this->*handlers.fieldFocusLost)(); };
    fields_[static_cast<size_t>(i)] = &field;

    auto& slider = Add<TavrelUI::OmbrixSlider>(p.slider, x, top + kFieldHeight + 8, kColumnWidth, kSliderHeight);
    // The range comes before the value, so that the neutral position is written into the range it
    // belongs to.
    slider.SetMinimum(Model::kMinimum[static_cast<size_t>(i)]);
    slider.SetMaximum(Model::kMaximum[static_cast<size_t>(i)]);
    {
      TavrelUI::ScopedLockUpdate lock(slider);
      slider.SetValue(Model::kNeutral[static_cast<size_t>(i)]);
    }
    slider.SetValueStepSmall(1);
    slider.SetValueStepLarge(10);
    slider.SetTabIndex(2 * tabOrder[i] + 1);
    slider.onOpening = [this, handlers] { (this->*handlers.sliderOpening)(); };
    slider.onValueChanged = [this, handlers] { (this->*handlers.sliderValueChanged)(); };
    // The track's colour is known from the slider's first paint on: a field
    // set before it (the display given before the tab was first drawn) takes
    // it then, not only at the first change.
    slider.onPainted = [this, i] {
      // Comparing first limits the colour writes to paints where the knob's colour has really
      // changed. The local names field and slider hide the member functions here, hence
      // this->field(i) and m_Slider.
      if (!model_.Display().IsNil() && this->field(i).BackgroundColor() != m_Slider[static_cast<size_t>(i)]->ColorValue())
        colourField(i);
    };
    slider.onDoublePressed = [this, handlers](int x, int y) { (this->*handlers.sliderDoublePressed)(x, y); };
    m_Slider[static_cast<size_t>(i)] = &slider;

    // In the first row the slider covers 45 + 31 + 8 = 84 to 102, and these labels 106 to 124.
    const int labelTop = top + kFieldHeight + 8 + kSliderHeight + 4;
    auto& low = Add<TavrelUI::OmbrixLabelContent>(p.lowName, x, labelTop, kEndLabelWidth, 18);
    low.SetText(ends[i][0]);
    low.SetAlignment(fw::TextAlignment::Left);
    auto& high =
        Add<TavrelUI::OmbrixLabelContent>(p.highName, x + kColumnWidth - kEndLabelWidth, labelTop, kEndLabelWidth, 18);
    high.SetText(ends[i][1]);
    high.SetAlignment(fw::TextAlignment::Right);
  }

  // The sum of the steps used in the loop above: 31 + 8 + 18 + 4 + 18 = 79. A changed gap there
  // has to be changed here too, or the vertical rules no longer match the rows.
  const int rowHeight = kFieldHeight + 8 + kSliderHeight + 4 + 18;
  // Left, top, width, height. The rule under the first row lies at 152 - 12 = 140, between that
  // row's end at 124 and the next row's start at 152.
  const fw::Rect rules[5] = {
      {kCentre, kRowTop[0], 1, rowHeight},                           // between temperature and tint
      {kMargin, kRowTop[1] - 12, kWidth - 2 * kMargin, 1},           // under the white-point row
      {kCentre, kRowTop[1], 1, rowHeight},                           // between gamma and brightness
      {kMargin, kButtonTop - 12, kWidth - 2 * kMargin, 1},           // above the buttons
      {kCentre, kButtonTop + 6, 1, kButtonHeight - 12},              // between the buttons
  };
  for (int i = 0; i < 5; ++i)
    sectionSeparator_[static_cast<size_t>(i)] =
        &Add<class sectionSeparator>("sectionSeparator", rules[i].left, rules[i].top, rules[i].width, rules[i].height, i);

  // Reset ends 8 pixels left of the centre and Save starts 8 pixels right of it, which leaves the
  // rule between them clear on both sides.
  buttonReset_ = &Add<TavrelUI::OmbrixButtonWithIcon>("buttonReset", kCentre - 8 - 119, kButtonTop, 119, kButtonHeight);
  buttonReset_->SetText(S::ProfileView::ProofTune::ResetButton());
  buttonReset_->SetIcon(rotate());
  buttonSave_ = &Add<TavrelUI::OmbrixButtonWithIcon>("buttonSave", kCentre + 8, kButtonTop, 209, kButtonHeight);
  buttonSave_->SetText(S::ProfileView::ProofTune::SaveButton());
  buttonSave_->SetIcon(fw::PictureOpenFromApp("image_save"));
  for (TavrelUI::OmbrixButtonWithIcon* button : {buttonReset_, buttonSave_}) {
    button->SetAlignment(fw::TextAlignment::Right);
    button->SetAllowFocus(false);
    button->SetEnabled(false);
  }
  buttonSave_->onPressed = [this] { buttonSave_Pressed(); };
  buttonReset_->onPressed = [this] { buttonReset_Pressed(); };

  // Connected last because sync() uses the slider, field and button pointers, which all have to be
  // set by then.
  model_.onChanged = [this] { sync(); };
}

// The tab's opening: the neutral state, nothing applied; the fields keep
// "0.0" and the buttons stay disabled until the first change. The sliders
// stand in the model's order from the tab's building on.
void viewProfileTavrelTune::Event_Opening() {
  model_.Open();
  OmbrixContainer::Event_Opening();
}

// --- the controls' handlers ------------------------------------------------------------------

void viewProfileTavrelTune::brightnessSlider_Opening() { AppendColorStops(Model::kBrightness); }
void viewProfileTavrelTune::gammaSlider_Opening() { AppendColorStops(Model::kGamma); }
void viewProfileTavrelTune::whitePointTemperatureSlider_Opening() { AppendColorStops(Model::kTemperature); }
void viewProfileTavrelTune::whitePointColorSlider_Opening() { AppendColorStops(Model::kTint); }

// The model converts the position: the brightness factor, the gamma change,
// or the white point from both white-point sliders, temperature first.
void viewProfileTavrelTune::brightnessSlider_ValueChanged() { sliderChanged(Model::kBrightness); }
void viewProfileTavrelTune::gammaSlider_ValueChanged() { sliderChanged(Model::kGamma); }
void viewProfileTavrelTune::whitePointTemperatureSlider_ValueChanged() { sliderChanged(Model::kTemperature); }
void viewProfileTavrelTune::whitePointColorSlider_ValueChanged() { sliderChanged(Model::kTint); }

// A double press returns only the pressed slider; the other three keep their positions.
void viewProfileTavrelTune::brightnessSlider_DoublePressed(int, int) { ReturnToOriginal(Model::kBrightness); }
void viewProfileTavrelTune::gammaSlider_DoublePressed(int, int) { ReturnToOriginal(Model::kGamma); }
void viewProfileTavrelTune::whitePointTemperatureSlider_DoublePressed(int, int) {
  ReturnToOriginal(Model::kTemperature);
}
void viewProfileTavrelTune::whitePointColorSlider_DoublePressed(int, int) { ReturnToOriginal(Model::kTint); }

void viewProfileTavrelTune::brightnessField_TextChanged() { fieldTextChanged(Model::kBrightness); }
void viewProfileTavrelTune::gammaField_TextChanged() { fieldTextChanged(Model::kGamma); }
void viewProfileTavrelTune::whitePointTemperatureField_TextChanged() { fieldTextChanged(Model::kTemperature); }
void viewProfileTavrelTune::whitePointColorField_TextChanged() { fieldTextChanged(Model::kTint); }

// Leaving a field replaces its text with the slider's value in the model's format. An entry that
// could not be parsed is thereby dropped in favour of the value still in force.
void viewProfileTavrelTune::brightnessField_FocusLost() { updateField(Model::kBrightness); }
void viewProfileTavrelTune::gammaField_FocusLost() { updateField(Model::kGamma); }
void viewProfileTavrelTune::whitePointTemperatureField_FocusLost() { updateField(Model::kTemperature); }
void viewProfileTavrelTune::whitePointColorField_FocusLost() { updateField(Model::kTint); }

// The save tells its own outcome; its result is not needed here.
void viewProfileTavrelTune::buttonSave_Pressed() { OnSaveButton(); }
void viewProfileTavrelTune::buttonReset_Pressed() { OnResetButton(); }

// Called from each slider's opening handler. The stops go behind those the track already holds;
// nothing is cleared first.
void viewProfileTavrelTune::AppendColorStops(int index) {
  const std::vector<fw::Color>& stops = kPlaces[index].stops;
  std::vector<fw::Color>& track = slider(index).ColorStops;
  track.insert(track.end(), stops.begin(), stops.end());
}

// Puts one slider back to the model's original position for it. The write is made without the
// update lock, unlike the one in sync(), because it is meant to count as a change by the user.
void viewProfileTavrelTune::ReturnToOriginal(int index) {
  slider(index).SetValue(model_.SliderValueOriginal()[static_cast<size_t>(index)]);
}

// Returns true only when the model reports kSaved. The two other outcomes each show an error and
// return false, the failed one with the model's status code.
bool viewProfileTavrelTune::OnSaveButton() {
  // Fetched before the save, so that the confirmation takes its monitor handle from the display
  // the save began with.
  const plugins::Lumtra display = model_.Display();
  // The buttons take their new states once everything the save tells has
  // been answered, however the save ends.
  struct HeldButtons {
    viewProfileTavrelTune& tab;
    // While the flag is set, sync() still updates sliders and fields but leaves both buttons
    // alone, even if the model reports changes during the save or while a message is open.
    explicit HeldButtons(viewProfileTavrelTune& t) : tab(t) { tab.holdButtons_ = true; }
    // Runs on each return path, after the error or confirmation call has come back. The flag has
    // to be cleared before sync(), which would otherwise stop short of the buttons.
    ~HeldButtons() {
      tab.holdButtons_ = false;
      tab.sync();
    }
  } held(*this);
  switch (model_.Save()) {
    case Model::SaveResult::kNotOurProfile:
      Utils::DisplayError(Vask3_10_Strings::IDS_TavrelTuneNotOurProfile(), 0, "", "", false, 6);
      return false;
    case Model::SaveResult::kFailed:
      Utils::DisplayError("The adjustments could not be saved into the monitor profile; it was left as it was.",
                          model_.LastSaveStatus(), "viewProfileTavrelTune", "viewProfileTavrelTune.OnSaveButton", false, 6);
      return false;
    case Model::SaveResult::kSaved:
      break;
  }
  // Without a display the handle passed is 0.
  OKCancelDialog::DoModal(Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved(), false, "", DialogStrings::IDS_OK(),
                          false, "", 1, display.IsNil() ? 0 : display.GetMonitorHandle(), 1);
  return true;
}

void viewProfileTavrelTune::OnResetButton() {
  // Zero means success and shows nothing; any other status goes into the error message. The
  // controls are not touched here, as they follow the model through sync().
  if (const int64_t status = model_.Reset()) {
    Utils::DisplayError("The adjustments could not be removed from the monitor profile.", status, "viewProfileTavrelTune",
                        "viewProfileTavrelTune.OnResetButton", false, 6);
  }
}

void viewProfileTavrelTune::sliderChanged(int index) { model_.SliderChanged(index, slider(index).Value()); }

// Moves the slider to the typed value, and the slider's handler then informs the model. Text that
// does not parse leaves the slider where it is.
void viewProfileTavrelTune::fieldTextChanged(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  // The lock also tells updateField() that the user is typing here. If the slider's move leads
  // back through sync(), this field gets its new colour but keeps its text; otherwise a half-typed
  // entry would be overwritten and the caret's context lost.
  f.SetLockUpdate(true);
  if (const std::optional<double> value = Model::ParseFieldText(f.Text())) slider(index).SetValue(*value);
  f.SetLockUpdate(false);
}

// Brings one field in line with its slider. The colour is renewed in either case, the text only if
// the field was not locked on entry.
void viewProfileTavrelTune::updateField(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  // Remembered because the call can come from within fieldTextChanged(), which still needs its
  // lock afterwards. Restoring the old state instead of plainly unlocking keeps the nested call
  // from ending the outer lock.
  const bool wasLocked = f.LockUpdate();
  f.SetLockUpdate(true);
  if (!wasLocked) f.SetText(Model::FieldText(slider(index).Value()));
  colourField(index);
  f.SetLockUpdate(wasLocked);
}

// The field takes the colour of the track at the knob, and the model picks a text colour to go
// with that background.
void viewProfileTavrelTune::colourField(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  const fw::Color knob = slider(index).ColorValue();
  f.SetBackgroundColor(knob);
  f.SetTextColor(Model::FieldTextColor(knob));
}

// Writes the model's state to all controls. It runs on the model's change callback and once more
// at the end of a save, and repeated calls with an unchanged model give the same result.
void viewProfileTavrelTune::sync() {
  for (int i = 0; i < 4; ++i) {
    TavrelUI::OmbrixSlider& s = slider(i);
    // Only a slider that differs is written, and under its lock, since this position comes from
    // the model and is no new input for it. After a user's own move the two normally agree
    // already.
    if (s.Value() != model_.Position(i)) {
      TavrelUI::ScopedLockUpdate lock(s);
      s.SetValue(model_.Position(i));
    }
  }
  // Before the first display the fields keep their "0.0".
  if (!model_.Display().IsNil())
    for (int i = 0; i < 4; ++i) updateField(i);
  // Modifying is allowed or refused for all four pairs together; a refused pair still shows its
  // current value.
  for (int i = 0; i < 4; ++i) {
    slider(i).SetEnabled(model_.canModify());
    field(i).SetEnabled(model_.canModify());
  }
  // Has to stand after the sliders and fields, which stay current during a save; only the button
  // states wait for HeldButtons to end.
  if (holdButtons_) return;
  buttonSave_->SetEnabled(model_.SaveEnabled());
  buttonReset_->SetEnabled(model_.ResetEnabled());
}
