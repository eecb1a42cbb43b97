// The page panel: an empty widget under the controls of its pages. Those
// controls stay widgets of the panel's host, above the panel, and the panel
// shows and hides them as its page changes (as a tab panel does), so their
// coordinates remain the host's.
#include <QWidget>

#include "fw/controls.h"
#include "fw/text.h"
#include "ui_internal.h"

namespace fw {

PagePanel::PagePanel() {
  auto* w = new QWidget;
  w->setAttribute(Qt::WA_NoSystemBackground);
  SetNative(w);
}

void PagePanel::SetPageCount(int count) {
  if (count <= pages_) return;
  pages_ = count;
  if (value_ < 0) {
    value_ = 0;
    if (ControlHost* host = Host()) host->RefreshChildrenOf(this);
  }
}

void PagePanel::SetValue(int page) {
  if (page < 0 || page >= pages_)
    throw OutOfBoundsException("fw: page " + std::to_string(page) + " out of range (" + std::to_string(pages_) +
                               " pages)");
  if (page == value_) return;
  value_ = page;
  if (ControlHost* host = Host()) host->RefreshChildrenOf(this);
  if (HandlersLive()) detail::Raise([this] { Event_Change(); });
}

void PagePanel::Place(Control& control, int page) {
  control.SetParent(this);
  control.SetPanelIndex(page);
}

bool PagePanel::ShowsChild(const Control& child) const {
  return child.PanelIndex() < 0 || child.PanelIndex() == value_;
}

bool PagePanel::IsEventImplemented(const std::string& eventName) const {
  if (EqualsIgnoringCase(eventName, "Change")) return static_cast<bool>(onChange);
  return Control::IsEventImplemented(eventName);
}

void PagePanel::Event_Change() {
  if (onChange) onChange();
}

}  // namespace fw
