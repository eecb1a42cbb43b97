#include "viewprofile/viewProfileGallery.h"

#include "fw/window.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/XmlPreferences.h"
#include "toolkit/lock_update.h"

namespace S = TavrelUI::Strings;

namespace {

constexpr int kInner = 20;
constexpr int kCanvasWidth = viewProfileGallery::kWidth - 2 * kInner, kCanvasHeight = 380;
constexpr int kCaptionHeight = 28;

}  // namespace

viewProfileGallery::viewProfileGallery() {
  canvas_ = &Add<fw::Canvas>("beforeAfter", kInner, kInner, kCanvasWidth, kCanvasHeight);
  canvas_->onPaint = [this](fw::Graphics& g, const std::vector<fw::Rect>&) { paintBeforeAfter(g); };
  const int rowTop = kInner + kCanvasHeight + 22;
  darkSwitch_ = &Add<TavrelUI::OmbrixSwitch>("darkSwitch", kInner, rowTop + 5, 56, 28);
  darkSwitch_->onValueChanged = [this] {
    SetIsDark(darkSwitch_->Value());
    showDarkLabel();
  };
  darkLabel_ = &Add<TavrelUI::OmbrixLabelContent>("darkLabel", kInner + 66, rowTop + 7, 250, 24);
  showDarkLabel();
  buttonFullScreen_ = &Add<TavrelUI::OmbrixButton>("buttonFullScreen", kWidth - kInner - 160, rowTop, 160, 38);
  buttonFullScreen_->SetText(S::ProfileView::Gallery::FullScreenButton());
  buttonFullScreen_->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonFullScreen_->onPressed = [this] { buttonFullScreen_Pressed(); };
}

void viewProfileGallery::SetIsCalibrated(bool calibrated) {
  calibrated_ = calibrated;
  canvas_->Refresh(true);
}

void viewProfileGallery::Event_Update() {
  if (GammaObject().IsNil()) SetGammaObject(Globals::gGamma);
  const bool dark = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("Dark_Mode");
  {
    TavrelUI::ScopedLockUpdate lock(*darkSwitch_);
    darkSwitch_->SetValue(dark);
  }
  SetIsDark(dark);
  showDarkLabel();
  RenderProofImage(kCanvasWidth, kCanvasHeight - kCaptionHeight);
  canvas_->Refresh();
  OmbrixProofContainer::Event_Update();
}

void viewProfileGallery::buttonFullScreen_Pressed() {
  // The full-screen proof window belongs to the proofing screens; until it
  // is there the press ends as its closing does.
  if (fw::Window* window = TrueWindow()) window->SetMenuBarVisible(true);
  if (onFullScreenClosed) onFullScreenClosed(calibrated_);
}

void viewProfileGallery::showDarkLabel() {
  // "#1" in the label stands for the switch's state.
  std::string text = S::ProfileView::Gallery::DarkModeLabel();
  const size_t at = text.find("#1");
  if (at != std::string::npos) text.replace(at, 2, darkSwitch_->Value() ? S::Common::OnText() : S::Common::OffText());
  darkLabel_->SetText(text);
}

void viewProfileGallery::paintBeforeAfter(fw::Graphics& g) {
  g.SetDrawingColor(IsDark() ? kDarkFill : kLightFill);
  g.FillRectangle(0, 0, kCanvasWidth, kCanvasHeight);
  if (ProofImage()) g.DrawPicture(ProofImage(), 0, 0);
  // The caption names the state the display shows.
  g.SetDrawingColor(IsDark() ? fw::ColorFromHex(0xFEFEFE) : fw::ColorFromHex(0x010101));
  g.SetFontName("Helvetica");
  g.SetFontSize(14);
  g.SetBold(true);
  g.DrawText(calibrated_ ? S::Common::CalibratedText() : S::Common::UncalibratedText(), 4,
             kCanvasHeight - kCaptionHeight + 19);
}
