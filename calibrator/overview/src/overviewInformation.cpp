#include "overview/overviewInformation.h"

#include "globals/Globals.h"
#include "infowindows/DisplayResults.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"

namespace S = TavrelUI::Strings::Overview;

namespace {

constexpr int kInner = 20, kInnerWidth = overviewInformation::kWidth - 2 * kInner;
constexpr int kRowTop = 100, kRowHeight = 34;

}  // namespace

overviewInformation::overviewInformation() {
  header_ = &Add<TavrelUI::OmbrixHeaderSmall>("header", kInner, 16, kInnerWidth, 30);
  header_->SetText(S::Information::Header());
  menuDisplay_ = &Add<TavrelUI::OmbrixPopupMenu>("menuDisplay", kInner, 54, kInnerWidth, 30);
  menuDisplay_->onSelectionChanged = [this] {
    auto item = menuDisplay_->SelectedItem();
    if (!item) return;
    const int64_t index = item->Tag().IntegerValue();
    if (index >= 0 && index < static_cast<int64_t>(displays_.size())) showResults(displays_[index]);
  };
  const size_t rows = DisplayResults(plugins::Lumtra()).size();
  for (size_t i = 0; i < rows; ++i) {
    const int top = kRowTop + static_cast<int>(i) * kRowHeight;
    names_.push_back(&Add<TavrelUI::OmbrixLabelName>("labelName", kInner, top, 200, 24));
    values_.push_back(&Add<TavrelUI::OmbrixLabelValue>("labelValue", kInner + 200, top, kInnerWidth - 200, 24));
  }
  buttonPrint_ = &Add<TavrelUI::OmbrixButton>("buttonPrint", kWidth - kInner - 140, kHeight - 58, 140, 38);
  buttonPrint_->SetText(S::Compare::PrintButton());
  buttonPrint_->onPressed = [this] {
    if (onPrintPressed) onPrintPressed(*this);
  };
}

void overviewInformation::Event_Update() {
  reloadDisplays();
  OmbrixContainer::Event_Update();
}

void overviewInformation::reloadDisplays() {
  TavrelUI::ScopedLockUpdate lock(*menuDisplay_);
  menuDisplay_->RemoveAll();
  TavrelUI::OmbrixPopupMenu::Item selected;
  displays_.clear();
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (!tracker.IsNil()) {
    for (plugins::Lumtra g = tracker.GetFirstGammaObject(); !g.IsNil(); g = tracker.GetNextGammaObject(g)) {
      auto item = std::make_shared<TavrelUI::OmbrixPopupMenuItem>(g.GetMonitorName());
      item->SetTag(fw::Variant(static_cast<int64_t>(displays_.size())));
      displays_.push_back(g);
      menuDisplay_->AddItem(item);
      if (g == Globals::gGamma) selected = item;
    }
  }
  menuDisplay_->SetSelectedItem(selected ? selected : menuDisplay_->ItemAt(0));
  showResults(Globals::gGamma);
}

void overviewInformation::showResults(const plugins::Lumtra& display) {
  const std::vector<DisplayResultRow> rows = DisplayResults(display);
  for (size_t i = 0; i < rows.size() && i < values_.size(); ++i) {
    names_[i]->SetText(rows[i].caption);
    values_[i]->SetText(rows[i].value);
  }
}
