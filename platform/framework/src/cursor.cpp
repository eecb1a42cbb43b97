// The cursor service: the real one hides the pointer over every window with
// an empty override cursor, and shows the wait cursor with another; one
// ShowCursor undoes any number of hides.
#include "fw/cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "fw/services.h"
#include "services_internal.h"

namespace fw {
namespace {

class RealCursors : public CursorService {
 public:
  void Hide() override {
    hidden_ = true;
    Apply();
  }
  void Show() override {
    hidden_ = false;
    Apply();
  }
  bool Hidden() override { return hidden_; }
  void SetWaiting(bool waiting) override {
    waiting_ = waiting;
    Apply();
  }
  bool Waiting() override { return waiting_; }

 private:
  // One override cursor of this service's at most: empty while hidden,
  // else the wait cursor while waiting.
  void Apply() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const bool wanted = hidden_ || waiting_;
    const Qt::CursorShape shape = hidden_ ? Qt::BlankCursor : Qt::WaitCursor;
    if (wanted && !overriding_) QGuiApplication::setOverrideCursor(QCursor(shape));
    else if (wanted) QGuiApplication::changeOverrideCursor(QCursor(shape));
    else if (overriding_) QGuiApplication::restoreOverrideCursor();
    overriding_ = wanted;
  }

  bool hidden_ = false, waiting_ = false, overriding_ = false;
};

int& WaitDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

namespace detail {
std::shared_ptr<CursorService> MakeRealCursorService() { return std::make_shared<RealCursors>(); }
}  // namespace detail

void HideCursor() { Cursors().Hide(); }
void ShowCursor() { Cursors().Show(); }
bool CursorHidden() { return Cursors().Hidden(); }

void ShowWaitCursor() {
  if (WaitDepth()++ == 0) Cursors().SetWaiting(true);
}

void EndWaitCursor() {
  if (WaitDepth() == 0) return;
  if (--WaitDepth() == 0) Cursors().SetWaiting(false);
}

bool WaitCursorShown() { return Cursors().Waiting(); }

}  // namespace fw
