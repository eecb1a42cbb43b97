#include "viewprofile/viewProfileProofTuneParent.h"

#include <algorithm>
#include <cmath>

#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "icc/CMSSupport.h"
#include "softproof/ProfileTests.h"
#include "toolkit/lock_update.h"
#include "toolkit/tavrel_ui.h"

namespace S = TavrelUI::Strings;

namespace {

// The tab bar and the switch share the top row; the shown tab stands below
// it at (17, 58), the other one waits to the right at 502. The tab area is
// where a tab rests, the card inside its margins: a sliding tab shows only
// over it, so that its text leaves and enters at the margin, never
// running up to the card's edge beside the gallery.
constexpr int kTabLeft = 17, kTabTop = 58, kTuneLeft = 502;
constexpr int kTabAreaWidth = viewProfileTavrelProof::kWidth;
constexpr int kSwitchLeft = 330, kSwitchTop = 16, kSwitchWidth = 56, kSwitchHeight = 28;
constexpr int64_t kSlideMs = 500;
// The tab items' tags: which content each one brings in.
constexpr int64_t kProofTag = 0, kTuneTag = 1;

}  // namespace

viewProfileProofTuneParent::viewProfileProofTuneParent() {
  tabBar_ = &Add<TavrelUI::OmbrixTabBar>("tabbarProofTune", kTabLeft, 14, 300, 32);
  tabBar_->SetAllowFocus(false);
  proofTab_ = &Add<viewProfileTavrelProof>("containerProof", kTabLeft, kTabTop, viewProfileTavrelProof::kWidth,
                                           viewProfileTavrelProof::kHeight);
  tuneTab_ = &Add<viewProfileTavrelTune>("containerTune", kTuneLeft, kTabTop, viewProfileTavrelTune::kWidth,
                                         viewProfileTavrelTune::kHeight);

  switch_ = &Add<TavrelUI::OmbrixSwitch>("switchCalibrated", kSwitchLeft, kSwitchTop, kSwitchWidth, kSwitchHeight);
  switchLabel_ = &Add<TavrelUI::OmbrixHeaderControl>("labelCalibrated", kSwitchLeft + kSwitchWidth + 8, kSwitchTop + 2,
                                                    kWidth - kSwitchLeft - kSwitchWidth - 8 - 12, 24);
  {
    TavrelUI::ScopedLockUpdate lock(*switch_);
    switch_->SetValue(true);
  }
  // The label's own caption until the switch first changes.
  switchLabel_->SetText(S::ProfileView::ProofTune::CalibratedLabel());
  switch_->onValueChanged = [this] { switchCalibrated_ValueChanged(); };
  tabBar_->onOpening = [this] { tabbarProofTune_Opening(); };
  tabBar_->onSelectionChanged = [this] { tabbarProofTune_SelectionChanged(); };
}

// The tab items' tags name their contents by number: a tag holds no
// reference to a control.
void viewProfileProofTuneParent::tabbarProofTune_Opening() {
  auto proof = std::make_shared<TavrelUI::OmbrixTabBarItem>(S::Common::TavrelProof());
  proof->SetTag(fw::Variant(kProofTag));
  tabBar_->AddItem(proof);
  auto tune = std::make_shared<TavrelUI::OmbrixTabBarItem>(S::Common::TavrelTune());
  tune->SetTag(fw::Variant(kTuneTag));
  tabBar_->AddItem(tune);
  // The proof tab comes first, without a slide.
  tabBar_->SetSelectedItem(tabBar_->ItemAt(0));
}

void viewProfileProofTuneParent::SetIsCalibrated(bool calibrated) { tuneTab_->SetShowCalibrated(calibrated); }

void viewProfileProofTuneParent::SetTuneOnly() {
  finishSlide();
  tabBar_->SetVisible(false);
  proofTab_->SetVisible(false);
  placeContent(*tuneTab_, proofTab_->Left());
  tuneTab_->SetVisible(true);
}

void viewProfileProofTuneParent::OnHidden() {
  finishSlide();
  tuneTab_->OnHidden();
}

void viewProfileProofTuneParent::SetMyCalibratedSwitchTo(bool value) {
  if (switch_->Value() == value) return;
  switch_->SetValue(value);
  RaiseChanged();
}

void viewProfileProofTuneParent::ShowSwitchAs(bool value) {
  // A switch that the profile disabled keeps saying what the display shows.
  if (!switch_->Enabled()) return;
  {
    TavrelUI::ScopedLockUpdate lock(*switch_);
    switch_->SetValue(value);
  }
  setSwitchLabel(value);
}

plugins::Lumtra viewProfileProofTuneParent::viewedDisplay() const {
  // Read without the tune tab's getter, which reloads the tuning and would
  // drop the adjustment being made.
  const plugins::Lumtra& display = tuneTab_->model().Display();
  return display.IsNil() ? Globals::gGamma : display;
}

bool viewProfileProofTuneParent::IsTunable() {
  const plugins::Lumtra display = viewedDisplay();
  if (display.IsNil()) return false;
  return softproof::IsTavrelTuneableProfileFile(CMSSupport::ProfilePathIfAny(display));
}

void viewProfileProofTuneParent::Event_Update() {
  // A slide cut short while the stage was away ends where it was going.
  finishSlide();
  tuneTab_->Update();
  const plugins::Lumtra display = viewedDisplay();
  if (!display.IsNil()) {
    // A display without a profile (another display never calibrated) has
    // nothing to proof or tune; the stage tells nothing of it.
    if (softproof::IsTavrelProofableProfileFile(CMSSupport::ProfilePathIfAny(display))) {
      tuneTab_->SetCanModify(IsTunable());
      // The stage is used again for the next calibration: a switch that an
      // earlier profile disabled comes back for one that can be proofed.
      switch_->SetEnabled(true);
    } else {
      switch_->SetValue(false);
      switch_->SetEnabled(false);
      tuneTab_->SetCanModify(false);
    }
  }
  switch_->Refresh(true);
  OmbrixContainer::Event_Update();
}

