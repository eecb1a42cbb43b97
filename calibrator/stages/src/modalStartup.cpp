#include "stages/modalStartup.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "stages/StagePictures.h"
#include "texts/QVN_21_Strings.h"

namespace S = TavrelUI::Strings;

namespace {

// The grid: the wide texts, the picture column and the text column.
constexpr int kInnerLeft = 20, kInnerWidth = 646;
constexpr int kTextLeft = 97, kTextWidth = 569;
constexpr int kIconSize = 50;
constexpr int kOptionLeft = 223, kOptionWidth = 240;

// Continue holds the focus while the checklist is up, and keys a focused
// control leaves unused do not reach the container around it: Continue
// passes Escape on to the checklist itself.
class ContinueButton : public TavrelUI::OmbrixButton {
 public:
  explicit ContinueButton(std::function<void()> escape) : escape_(std::move(escape)) {}

 protected:
  bool Event_KeyDown(const std::string& key) override {
    return key == "\x1b" || TavrelUI::OmbrixButton::Event_KeyDown(key);
  }
  void Event_KeyUp(const std::string& key) override {
    if (key == "\x1b")
      escape_();
    else
      TavrelUI::OmbrixButton::Event_KeyUp(key);
  }

 private:
  std::function<void()> escape_;
};

}  // namespace

modalStartup::modalStartup(const fw::JSONItem& data) : data_(data) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  auto icon = [this](const char* name, int left, int top, const fw::Picture& picture) -> TavrelUI::OmbrixIcon& {
    auto& control = Add<TavrelUI::OmbrixIcon>(name, left, top, kIconSize, kIconSize);
    control.SetIcon(picture);
    return control;
  };
  auto header = [this](const char* name, int top, const std::string& text) {
    auto& label = Add<TavrelUI::OmbrixHeaderControl>(name, kTextLeft, top, kTextWidth, 20);
    label.SetText(text);
  };
  auto content = [this](const char* name, int top, int height, const std::string& text) {
    auto& label = Add<TavrelUI::OmbrixLabelContent>(name, kTextLeft, top, kTextWidth, height);
    label.SetMultiline(height > 20);
    label.SetText(text);
  };

  iconHeader_ = &icon("iconHeader", 318, 31, image_gettingstarted_Board());
  auto& title = Add<TavrelUI::OmbrixHeaderLarge>("title", kInnerLeft, 93, kInnerWidth, 38);
  title.SetAlignment(fw::TextAlignment::Center);
  title.SetText(S::Startup::Title());
  auto& subtitle = Add<TavrelUI::OmbrixHeaderSmall>("subtitle", kInnerLeft, 136, kInnerWidth, 53);
  subtitle.SetMultiline(true);
  subtitle.SetAlignment(fw::TextAlignment::Center);
  subtitle.SetText(S::Startup::Subtitle());
  learnMoreLink_ = &Add<TavrelUI::OmbrixLink>("learnMoreLink", kInnerLeft, 192, kInnerWidth, 22);
  learnMoreLink_->SetTextAlignment(fw::TextAlignment::Center);
  learnMoreLink_->SetText(S::Startup::LearnMoreLink());
  learnMoreLink_->onPressed = [this] { learnMoreLink_Pressed(); };

  icon("iconWarmUp", kInnerLeft, 242, image_gettingstarted_Info());
  header("headerWarmUp", 242, S::Startup::HeaderWarmUp());
  content("contentWarmUp", 270, 40, S::Startup::ContentWarmUp());

  icon("iconLighting", kInnerLeft, 318, image_gettingstarted_SunCloud());
  header("headerLighting", 318, S::Startup::HeaderLighting());
  content("contentLighting", 346, 39, S::Startup::ContentLighting());

  header("headerDisplay", 395, S::Startup::HeaderDisplay());
  // Level with the section's first line of text, not with its header.
  icon("iconDisplay", kInnerLeft, 421, image_gettingstarted_Bars());
  content("contentDisplay", 421, 20, S::Startup::ContentDisplay1());
  const std::string lines[3] = {S::Startup::ContentDisplay2(), S::Startup::ContentDisplay3(),
                                S::Startup::ContentDisplay4()};
  const int lineTops[3] = {441, 461, 483};
  for (int i = 0; i < 3; ++i) {
    contentDisplayList_[i] = &Add<contentDisplayList>("contentDisplayList", kTextLeft, lineTops[i], kTextWidth, 20, i);
    contentDisplayList_[i]->SetText(lines[i]);
  }

  header("headerTavrel", 522, S::Startup::HeaderTavrel());
  icon("iconTavrel", kInnerLeft, 530, image_gettingstarted_Tavrel());
  content("contentTavrel", 550, 55, S::Startup::ContentTavrel());

  confirmButton_ = &Add<ContinueButton>("confirmButton", 293, 622, 100, 38, [this] { Event_EscapeKeyPressed(); });
  confirmButton_->SetText(S::Common::ContinueText());
  confirmButton_->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  confirmButton_->SetIsPulsing(false);
  confirmButton_->onPressed = [this] { confirmButton_Pressed(); };

  // Wider by the extra width, and left by half of it, truncated towards zero.
  const int extra = OptionExtraWidth(QVN_21_Strings::kLanguage());
  const int left = static_cast<int>(kOptionLeft - extra / 2.0);
  dontShowOption_ = &Add<TavrelUI::OmbrixOptionBox>("dontShowOption", left, 677, kOptionWidth + extra, 22);
  dontShowOption_->SetText(S::Common::DontShowAgainText());
  dontShowOption_->SetType(TavrelUI::OmbrixOptionBox::Checkbox);
  // Continue is the one control the keyboard reaches: a click on the box or
  // the link leaves the focus with it.
  dontShowOption_->SetAllowFocus(false);
  learnMoreLink_->SetAllowFocus(false);
  dontShowOption_->onValueChanged = [this] { confirmButton_->SetFocus(); };
}

int modalStartup::OptionExtraWidth(const std::string& languageCode) {
  std::string code = languageCode;
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  if (code == "DEU" || code == "ITA" || code == "RUS") return 65;
  if (code == "ESP") return 30;
  return 0;
}

void modalStartup::Event_Shown() {
  confirmButton_->SetFocus();
  OmbrixModalContainer::Event_Shown();
}

void modalStartup::Event_EnterKeyPressed() {
  confirmButton_->Press();
  OmbrixModalContainer::Event_EnterKeyPressed();
}

void modalStartup::Event_EscapeKeyPressed() {
  confirmButton_->Press();
  OmbrixModalContainer::Event_EscapeKeyPressed();
}

void modalStartup::confirmButton_Pressed() {
  // Written on every confirmation, also a second one while the sheet slides
  // out: the opener has let go of the checklist by then, so only the
  // preference is written again, with the same value.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue("startupDontShowAgain", dontShowOption_->Value());
  Action(data_);
}

void modalStartup::learnMoreLink_Pressed() {
  // The help address is a translatable text: only a web page is opened.
  ombrixMainWindow::OpenHelpAddress(ombrixMainWindow::HelpLink() + "-displaycalibration");
  confirmButton_->SetFocus();
}
