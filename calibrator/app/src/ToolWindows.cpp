#include "app/ToolWindows.h"

#include "fw/controls.h"
#include "fw/graphics.h"
#include "globals/Globals.h"

namespace {

constexpr fw::Color kPaperText = fw::ColorFromHex(0x000000);

}  // namespace

DisplayToolWindow::DisplayToolWindow(const std::string& title, fw::Window** global) : global_(global) {
  SetTitle(title);
  SetBounds(fw::Rect{0, 0, 480, 320});
  SetVisible(false);
  Add<fw::Label>("DisplayName", 20, 20, 440, 24);
  ShowCurrentDisplay();
  updates = 0;
}

void DisplayToolWindow::ShowCurrentDisplay() {
  ++updates;
  std::string name;
  if (!Globals::gGamma.IsNil()) name = Globals::gGamma.GetMonitorName();
  if (auto* label = Find<fw::Label>("DisplayName")) label->SetText(name);
}

void DisplayToolWindow::Event_Closing() {
  if (global_ && *global_ == this) *global_ = nullptr;
}

Information::Information()
    : DisplayToolWindow("Information", &Globals::gInfo), m_Help1(Add<fw::PushButton>("m_Help1", 440, 280, 24, 24)) {
  m_Help1.SetCaption("?");
}

void Information::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!Globals::gPrinting) return;
  g.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
  g.FillRectangle(0, 0, Width(), Height());
  // Paper wants black text without the label's own ground.
  for (int i = 0; i < ControlCount(); ++i) {
    auto* label = dynamic_cast<fw::Label*>(ControlAt(i));
    if (!label) continue;
    if (label->TextColor() != kPaperText) label->SetTextColor(kPaperText);
    if (!label->Transparent()) label->SetTransparent(true);
  }
}
ValidationResultsDialog::ValidationResultsDialog() : DisplayToolWindow("Check Calibration Results", nullptr) {}
