#include "classiccontrols/StaticTextEX.h"

#include <algorithm>
#include <vector>

#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "fw/window.h"

bool StaticTextEX::PointIsOnText(int x, int y) const {
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const std::vector<std::string> lines =
      fw::LayOutTextLines(metrics, TextFont(), Text(), Multiline() ? Width() : 0, false);
  if (lines.empty()) return false;
  const double lineHeight = metrics.LineHeight(TextFont());
  const double blockHeight = lineHeight * static_cast<double>(lines.size());
  // A multi-line label puts its text at the top, a one-line label centres it
  // vertically.
  const double top = Multiline() ? 0 : (Height() - blockHeight) / 2;
  if (y < top || y >= top + blockHeight) return false;
  const size_t row = std::min(lines.size() - 1, static_cast<size_t>((y - top) / lineHeight));
  const double width = metrics.TextWidth(lines[row], TextFont());
  double left = 0;
  if (Alignment() == fw::TextAlignment::Center) left = (Width() - width) / 2;
  if (Alignment() == fw::TextAlignment::Right) left = Width() - width;
  return x >= left && x < left + width;
}

namespace {

// Applies a press on the linked label to one matching control: an enabled
// check box toggles, an enabled radio button that is off turns on; the
// control raises its own Action. Any other control is left alone.
bool PressLinked(fw::Control& c) {
  if (auto* box = dynamic_cast<fw::CheckBox*>(&c)) {
    if (box->IsEnabledInChain()) box->SetValue(!box->Value());
    return true;
  }
  if (auto* radio = dynamic_cast<fw::RadioButton*>(&c)) {
    if (radio->IsEnabledInChain() && !radio->Value()) radio->SetValue(true);
    return true;
  }
  return false;
}

}  // namespace

bool StaticTextEX::Event_MouseDown(int x, int y) {
  if (LinkCtl.empty()) return fw::Label::Event_MouseDown(x, y);
  // A press off the text is taken, and does nothing.
  if (MouseDownOnTextOnly && !PointIsOnText(x, y)) return true;
  // Every control of that name (and element) beside the label: in its panel,
  // else in its window. With no element given, a whole control array.
  auto pressAll = [this](const fw::ControlHost& host) {
    bool matched = false;
    for (int i = 0; i < host.ControlCount(); ++i) {
      fw::Control* c = host.ControlAt(i);
      if (c == this || !fw::EqualsIgnoringCase(c->Name(), LinkCtl)) continue;
      if (LinkCtlIndex >= 0 && c->Index() != LinkCtlIndex) continue;
      matched = true;
      PressLinked(*c);
    }
    return matched;
  };
  fw::ControlHost* host = Host();
  const bool matched = host && pressAll(*host);
  fw::Window* window = TrueWindow();
  if (!matched && window && static_cast<fw::ControlHost*>(window) != host) pressAll(*window);
  return true;
}