void viewProfileProofTuneParent::switchCalibrated_ValueChanged() {
  const bool on = switch_->Value();
  setSwitchLabel(on);
  SetIsCalibrated(on);
  tuneTab_->SetCanModify(on && IsTunable());
  RaiseChanged();
}

TavrelUI::OmbrixContainer* viewProfileProofTuneParent::containerForTag(const fw::Variant& tag) const {
  if (tag.IsNull()) return nullptr;
  switch (tag.IntegerValue()) {
    case kProofTag:
      return proofTab_;
    case kTuneTag:
      return tuneTab_;
    default:
      return nullptr;
  }
}

void viewProfileProofTuneParent::tabbarProofTune_SelectionChanged() {
  const auto item = tabBar_->SelectedItem();
  if (!item) return;
  // The bar is locked while the contents slide: a click that still reached
  // it puts the selection back on the tab being shown.
  if (Sliding() && containerForTag(item->Tag()) != mcurrentContainer) {
    const int shown = tabIndexFromContainer(mcurrentContainer);
    tabBar_->SetSelectedItem(shown >= 0 ? tabBar_->ItemAt(shown) : nullptr);
    return;
  }
  TavrelUI::OmbrixContainer* container = containerForTag(item->Tag());
  if (container) SetCurrentContainer(container);
}

int viewProfileProofTuneParent::tabIndexFromContainer(const TavrelUI::OmbrixContainer* container) const {
  for (int i = 0; i <= tabBar_->LastItemIndex(); ++i)
    if (containerForTag(tabBar_->ItemAt(i)->Tag()) == container && container) return i;
  return -1;
}

void viewProfileProofTuneParent::SetCurrentContainer(TavrelUI::OmbrixContainer* c) {
  if (c == mcurrentContainer) return;
  TavrelUI::OmbrixContainer* old = mcurrentContainer;
  mcurrentContainer = c;
  if (!c) return;
  if (!old) placeContent(*c, kTabLeft);
  c->SetTop(kTabTop);
  const int newIndex = tabIndexFromContainer(c);
  const int oldIndex = tabIndexFromContainer(old);
  tabBar_->SetSelectedItem(newIndex >= 0 ? tabBar_->ItemAt(newIndex) : nullptr);
  if (!animator) {
    animator = std::make_unique<graffiti::GraffitiAnimator>();
    animator->SetAnimationProgressHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& op, double, double value) {
          slideProgress(op, value);
        });
    animator->SetAnimationCompleteHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&) { slideComplete(); });
  }
  if (old) {
    tabBar_->SetEnabled(false);
    int oldEnd;
    if (oldIndex < newIndex) {
      placeContent(*c, kWidth);
      oldEnd = -old->Width();
    } else {
      oldEnd = kWidth;
    }
    const int64_t length = TavrelUI::GetAnimationLength(kSlideMs);
    auto slideOld = graffiti::NewOperation("slideOldContainer", old->Left(), oldEnd, length,
                                           graffiti::Easings::easeCubicOut);
    slideOld->SetTag(fw::Variant(static_cast<int64_t>(old == proofTab_ ? kProofTag : kTuneTag)));
    auto slideNew =
        graffiti::NewOperation("slideNewContainer", c->Left(), kTabLeft, length, graffiti::Easings::easeCubicOut);
    slideNew->SetTag(fw::Variant(static_cast<int64_t>(c == proofTab_ ? kProofTag : kTuneTag)));
    slideEnds_ = {{old, oldEnd}, {c, kTabLeft}};
    animator->AddAnimation(slideOld);
    animator->AddAnimation(slideNew);
    animator->Play();
  }
  c->SetVisible(true);
}

void viewProfileProofTuneParent::slideProgress(const graffiti::AnimatorOperation& operation, double value) {
  TavrelUI::OmbrixContainer* container = containerForTag(operation->Tag());
  if (!container) return;
  placeContent(*container, static_cast<int>(std::trunc(value)));
  Refresh();
}

void viewProfileProofTuneParent::slideComplete() {
  // Both operations of a slide end on the same step; the bar comes back
  // once neither runs.
  if (animator && !animator->Operations().empty()) return;
  slideEnds_.clear();
  tabBar_->SetEnabled(true);
}

void viewProfileProofTuneParent::finishSlide() {
  if (slideEnds_.empty()) return;
  // Dropping the animator stops its steps; a new one is made for the next
  // change of tab.
  animator.reset();
  for (const SlideEnd& end : slideEnds_) placeContent(*end.container, end.left);
  slideEnds_.clear();
  tabBar_->SetEnabled(true);
  Refresh();
}

void viewProfileProofTuneParent::placeContent(TavrelUI::OmbrixContainer& content, int left) {
  content.SetLeft(left);
  // The tab area's edges in the content's own coordinates.
  const int from = std::max(0, kTabLeft - left), to = std::min(content.Width(), kTabLeft + kTabAreaWidth - left);
  if (from == 0 && to == content.Width()) {
    content.SetShownArea(std::nullopt);
  } else {
    content.SetShownArea(fw::Rect{from, 0, std::max(0, to - from), content.Height()});
  }
}

void viewProfileProofTuneParent::setSwitchLabel(bool calibrated) {
  switchLabel_->SetText(calibrated ? S::Common::CalibratedText() : S::Common::UncalibratedText());
}
