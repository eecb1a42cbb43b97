// The start-up checklist and the lookup-table-reset question.

#include "stages/modals.h"

#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/labels.h"

namespace {

constexpr int kWidth = 600, kHeight = 300;
constexpr int kButtonWidth = 120, kButtonHeight = 38, kButtonTop = kHeight - 30 - kButtonHeight;

}  // namespace

modalStartup::modalStartup(const fw::JSONItem& data) : data_(data) {
  namespace S = TavrelUI::Strings;
  SetWidth(kWidth);
  SetHeight(kHeight);
  Add<TavrelUI::OmbrixHeaderLarge>("header", 30, 30, kWidth - 60, 34).SetText(S::Startup::Title());
  Add<TavrelUI::OmbrixLabelContent>("subtitle", 30, 80, kWidth - 60, 20).SetText(S::Startup::Subtitle());
  dontShowAgain_ = &Add<TavrelUI::OmbrixOptionBox>("dontShowAgain", 30, kButtonTop + 9, 300, 20);
  dontShowAgain_->SetText(S::Common::DontShowAgainText());
  confirm_ =
      &Add<TavrelUI::OmbrixButton>("confirm", kWidth - 30 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight);
  confirm_->SetText(S::Common::ContinueText());
  confirm_->onPressed = [this] {
    if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue("startupDontShowAgain", dontShowAgain_->Value());
    Action(data_);
  };
}

modalLUTsReset::modalLUTsReset()
    : QuestionContent(TavrelUI::Strings::SaveProfile::ModalReset::Header(),
                      TavrelUI::Strings::SaveProfile::ModalReset::Content(), TavrelUI::Strings::Common::OKText(),
                      TavrelUI::Strings::Common::CancelText()) {}
