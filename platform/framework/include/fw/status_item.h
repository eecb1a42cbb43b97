// An icon of the desktop's status area (the tray) with a menu. The owner
// rebuilds the menu on every opening: when the user opens it, the item
// raises its click action, in which the owner sets the rows, and then shows
// them. Hosts that open the menu themselves ask for it (about-to-show) as
// well as or instead of reporting the click; the rows are rebuilt once per
// opening either way.
//
// The real backend is a StatusNotifierItem with its menu (com.canonical.dbusmenu)
// on the session bus, registered with the desktop's
// org.kde.StatusNotifierWatcher; without a watcher that reports a host there
// is no status area and Available() is false. The scripted backend of
// services.h (chosen under a simulation description, as the message boxes
// are: while no person answers at a real display server) records "status-icon" and "status-tooltip" when they change and
// "status-menu" with the rows as shown, and lets a test click the item and
// choose a row by its tag.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

struct StatusMenuRow {
  std::string caption;
  std::string tag;  // how the owner and tests name the row
  bool enabled = true;
  bool separator = false;
  std::function<void()> action;  // runs when the row is chosen

  static StatusMenuRow Separator() {
    StatusMenuRow r;
    r.separator = true;
    r.enabled = false;
    return r;
  }
};

class StatusItem;

// What a status area does for one item.
class StatusItemHost {
 public:
  virtual ~StatusItemHost() = default;
  virtual bool Available() = 0;
  virtual void IconChanged() = 0;
  virtual void ToolTipChanged() = 0;
  // The rows of an opening are set: show them.
  virtual void MenuShown() = 0;
  virtual void Remove() = 0;
};

class StatusAreaService {
 public:
  virtual ~StatusAreaService() = default;
  virtual std::unique_ptr<StatusItemHost> Attach(StatusItem& item) = 0;
};

// Chosen on first use like the services of services.h.
StatusAreaService& StatusArea();
void SetStatusAreaService(std::shared_ptr<StatusAreaService> s);  // nullptr: the automatic choice

class StatusItem {
 public:
  // An item in the status area of the service in use.
  StatusItem();
  explicit StatusItem(StatusAreaService& area);
  ~StatusItem();
  StatusItem(const StatusItem&) = delete;
  StatusItem& operator=(const StatusItem&) = delete;

  // A picture of the installed resources by name (PictureOpenFromApp: its
  // 1× and 2× files).
  void SetIcon(const std::string& resourceName);
  const std::string& Icon() const { return icon_; }
  void SetToolTip(const std::string& text);
  const std::string& ToolTip() const { return toolTip_; }
  // The rows the next showing shows; set from the click action.
  void SetMenu(std::vector<StatusMenuRow> rows);
  // Shows the rows set now, between openings, when they differ from those
  // shown: for an owner whose state changed. Some hosts have the menu up,
  // sized from the layout they hold, before an opening's rebuild arrives;
  // a layout kept current leaves that rebuild only its enabled states to
  // change. Nothing while an opening's rebuild runs (it shows the rows).
  void Publish();
  const std::vector<StatusMenuRow>& Menu() const { return rows_; }
  void SetClickAction(std::function<void()> action) { clickAction_ = std::move(action); }

  // Whether the desktop shows a status area.
  bool Available();
  // The area may appear late after login: asks again for up to `ms`
  // milliseconds of real time (10 s at most), letting events run.
  bool WaitForStatusArea(int64_t ms = 10000);
  // Takes the item out of the status area; nothing after it shows.
  void Remove();
  bool Removed() const { return !host_; }

  // --- for the backends -------------------------------------------------------------
  enum class OpeningCue { kClick, kAboutToShow, kOpened, kClosed };
  // The host's cues of an opening. A click rebuilds and starts an opening.
  // An about-to-show or an opened event rebuilds unless another cue of the
  // same opening did: hosts send one, the other or both, in either order,
  // some never saying that the menu closed, so a cue seen again starts the
  // next opening. Closing ends the opening.
  void Opening(OpeningCue cue);
  // Chooses the shown row of `tag` as the user does: false for no such row,
  // a separator or a disabled row.
  bool Choose(const std::string& tag);
  // The rows as last shown.
  const std::vector<StatusMenuRow>& Shown() const { return shown_; }

 private:
  void Rebuild();
  std::unique_ptr<StatusItemHost> host_;
  std::string icon_, toolTip_;
  std::vector<StatusMenuRow> rows_, shown_;
  std::function<void()> clickAction_;
  bool rebuilding_ = false;
  unsigned cuesThisOpening_ = 0;  // a bit per OpeningCue seen since the opening began
};

namespace detail {
// The StatusNotifierItem backend on the bus at `busAddress` (empty: the
// session bus).
std::shared_ptr<StatusAreaService> MakeNotifierStatusArea(const std::string& busAddress = "");
}  // namespace detail

}  // namespace fw
