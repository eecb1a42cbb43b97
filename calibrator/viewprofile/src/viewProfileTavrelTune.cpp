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

constexpr int kMargin = 11, kColumnWidth = 212, kColumn[2] = {11, 244};
constexpr int kFieldWidth = 64, kFieldHeight = 31, kSliderHeight = 18, kEndLabelWidth = 100;
constexpr int kRowTop[2] = {45, 152};  // the white-point row, the gamma and brightness row
constexpr int kButtonHeight = 38;
constexpr int kButtonTop = viewProfileTavrelTune::kHeight - kMargin - kButtonHeight;
constexpr int kCentre = viewProfileTavrelTune::kWidth / 2;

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

viewProfileTavrelTune::viewProfileTavrelTune(std::function<std::unique_ptr<TuneDisplay>()> factory)
    : model_(std::move(factory)) {
  auto& header = Add<TavrelUI::OmbrixHeaderSmall>("header", kMargin, kMargin, kWidth - 2 * kMargin, 24);
  header.SetText(S::Common::TavrelTune());
  header.SetAlignment(fw::TextAlignment::Left);
  const std::string captions[2][2] = {{S::Common::WhitePointText(), ""},
                                      {S::Common::GammaText(), S::Common::BrightnessText()}};
  const char* captionNames[2][2] = {{"labelWhitePoint", nullptr}, {"labelGamma", "labelBrightness"}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      if (!captionNames[row][column]) continue;
      Add<TavrelUI::OmbrixHeaderControl>(captionNames[row][column], kColumn[column], kRowTop[row] + 6,
                                         kColumnWidth - kFieldWidth - 8, 20)
          .SetText(captions[row][column]);
    }
  const std::string ends[4][2] = {{"+50", "+100"},
                                  {"0", "+100"},
                                  {S::ProfileView::ProofTune::CoolLabel(), S::ProfileView::ProofTune::WarmLabel()},
                                  {S::ProfileView::ProofTune::MagentaLabel(), S::ProfileView::ProofTune::GreenLabel()}};
  // Tab order: temperature, tint, gamma, brightness, each field before its slider.
  const int tabOrder[4] = {3, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    const SliderPlace& p = kPlaces[i];
    const int x = kColumn[p.column], top = kRowTop[p.row];
    auto& field = Add<TavrelUI::OmbrixTextInputSingleLine>(p.field, x + kColumnWidth - kFieldWidth, top, kFieldWidth,
                                                           kFieldHeight);
    field.SetTextAlignment(fw::TextAlignment::Center);
    field.SetTextSize(12);
    field.SetFieldPadding(8);
    field.SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
    field.SetTextColor(fw::ColorFromHex(0x000000));
    field.SetUseCustomColors(true);
    field.SetText("0.0");
    field.SetTabIndex(2 * tabOrder[i]);
    field.onTextChanged = [this, i] { fieldTextChanged(i); };
    field.onFocusLost = [this, i] { updateField(i); };
    fields_[static_cast<size_t>(i)] = &field;

    auto& slider = Add<TavrelUI::OmbrixSlider>(p.slider, x, top + kFieldHeight + 8, kColumnWidth, kSliderHeight);
    slider.SetMinimum(Model::kMinimum[static_cast<size_t>(i)]);
    slider.SetMaximum(Model::kMaximum[static_cast<size_t>(i)]);
    {
      TavrelUI::ScopedLockUpdate lock(slider);
      slider.SetValue(Model::kNeutral[static_cast<size_t>(i)]);
    }
    slider.SetValueStepSmall(1);
    slider.SetValueStepLarge(10);
    slider.ColorStops = p.stops;
    slider.SetTabIndex(2 * tabOrder[i] + 1);
    slider.onValueChanged = [this, i] { sliderChanged(i); };
    // The track's colour is known from the slider's first paint on: a field
    // set before it (the display given before the tab was first drawn) takes
    // it then, not only at the first change.
    slider.onPainted = [this, i] {
      if (!model_.Display().IsNil() && this->field(i).BackgroundColor() != m_Slider[static_cast<size_t>(i)]->ColorValue())
        colourField(i);
    };
    slider.onDoublePressed = [this, i](int, int) {
      m_Slider[static_cast<size_t>(i)]->SetValue(model_.SliderValueOriginal()[static_cast<size_t>(i)]);
    };
    m_Slider[static_cast<size_t>(i)] = &slider;

    const int labelTop = top + kFieldHeight + 8 + kSliderHeight + 4;
    auto& low = Add<TavrelUI::OmbrixLabelContent>(p.lowName, x, labelTop, kEndLabelWidth, 18);
    low.SetText(ends[i][0]);
    low.SetAlignment(fw::TextAlignment::Left);
    auto& high =
        Add<TavrelUI::OmbrixLabelContent>(p.highName, x + kColumnWidth - kEndLabelWidth, labelTop, kEndLabelWidth, 18);
    high.SetText(ends[i][1]);
    high.SetAlignment(fw::TextAlignment::Right);
  }

  const int rowHeight = kFieldHeight + 8 + kSliderHeight + 4 + 18;
  const fw::Rect rules[5] = {
      {kCentre, kRowTop[0], 1, rowHeight},                           // between temperature and tint
      {kMargin, kRowTop[1] - 12, kWidth - 2 * kMargin, 1},           // under the white-point row
      {kCentre, kRowTop[1], 1, rowHeight},                           // between gamma and brightness
      {kMargin, kButtonTop - 12, kWidth - 2 * kMargin, 1},           // above the buttons
      {kCentre, kButtonTop + 6, 1, kButtonHeight - 12},              // between the buttons
  };
  for (int i = 0; i < 5; ++i)
    sectionSeparator_[static_cast<size_t>(i)] =
        &Add<TavrelUI::OmbrixSeparator>("sectionSeparator", rules[i].left, rules[i].top, rules[i].width, rules[i].height);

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
  buttonSave_->onPressed = [this] { OnSaveButton(); };
  buttonReset_->onPressed = [this] { OnResetButton(); };

  model_.onChanged = [this] { sync(); };
  // The tab's opening: the neutral state, nothing applied; the fields keep
  // "0.0" and the buttons stay disabled until the first change.
  model_.Open();
}

