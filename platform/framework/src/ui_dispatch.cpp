// The dispatch side of the windowing layer: handler scopes (exceptions go to
// the unhandled-exception handler), work deferred until no handler runs
// (deleting closed windows), paint scopes (DoEvents asked for inside a paint
// runs after it), the modal hook of test support, and the open windows in
// stacking order.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>

#include "fw/events.h"
#include "fw/window.h"
#include "sim/sim.h"
#include "ui_internal.h"

namespace fw::detail {
namespace {

// --- handler scopes and deferred work ---------------------------------------------------

int gHandlerDepth = 0;
std::vector<std::function<void()>> gWhenIdle;
bool gIdleArmed = false;

void ArmIdleWork() {
  if (gIdleArmed || gWhenIdle.empty()) return;
  gIdleArmed = true;
  CallLater(0, [] {
    gIdleArmed = false;
    if (gHandlerDepth > 0) return;  // re-armed when the depth falls back to 0
    auto work = std::move(gWhenIdle);
    gWhenIdle.clear();
    for (auto& fn : work) fn();
    ArmIdleWork();
  });
}

// --- painting ---------------------------------------------------------------------------

int gPaintDepth = 0;
bool gEventsAfterPaint = false;

// --- open windows -----------------------------------------------------------------------

struct OpenWindows {
  std::vector<std::shared_ptr<Window>> owned;  // the framework's references
  std::vector<Window*> stack;                  // most recently raised first
};

// Never destroyed: windows still open at exit are not deleted after Qt.
OpenWindows& Open() {
  static OpenWindows* o = new OpenWindows;
  return *o;
}

int Layer(const Window& w) {
  if (w.IsModal() || w.Kind() == WindowKind::MovableModal || w.Kind() == WindowKind::PlainBox ||
      w.Kind() == WindowKind::DropDown)
    return 0;
  if (w.Kind() == WindowKind::Floating || w.Kind() == WindowKind::GlobalFloating ||
      w.Kind() == WindowKind::GlobalFloatingTitled)
    return 1;
  return 2;
}

ModalHook gModalHook;

}  // namespace

void RegisterOpenWindow(std::shared_ptr<Window> window) {
  Open().stack.push_back(window.get());
  Open().owned.push_back(std::move(window));
}

void ForgetOpenWindow(Window* window) {
  auto& s = Open().stack;
  s.erase(std::remove(s.begin(), s.end(), window), s.end());
}

void ReleaseOpenWindow(const std::shared_ptr<Window>& window) {
  auto& owned = Open().owned;
  owned.erase(std::remove(owned.begin(), owned.end(), window), owned.end());
}

HandlerScope::HandlerScope() { ++gHandlerDepth; }
HandlerScope::~HandlerScope() {
  if (--gHandlerDepth == 0) ArmIdleWork();
}
int HandlerDepth() { return gHandlerDepth; }

void ReportHandlerException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const ThreadEndException&) {
    // A killed thread must end: let the exception travel on when the handler
    // ran inside that thread.
    if (InThread()) throw;
    ReportUnhandled(e);
  } catch (...) {
    ReportUnhandled(e);
  }
}

void WhenNoHandlerRuns(std::function<void()> fn) {
  gWhenIdle.push_back(std::move(fn));
  if (gHandlerDepth == 0) ArmIdleWork();
}

void RunWorkWhenNoHandlerRuns() {
  if (gHandlerDepth > 0) return;
  while (!gWhenIdle.empty()) {
    auto work = std::move(gWhenIdle);
    gWhenIdle.clear();
    for (auto& fn : work) fn();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DeleteWhenIdle(QObject* object) {
  object->deleteLater();
  WhenNoHandlerRuns([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
}

void SetModalHook(ModalHook hook) { gModalHook = std::move(hook); }
const ModalHook& GetModalHook() { return gModalHook; }

PaintScope::PaintScope() { ++gPaintDepth; }
PaintScope::~PaintScope() {
  if (--gPaintDepth == 0 && gEventsAfterPaint) {
    gEventsAfterPaint = false;
    CallLater(0, [] { DoEvents(); });
  }
}

bool InPaint() { return gPaintDepth > 0; }
void DoEventsAfterPaint() { gEventsAfterPaint = true; }

QApplication* WidgetsApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

void RequireWidgets(const char* what) {
  if (!WidgetsApp())
    throw UnsupportedOperationException(std::string("fw: ") + what + " needs the Application object to be made first");
}

bool VirtualDesktop() { return sim::Enabled() || QGuiApplication::platformName() == "offscreen"; }

bool RealDisplayServer() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

std::vector<Window*> WindowsFrontToBack() {
  std::vector<Window*> list = Open().stack;
  std::stable_sort(list.begin(), list.end(), [](Window* a, Window* b) { return Layer(*a) < Layer(*b); });
  return list;
}

void RaiseInStack(Window* window) {
  auto& s = Open().stack;
  auto it = std::find(s.begin(), s.end(), window);
  if (it == s.end()) return;
  s.erase(it);
  s.insert(s.begin(), window);
}

std::shared_ptr<Window> FindOpenWindow(const std::type_info& type) {
  for (Window* w : WindowsFrontToBack())
    if (!w->IsClosed() && typeid(*w) == type) return w->shared_from_this();
  return nullptr;
}

}  // namespace fw::detail
