// The canvas: a widget its handlers paint through fw's Graphics, with the
// framework's Boolean results for keys, the wheel, contextual menus and
// file drags.
#include "fw/canvas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "fw/application.h"
#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "ui_internal.h"

namespace fw {
namespace {

// The Qt side of a Canvas: it turns Qt's events into calls on the owner through ControlAccess and
// turns the Boolean answers into accepted or ignored events. Most handlers are called only while
// ControlAccess::Live holds for the owner.
class CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(Canvas* owner) : owner_(owner) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    detail::PaintScope paint;
    QPainter p(this);
    std::vector<Rect> areas;
    // The region's separate rectangles are passed on, so a handler can redraw just the parts that
    // need it.
    for (const QRect& r : e->region()) areas.push_back(Rect{r.x(), r.y(), r.width(), r.height()});
    Window* w = owner_->TrueWindow();
    auto g = detail::MakeGraphics(p, width(), height(), w ? w->ScaleFactor() : 1.0);
    // What it shows a person: its backdrop picture (an icon, a help link,
    // an illustration) and what it draws over it.
    std::vector<QRect> drawn;
    if (Picture back = owner_->Backdrop()) {
      g->DrawPicture(back, 0, 0);
      // Clipped to the widget: a backdrop of 300 by 200 in a canvas of 100 by 100 is noted as 100
      // by 100.
      const QRect shown = QRect(0, 0, back.Width(), back.Height()) & rect();
      if (!shown.isEmpty()) drawn.push_back(shown);
    }
    // Recording starts after the backdrop, which was noted by hand above, and is switched off
    // again before `drawn` is read and goes out of scope.
    detail::RecordDrawn(*g, &drawn, true);
    if (ControlAccess::Live(*owner_)) detail::Raise([&] { ControlAccess::Paint(*owner_, *g, areas); });
    detail::RecordDrawn(*g, nullptr, false);
    detail::NoteDrawn(this, e->region(), drawn);
  }

  void wheelEvent(QWheelEvent* e) override {
    // Qt counts 120 units for one notch of a common wheel and gives a turn away from the user as
    // positive. The signs are reversed for the handler: an angle of 120 upwards arrives as -1.
    QPoint steps = e->angleDelta() / 120;
    QPoint p = e->position().toPoint();
    bool used = ControlAccess::Live(*owner_) &&
                detail::RaiseBool([&] { return ControlAccess::Wheel(*owner_, p.x(), p.y(), -steps.x(), -steps.y()); });
    e->setAccepted(used);  // an unused wheel goes on to the window
  }

  void contextMenuEvent(QContextMenuEvent* e) override {
    if (!ControlAccess::Live(*owner_)) return e->ignore();
    MenuItem base("ContextualMenu");
    const QPoint p = e->pos();
    // A menu is shown only if the handler returns true and has added at least one item; otherwise
    // the event is ignored and Qt offers it to the parent widget.
    if (!detail::RaiseBool([&] { return ControlAccess::ConstructMenu(*owner_, base, p.x(), p.y()); }) ||
        base.Count() == 0) {
      e->ignore();
      return;
    }
    e->accept();
    Application* app = Application::Current();
    if (!app) return;
    const QPoint g = e->globalPos();
    MenuItem chosen = app->PopUpContextualMenu(base, g.x(), g.y());
    // A nil item means that the menu was dismissed, and no selection is raised.
    if (chosen) detail::RaiseBool([&] { return ControlAccess::MenuSelected(*owner_, chosen); });
  }

  std::vector<FolderItem> Files(const QMimeData* mime) const {
    return detail::DroppedItems(mime, ControlAccess::DropTypes(*owner_));
  }

  void dragEnterEvent(QDragEnterEvent* e) override {
    auto files = Files(e->mimeData());
    if (files.empty() || !ControlAccess::Live(*owner_) ||
        detail::RaiseBool([&] { return ControlAccess::DragEnter(*owner_, files); })) {
      e->ignore();
      return;
    }
    e->acceptProposedAction();
  }

  void dragLeaveEvent(QDragLeaveEvent*) override {
    if (ControlAccess::Live(*owner_)) detail::Raise([&] { ControlAccess::DragExit(*owner_); });
  }

  void dropEvent(QDropEvent* e) override {
    auto files = Files(e->mimeData());
    if (files.empty()) return e->ignore();
    e->acceptProposedAction();
    detail::Raise([&] { ControlAccess::Drop(*owner_, files); });
  }

 private:
  Canvas* owner_;
};

}  // namespace

namespace detail {

// Keeps the local files and folders that match one of the accepted types, in the order they were
// dropped. "*" takes both kinds; otherwise a folder is compared with the folder type alone, so one
// named "old.jpg" does not pass as a picture.
std::vector<FolderItem> DroppedItems(const QMimeData* mime, const std::vector<std::string>& types) {
  std::vector<FolderItem> files;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    // Just the part after the last dot, in lower case: "a.tar.gz" gives "gz", so a type "tar.gz"
    // would match nothing.
    const std::string suffix = S(info.suffix().toLower());
    for (const std::string& t : types) {
      if (t == "*" || (info.isDir() ? t == kFolderDropType : t == suffix)) {
        files.emplace_back(S(url.toLocalFile()));
        // One match is enough; without this a file fitting two types would be listed twice.
        break;
      }
    }
  }
  return files;
}

