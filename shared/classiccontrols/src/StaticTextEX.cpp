#include "classiccontrols/StaticTextEX.h"

#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "fw/window.h"
#include "globals/ClassicLook.h"

void StaticTextEX::Event_Opening() {
  SetTextColor(ClassicTextColor());
  fw::Label::Event_Opening();
}

bool StaticTextEX::PressIsOnText(int x) const {
  // The width of the whole text in the label's font (size, bold, italic,
  // underline), cut to whole points; a press at that very x still counts.
  const int width = static_cast<int>(fw::CurrentFontMetrics().TextWidth(Text(), TextFont()));
  return x <= width;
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
  if (MouseDownOnTextOnly && !PressIsOnText(x)) return true;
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
