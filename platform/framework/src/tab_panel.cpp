// The tab panel: Qt's tab widget draws the tabs and the frame, with an empty
// page per tab. The controls on the tabs are not inside those pages: they
// stay widgets of the panel's host, above the panel, and the panel shows and
// hides them as its selected tab changes (as a group box does with its
// controls), so their coordinates remain the host's. An owner's look
// replaces the widget's painting only: the tab strip still lays the tabs out
// and takes the clicks, and draws nothing itself while the owner paints.
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/text.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

void CheckTab(int tab, int count) {
  if (tab < 0 || tab >= count)
    throw OutOfBoundsException("fw: tab " + std::to_string(tab) + " out of range (" + std::to_string(count) +
                               " tabs)");
}

// The strip stays transparent while the owner paints, so the panel's own
// painting below it shows the tabs.
class OwnerTabBar : public QTabBar {
 public:
  explicit OwnerTabBar(TabPanel* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!owner_->onPaintPanel) QTabBar::paintEvent(e);
  }

 private:
  TabPanel* owner_;
};

class OwnerTabWidget : public QTabWidget {
 public:
  explicit OwnerTabWidget(TabPanel* owner) : owner_(owner) { setTabBar(new OwnerTabBar(owner)); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!owner_->onPaintPanel) {
      QTabWidget::paintEvent(e);
      return;
    }
    detail::PaintScope paint;
    QPainter p(this);
    Window* window = owner_->TrueWindow();
    auto g = detail::MakeGraphics(p, width(), height(), window ? window->ScaleFactor() : 1.0);
    detail::Raise([&] {
      owner_->onPaintPanel(*g, width(), height());
      if (!owner_->onPaintTab) return;
      for (int tab = 0; tab < owner_->TabCount(); ++tab)
        owner_->onPaintTab(*g, tab, owner_->TabBounds(tab), tab == owner_->Value());
    });
  }

 private:
  TabPanel* owner_;
};

}  // namespace

TabPanel::TabPanel() {
  auto* w = new OwnerTabWidget(this);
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

void TabPanel::RemoveTab(int tab) {
  CheckTab(tab, TabCount());
  captions_.erase(captions_.begin() + tab);
  if (tab < value_ || value_ >= TabCount()) value_ = std::min(value_, TabCount()) - 1;
  if (auto* w = detail::NativeOf<QTabWidget>(*this)) {
    QSignalBlocker block(w);
    QWidget* page = w->widget(tab);
    w->removeTab(tab);
    delete page;
    if (value_ >= 0) w->setCurrentIndex(value_);
  }
  if (ControlHost* host = Host()) host->RefreshChildrenOf(this);
}

Rect TabPanel::TabBounds(int tab) const {
  CheckTab(tab, TabCount());
  auto* w = detail::NativeOf<QTabWidget>(*this);
  if (!w) return {};
  QTabBar* bar = w->tabBar();
  const QRect r = bar->tabRect(tab).translated(bar->pos());
  return Rect{r.x(), r.y(), r.width(), r.height()};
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
