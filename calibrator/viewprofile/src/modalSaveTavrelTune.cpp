/*
 * Lays out the yes/no question about saving the tuning and passes its answer on once. The base
 * class makes the heading, the text and the two buttons; the constructor places and styles them.
 * Showing the question puts the focus on Yes, and the first answer goes through the base class to
 * whoever set the action callback.
 */
#include "viewprofile/modalSaveTavrelTune.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings;

namespace {
constexpr int kMargin = 24, kGap = 16;
}  // namespace

modalSaveTavrelTune::modalSaveTavrelTune()
    : QuestionContent(S::ViewProfile::TavrelTuneModal::Header(), S::ViewProfile::TavrelTuneModal::Content(),
                      S::Common::YesText(), S::Common::NoText()) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  TavrelUI::OmbrixLabelContent& title = header();
  title.SetBounds(fw::Rect{kMargin, kMargin, kWidth - 2 * kMargin, 34});
  title.SetAlignment(fw::TextAlignment::Center);
  title.SetTextColor(fw::ColorFromHex(0x000000));
  TavrelUI::OmbrixLabelContent& text = content();
  text.SetBounds(fw::Rect{kMargin, 66, kWidth - 2 * kMargin, 72});
  // This canvas lies over the same rectangle as the text, so it must be transparent or it would
  // cover the words.
  canvasLabel_ = &Add<fw::Canvas>("canvasLabel", kMargin, 66, kWidth - 2 * kMargin, 72);
  canvasLabel_->SetTransparent(true);
  text.SetMultiline(true);
  text.SetAlignment(fw::TextAlignment::Center);
  text.SetTextColor(fw::ColorFromHex(0x000000));
  // No on the left of the pair, Yes on the right, centred at the bottom.
  const int top = kHeight - kMargin - kButtonHeight;
  const int left = (kWidth - 2 * kButtonWidth - kGap) / 2;
  buttonCancel().SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonCancel().SetBounds(fw::Rect{left, top, kButtonWidth, kButtonHeight});
  buttonOK().SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonOK().SetBounds(fw::Rect{left + kButtonWidth + kGap, top, kButtonWidth, kButtonHeight});
}

void modalSaveTavrelTune::Event_Shown() {
  buttonOK().SetFocus();
  QuestionContent::Event_Shown();
}

void modalSaveTavrelTune::Event_OnAction(const fw::JSONItem& result) {
  // A second press, for instance while the sheet is still closing, is dropped here, so one
  // question can't start two saves.
  if (answered_) return;
  answered_ = true;
  QuestionContent::Event_OnAction(result);
}
