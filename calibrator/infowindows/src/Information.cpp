#include "infowindows/Information.h"

#include "fw/graphics.h"
#include "globals/Globals.h"
#include "infowindows/DisplayResults.h"

namespace {

constexpr int kMargin = 14, kRowTop = 52, kRowHeight = 56;
constexpr int kInner = Information::kWidth - 2 * kMargin;

}  // namespace

Information::Information()
    : settingsApplied_(ApplySettings()),
      m_Display(Add<fw::PopupMenu>("m_Display", kMargin, 14, kInner, 24)),
      m_Help1(Add<fw::PushButton>("m_Help1", kWidth - kMargin - 24, kHeight - 38, 24, 24)) {
  m_Help1.SetCaption("?");
  const size_t rows = DisplayResults(plugins::Lumtra()).size();
  for (size_t i = 0; i < rows; ++i) {
    const int top = kRowTop + static_cast<int>(i) * kRowHeight;
    captions_.push_back(&Add<fw::Label>("m_Caption", kMargin, top, kInner, 20));
    values_.push_back(&Add<fw::Label>("m_Value", kMargin, top + 22, kInner, 24));
    values_.back()->SetBold(true);
    values_.back()->SetFontSize(15);
  }
  m_Display.onChange = [this] { SetInfo(plugins::Lumtra()); };
}

bool Information::ApplySettings() {
  SetKind(fw::WindowKind::Floating);
  SetResizable(false);
  SetBounds(fw::Rect{40, 60, kWidth, kHeight});
  SetTitle("Information");
  return true;
}

void Information::Open() {
  // The display list with the display being worked on selected.
  displays_.clear();
  int selected = 0;
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  if (!tracker.IsNil()) {
    for (plugins::Lumtra g = tracker.GetFirstGammaObject(); !g.IsNil(); g = tracker.GetNextGammaObject(g)) {
      if (g == Globals::gGamma) selected = static_cast<int>(displays_.size());
      displays_.push_back(g);
      m_Display.AddRow(g.GetMonitorName());
    }
  }
  if (displays_.empty() && !Globals::gGamma.IsNil()) {
    displays_.push_back(Globals::gGamma);
    m_Display.AddRow(Globals::gGamma.GetMonitorName());
  }
  if (!displays_.empty()) m_Display.SetListIndex(selected);
  SetInfo(plugins::Lumtra());
}

void Information::SetInfo(const plugins::Lumtra& display) {
  const std::vector<DisplayResultRow> rows = DisplayResults(display.IsNil() ? selectedDisplay() : display);
  for (size_t i = 0; i < rows.size() && i < captions_.size(); ++i) {
    captions_[i]->SetText(rows[i].caption);
    values_[i]->SetText(rows[i].value);
  }
}

plugins::Lumtra Information::selectedDisplay() const {
  const int index = m_Display.ListIndex();
  if (index >= 0 && index < static_cast<int>(displays_.size())) return displays_[index];
  return Globals::gGamma;
}

void Information::Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  if (Globals::gPrinting != printingLook_) applyLook(Globals::gPrinting);
  if (Globals::gPrinting) {
    g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
    g.FillRectangle(0, 0, Width(), Height());
  }
  HackWindow::Paint(g, areas);
}

void Information::Event_Closing() {
  if (Globals::gInfo == this) Globals::gInfo = nullptr;
}

void Information::applyLook(bool printing) {
  printingLook_ = printing;
  for (auto* labels : {&captions_, &values_}) {
    for (fw::Label* label : *labels) {
      label->SetTransparent(printing);
      label->SetTextColor(printing ? std::optional<fw::Color>(fw::ColorFromHex(0x000000)) : std::nullopt);
    }
  }
}