bool viewProfileTavrelTune::OnSaveButton() {
  const plugins::Lumtra display = model_.Display();
  // The buttons take their new states once everything the save tells has
  // been answered, however the save ends.
  struct HeldButtons {
    viewProfileTavrelTune& tab;
    explicit HeldButtons(viewProfileTavrelTune& t) : tab(t) { tab.holdButtons_ = true; }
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
  OKCancelDialog::DoModal(Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved(), false, "", DialogStrings::IDS_OK(),
                          false, "", 1, display.IsNil() ? 0 : display.GetMonitorHandle(), 1);
  return true;
}

void viewProfileTavrelTune::OnResetButton() {
  if (const int64_t status = model_.Reset()) {
    Utils::DisplayError("The adjustments could not be removed from the monitor profile.", status, "viewProfileTavrelTune",
                        "viewProfileTavrelTune.OnResetButton", false, 6);
  }
}

void viewProfileTavrelTune::sliderChanged(int index) { model_.SliderChanged(index, slider(index).Value()); }

void viewProfileTavrelTune::fieldTextChanged(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  f.SetLockUpdate(true);
  if (const std::optional<double> value = Model::ParseFieldText(f.Text())) slider(index).SetValue(*value);
  f.SetLockUpdate(false);
}

void viewProfileTavrelTune::updateField(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  const bool wasLocked = f.LockUpdate();
  f.SetLockUpdate(true);
  if (!wasLocked) f.SetText(Model::FieldText(slider(index).Value()));
  colourField(index);
  f.SetLockUpdate(wasLocked);
}

void viewProfileTavrelTune::colourField(int index) {
  TavrelUI::OmbrixTextInputSingleLine& f = field(index);
  const fw::Color knob = slider(index).ColorValue();
  f.SetBackgroundColor(knob);
  f.SetTextColor(Model::FieldTextColor(knob));
}

void viewProfileTavrelTune::sync() {
  for (int i = 0; i < 4; ++i) {
    TavrelUI::OmbrixSlider& s = slider(i);
    if (s.Value() != model_.Position(i)) {
      TavrelUI::ScopedLockUpdate lock(s);
      s.SetValue(model_.Position(i));
    }
  }
  // Before the first display the fields keep their "0.0".
  if (!model_.Display().IsNil())
    for (int i = 0; i < 4; ++i) updateField(i);
  for (int i = 0; i < 4; ++i) {
    slider(i).SetEnabled(model_.canModify());
    field(i).SetEnabled(model_.canModify());
  }
  if (holdButtons_) return;
  buttonSave_->SetEnabled(model_.SaveEnabled());
  buttonReset_->SetEnabled(model_.ResetEnabled());
}
