/*
 * Lays out a small sheet for entering one custom value and gives the value field its look.
 * LayOutValueSheet sizes the content, adds the controls from top to bottom, passes the field
 * through StyleValueField and returns plain pointers to the controls. Positions are computed from
 * the sheet size and the constants below, so a change to one of these shifts the controls that
 * depend on it.
 */
#include "value_sheet.h"

#include "fw/color.h"
#include "mainwindow/TavrelUI_Strings.h"

namespace customsettings {

namespace Common = TavrelUI::Strings::Common;

namespace {
constexpr int kMargin = 20;
constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;
constexpr int kFieldHeight = 36;
}  // namespace

void StyleValueField(TavrelUI::OmbrixTextInputSingleLine& field, const std::string& mask) {
  field.SetValidationMask(mask);
  field.SetTextAlignment(fw::TextAlignment::Center);
  field.SetTextSize(12);
  field.SetBackgroundColor(fw::ColorFromHex(0xFFFFFF));
  field.SetUseCustomColors(true);
  field.SetTextColor(fw::ColorFromHex(0x010101));
}

ValueSheetControls LayOutValueSheet(TavrelUI::OmbrixModalContainer& content, const std::string& headerText,
                                    const std::string& fieldName, int fieldWidth, const std::string& mask) {
  content.SetBounds(fw::Rect{0, 0, kValueSheetWidth, kValueSheetHeight});
  ValueSheetControls c;
  c.header = &content.Add<TavrelUI::OmbrixHeaderSmall>("header", 0, kMargin, kValueSheetWidth, 24);
  c.header->SetText(headerText);
  c.header->SetAlignment(fw::TextAlignment::Center);
  c.header->SetTextColor(TavrelUI::kLabelTextColor);

  // The width leaves a margin of 20 on both sides, 340 - 40 = 300. The label ends at 98, above the
  // field at 112, and shows the general "other" text until a caller sets its own instructions.
  c.subheader = &content.Add<TavrelUI::OmbrixLabelContent>("subheader", kMargin, 54, kValueSheetWidth - 2 * kMargin, 44);
  c.subheader->SetText(Common::OtherText());
  c.subheader->SetMultiline(true);
  c.subheader->SetAlignment(fw::TextAlignment::Center);
  c.subheader->SetTextColor(TavrelUI::kLabelTextColor);

  // Centres the field: a width of 100 gives a left edge of (340 - 100) / 2 = 120. The division
  // drops a half point when the difference is odd.
  c.field = &content.Add<TavrelUI::OmbrixTextInputSingleLine>(fieldName, (kValueSheetWidth - fieldWidth) / 2, 112,
                                                              fieldWidth, kFieldHeight);
  StyleValueField(*c.field, mask);

  // The buttons' top is 245 - 20 - 38 = 187, clear of the field, which ends at 148. The pair with
  // its gap is 300 wide, so Cancel starts at 20 and OK at 180, ending at 320.
  const int buttonsTop = kValueSheetHeight - kMargin - kButtonHeight;
  const int buttonsLeft = (kValueSheetWidth - 2 * kButtonWidth - kButtonGap) / 2;
  c.buttonCancel = &content.Add<TavrelUI::OmbrixButton>("buttonCancel", buttonsLeft, buttonsTop, kButtonWidth, kButtonHeight);
  c.buttonCancel->SetText(Common::CancelText());
  c.buttonCancel->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  c.buttonOK = &content.Add<TavrelUI::OmbrixButton>("buttonOK", buttonsLeft + kButtonWidth + kButtonGap, buttonsTop,
                                                    kButtonWidth, kButtonHeight);
  c.buttonOK->SetText(Common::OKText());
  c.buttonOK->SetType(TavrelUI::OmbrixButton::Types::RedFill);

  // The field's tab index goes on the inner input that Field() returns, while the buttons take
  // theirs directly.
  c.field->Field().SetTabIndex(0);
  c.buttonCancel->SetTabIndex(1);
  c.buttonOK->SetTabIndex(2);
  return c;
}

}  // namespace customsettings
