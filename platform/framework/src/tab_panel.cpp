// The tab panel: Qt's tab widget draws the tabs and the frame, with an empty
// page per tab. The controls on the tabs are not inside those pages: they
// stay widgets of the panel's host, above the panel, and the panel shows and
// hides them as its selected tab changes (as a group box does with its
// controls), so their coordinates remain the host's.
#include <QSignalBlocker>
#include <QTabWidget>

#include "fw/controls.h"
#include "fw/text.h"
#include "ui_internal.h"

namespace fw {
namespace {

void CheckTab(int tab, int count) {
  if (tab < 0 || tab >= count)
    throw OutOfBoundsException("fw: tab " + std::to_string(tab) + " out of range (" + std::to_string(count) +
                               " tabs)");
}

}  // namespace

TabPanel::TabPanel() {
  auto* w = new QTabWidget;
  QObject::connect(w, &QTabWidget::currentChanged, w, [this](int tab) {
    if (tab >= 0) Select(tab);
  });
  SetNative(w);
}

void TabPanel::AppendTab(const std::string& caption) {
  captions_.push_back(caption);
  if (auto* w = detail::NativeOf<QTabWidget>(*this)) {
    QSignalBlocker block(w);
    w->addTab(new QWidget, detail::Q(caption));
  }
  if (value_ < 0) {
    value_ = 0;
    if (ControlHost* host = Host()) host->RefreshChildrenOf(this);
  }
}

std::string TabPanel::Caption(int tab) const {
  CheckTab(tab, TabCount());
  return captions_[tab];
}

void TabPanel::SetCaption(int tab, const std::string& caption) {
  CheckTab(tab, TabCount());
  captions_[tab] = caption;
  if (auto* w = detail::NativeOf<QTabWidget>(*this)) w->setTabText(tab, detail::Q(caption));
}

void TabPanel::SetValue(int tab) {
  CheckTab(tab, TabCount());
  Select(tab);
}

void TabPanel::Place(Control& control, int tab) {
  control.SetParent(this);
  control.SetPanelIndex(tab);
}

void TabPanel::Select(int tab) {
  if (tab == value_) return;
  value_ = tab;
  if (auto* w = detail::NativeOf<QTabWidget>(*this)) {
    if (w->currentIndex() != tab) {
      QSignalBlocker block(w);
      w->setCurrentIndex(tab);
    }
  }
  if (ControlHost* host = Host()) host->RefreshChildrenOf(this);
  if (HandlersLive()) detail::Raise([this] { Event_Change(); });
}

bool TabPanel::ShowsChild(const Control& child) const {
  return child.PanelIndex() < 0 || child.PanelIndex() == value_;
}

bool TabPanel::IsEventImplemented(const std::string& eventName) const {
  if (EqualsIgnoringCase(eventName, "Change")) return static_cast<bool>(onChange);
  return Control::IsEventImplemented(eventName);
}

void TabPanel::Event_Change() {
  if (onChange) onChange();
}

}  // namespace fw
