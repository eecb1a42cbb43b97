// Closing a single control at run time, and drawing a container wherever it
// lies. A closed control leaves its host's inventory at once (so walks of
// the host's controls no longer meet it) but lives on, hidden, until no
// handler runs: a control may close itself, or its window may close it,
// from inside one of its own events.
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

#include "fw/control.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {

bool Control::IsClosed() const { return data_->closed; }

void Control::Close() {
  if (!host_ || data_->closed) return;
  data_->closed = true;
  ControlHost* host = host_;

  // The controls lying in this one belong to it and go first.
  std::vector<Control*> children;
  for (const auto& c : host->controls_)
    if (c->parent_ == this) children.push_back(c.get());
  for (Control* child : children) child->Close();

  if (data_->opened && HandlersLive()) {
    if (auto* container = dynamic_cast<ContainerControl*>(this))
      static_cast<ControlHost*>(container)->CloseControls();
    detail::Raise([this] { Event_Closing(); });
  }

  QPointer<QWidget> widget = data_->widget;
  if (widget) widget->hide();
  auto found = std::find_if(host->controls_.begin(), host->controls_.end(),
                            [this](const std::unique_ptr<Control>& c) { return c.get() == this; });
  if (found == host->controls_.end()) return;
  std::shared_ptr<Control> owned(std::move(*found));
  host->controls_.erase(found);
  // The object first (it lets go of its widget), then the widget with
  // whatever Qt children it still has.
  detail::WhenNoHandlerRuns([owned, widget]() mutable {
    owned.reset();
    delete widget.data();
  });
}

void ContainerControl::DrawInto(Graphics& g, int x, int y) {
  auto* w = static_cast<QWidget*>(native());
  if (!w) throw NilObjectException("fw: the container's window has been deleted");
  QPainter& p = detail::PainterOf(g);
  p.save();
  p.translate(x, y);
  w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.restore();
}

}  // namespace fw
