// The cursor service: the real one hides the pointer over every window with
// an empty override cursor; one ShowCursor undoes any number of hides.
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
    if (hidden_) return;
    hidden_ = true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  }
  void Show() override {
    if (!hidden_) return;
    hidden_ = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
  }
  bool Hidden() override { return hidden_; }

 private:
  bool hidden_ = false;
};

}  // namespace

namespace detail {
std::shared_ptr<CursorService> MakeRealCursorService() { return std::make_shared<RealCursors>(); }
}  // namespace detail

void HideCursor() { Cursors().Hide(); }
void ShowCursor() { Cursors().Show(); }
bool CursorHidden() { return Cursors().Hidden(); }

}  // namespace fw
