#include "displaysetup/modalDisplayEdit.h"

#include <string>

#include "displayinfo/DisplayInfo.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

constexpr int kMargin = 30;
constexpr int kRowWidth = 362;
constexpr int kInputHeight = 36;
constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;

OmbrixTextInputSingleLine& AddValueRow(OmbrixModalContainer& sheet, const std::string& headerName,
                                       const std::string& headerText, const std::string& inputName, int top) {
  auto& heading = sheet.Add<OmbrixHeaderControl>(headerName, kMargin, top, kRowWidth, 20);
  heading.SetText(headerText);
  heading.SetTextColor(kLabelTextColor);
  return sheet.Add<OmbrixTextInputSingleLine>(inputName, kMargin, top + 24, kRowWidth, kInputHeight);
}

std::string Text(const fw::JSONItem& data, const std::string& key, const std::string& fallback) {
  return data.Lookup(key, fw::Variant(fallback)).StringValue();
}

}  // namespace

modalDisplayEdit::modalDisplayEdit(const fw::JSONItem& data) : data(data) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header_ = &Add<OmbrixLabelContent>("Header", kMargin, 20, kRowWidth, 44);
  header_->SetText(Strings::DisplaySetup::EditModal::Header());
  header_->SetMultiline(true);
  header_->SetTextColor(kLabelTextColor);

  valueName_ = &AddValueRow(*this, "headerName", Strings::DisplaySetup::EditModal::NameLabel(), "valueName", 74);
  valueMake_ = &AddValueRow(*this, "headerMake", Strings::DisplaySetup::EditModal::MakeLabel(), "valueMake", 144);
  valueModel_ = &AddValueRow(*this, "headerModel", Strings::DisplaySetup::EditModal::ModelLabel(), "valueModel", 214);

  const int top = kHeight - 24 - kButtonHeight;
  const int left = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
  buttonCancel_ = &Add<OmbrixButton>("buttonCancel", left, top, kButtonWidth, kButtonHeight);
  buttonCancel_->SetType(OmbrixButton::Types::Outlined);
  buttonCancel_->SetText(Strings::Common::CancelText());
  buttonCancel_->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK_ = &Add<OmbrixButton>("buttonOK", left + kButtonWidth + kButtonGap, top, kButtonWidth, kButtonHeight);
  buttonOK_->SetType(OmbrixButton::Types::RedFill);
  buttonOK_->SetText(Strings::Common::OKText());
  buttonOK_->onPressed = [this] { buttonOK_Pressed(); };
}

void modalDisplayEdit::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  result.SetValue("name", fw::Variant(valueName_->Text()));
  result.SetValue("make", fw::Variant(valueMake_->Text()));
  result.SetValue("model", fw::Variant(valueModel_->Text()));
  Action(result);
}

void modalDisplayEdit::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(false));
  Action(result);
}

void modalDisplayEdit::Event_Shown() {
  valueName_->SetText(DisplayInfo::GetValue(Globals::gGamma, "DisplayNameUser", ""));
  valueMake_->SetText(Text(data, "make", ""));
  valueModel_->SetText(Text(data, "model", Strings::Common::UnknownText()));
  valueName_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}
