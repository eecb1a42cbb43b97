/*
 * Lays out a header, a text and two buttons, and hands the user's choice to Action as a JSON item
 * whose "action" is true for confirm and false for cancel.
 */
#include "toolkit/question_content.h"

#include "toolkit/labels.h"

namespace TavrelUI {

namespace {
constexpr int kMargin = 30;
constexpr int kButtonWidth = 120, kButtonHeight = 38;
}  // namespace

QuestionContent::QuestionContent(const std::string& header, const std::string& text, const std::string& confirmText,
                                 const std::string& cancelText) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header_ = &Add<OmbrixLabelContent>("header", kMargin, kMargin, kWidth - 2 * kMargin, 34);
  header_->SetMultiline(false);
  header_->SetText(header);
  text_ = &Add<OmbrixLabelContent>("content", kMargin, 80, kWidth - 2 * kMargin, 100);
  text_->SetText(text);
  const int top = kHeight - kMargin - kButtonHeight;
  // Both buttons are placed from the right edge. If kWidth were 600, confirm would start at 600 -
  // 30 - 120 = 450 and cancel at 600 - 300 = 300, ending at 420 and leaving one margin of 30
  // between them.
  cancel_ = &Add<OmbrixButton>("buttonCancel", kWidth - 2 * (kMargin + kButtonWidth), top, kButtonWidth, kButtonHeight);
  cancel_->SetType(OmbrixButton::Types::Outlined);
  cancel_->SetText(cancelText);
  cancel_->onPressed = [this] { buttonCancel_Pressed(); };
  confirm_ = &Add<OmbrixButton>("buttonOK", kWidth - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
  confirm_->SetText(confirmText);
  confirm_->onPressed = [this] { buttonOK_Pressed(); };
}

void QuestionContent::buttonOK_Pressed() { Action(Confirmed()); }

void QuestionContent::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(false));
  Action(result);
}

fw::JSONItem QuestionContent::Confirmed() {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(true));
  return result;
}

}  // namespace TavrelUI