// Brings an extension into the form DroppedItems compares with: ".JPG" and "jpg" both become
// "jpg". One leading dot is removed.
std::string DropType(const std::string& extension) {
  std::string e = extension;
  if (!e.empty() && e.front() == '.') e.erase(0, 1);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

namespace {
// Walks the controls depth first; a container gets the event itself before the controls inside it.
void RaiseActivationIn(const ControlHost& host, bool active) {
  // By index: a handler may add controls.
  for (int i = 0; i < host.ControlCount(); ++i) {
    Control* c = host.ControlAt(i);
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && ControlAccess::Live(*canvas))
      Raise([&] { ControlAccess::Activated(*canvas, active); });
    if (auto* container = dynamic_cast<ContainerControl*>(c)) {
      if (ControlAccess::Live(*container)) Raise([&] { ControlAccess::Activated(*container, active); });
      RaiseActivationIn(*container, active);
    }
  }
}
}  // namespace

void RaiseCanvasActivation(Window& window, bool active) { RaiseActivationIn(window, active); }

namespace {
// Unlike the activation, containers get no event here and are only searched for canvases. The
// count is read anew on each turn, as a handler may add controls.
void RaiseScaleFactorChangedIn(const ControlHost& host) {
  for (int i = 0; i < host.ControlCount(); ++i) {
    Control* c = host.ControlAt(i);
    if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && ControlAccess::Live(*canvas))
      Raise([&] { ControlAccess::ScaleFactorChanged(*canvas); });
    if (auto* container = dynamic_cast<ContainerControl*>(c)) RaiseScaleFactorChangedIn(*container);
  }
}
}  // namespace

void RaiseCanvasScaleFactorChanged(Window& window) { RaiseScaleFactorChangedIn(window); }
}  // namespace detail

void ControlAccess::DoublePress(Control& c, int x, int y) {
  // Controls other than canvases are passed over silently.
  if (auto* canvas = dynamic_cast<Canvas*>(&c); canvas && canvas->HandlersLive())
    detail::Raise([&] { canvas->Event_DoublePressed(x, y); });
}

Canvas::Canvas() { SetNative(new CanvasWidget(this)); }
Canvas::~Canvas() = default;

void Canvas::SetBackdrop(const Picture& picture) {
  backdrop_ = picture;
  Refresh();
}

void Canvas::SetEraseBackground(bool on) {
  erase_ = on;
  // The attribute is the reverse of the setting: with erasing off, Qt does not fill the background
  // before paintEvent, so the Paint handler has to cover every pixel it is asked for.
  if (auto* w = static_cast<QWidget*>(native())) w->setAttribute(Qt::WA_OpaquePaintEvent, !on);
}

// Rendering goes through CanvasWidget::paintEvent, so the backdrop is drawn and the Paint handler
// runs as on the screen. The save and restore keep the shift to (x, y) from leaking into later
// drawing with `g`.
void Canvas::DrawInto(Graphics& g, int x, int y) {
  auto* w = static_cast<QWidget*>(native());
  if (!w) throw NilObjectException("fw: the canvas's window has been deleted");
  QPainter& p = detail::PainterOf(g);
  p.save();
  p.translate(x, y);
  // DrawChildren without DrawWindowBackground leaves out the widget's own background, so what `g`
  // already holds shows through unpainted parts.
  w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.restore();
}

void Canvas::AcceptFileDrop(const std::string& extension) {
  // Types add up over several calls; the widget must also accept drops, or Qt sends it no drag
  // events.
  dropTypes_.push_back(detail::DropType(extension));
  if (auto* w = static_cast<QWidget*>(native())) w->setAcceptDrops(true);
}

void Canvas::AcceptFolderDrop() {
  dropTypes_.push_back(detail::kFolderDropType);
  if (auto* w = static_cast<QWidget*>(native())) w->setAcceptDrops(true);
}

// This and the events below pass to the function set on the canvas, if there is one. A subclass
// that overrides an event replaces that forwarding.
void Canvas::Event_Paint(Graphics& g, const std::vector<Rect>& areas) {
  if (onPaint) onPaint(g, areas);
}
void Canvas::Event_DoublePressed(int x, int y) {
  if (onDoublePressed) onDoublePressed(x, y);
}
bool Canvas::Event_KeyDown(const std::string& key) { return onKeyDown ? onKeyDown(key) : false; }
void Canvas::Event_KeyUp(const std::string& key) {
  if (onKeyUp) onKeyUp(key);
}
// Without a handler the wheel counts as unused, and wheelEvent lets it go on.
bool Canvas::Event_MouseWheel(int x, int y, int dx, int dy) { return onMouseWheel ? onMouseWheel(x, y, dx, dy) : false; }
bool Canvas::Event_ConstructContextualMenu(MenuItem& base, int x, int y) {
  return onConstructContextualMenu ? onConstructContextualMenu(base, x, y) : false;
}
bool Canvas::Event_ContextualMenuItemSelected(const MenuItem& chosen) {
  return onContextualMenuItemSelected ? onContextualMenuItemSelected(chosen) : false;
}
// False, the answer without a handler, accepts the drag, so setting the drop types is enough to
// receive files.
bool Canvas::Event_DragEnter(const std::vector<FolderItem>& files) { return onDragEnter ? onDragEnter(files) : false; }
void Canvas::Event_DragExit() {
  if (onDragExit) onDragExit();
}
void Canvas::Event_DropObject(const std::vector<FolderItem>& files) {
  if (onDropObject) onDropObject(files);
}
void Canvas::Event_Activated() {
  if (onActivated) onActivated();
}
void Canvas::Event_Deactivated() {
  if (onDeactivated) onDeactivated();
}
void Canvas::Event_ScaleFactorChanged() {
  if (onScaleFactorChanged) onScaleFactorChanged();
}

}  // namespace fw
