#include "wizardframe/WizardSheet.h"

void WizardPage::WP_Go(int64_t page) {
  if (!OnKillActive()) return;
  sheet_.ChangeTo(page);
}

WizardSheet::WizardSheet() = default;

WizardPage& WizardSheet::Page(int64_t index) {
  auto& page = pages_[index];
  if (!page) page = std::make_unique<WizardPage>(*this, index);
  return *page;
}

void WizardSheet::SetPage(std::unique_ptr<WizardPage> page) {
  const int64_t index = page->Index();
  pages_[index] = std::move(page);
}

void WizardSheet::ChangeTo(int64_t index) {
  returnStack_.push_back(currentIndex_);
  currentIndex_ = index;
  Page(index).OnSetActive();
}
