// The status item's own logic: changes passed on only when they change, the
// one rebuild per opening, the rows published between openings, choosing a
// shown row.
#include "fw/status_item.h"

#include <algorithm>
#include <chrono>

#include "fw/events.h"
#include "internal.h"

namespace fw {

StatusItem::StatusItem() : StatusItem(StatusArea()) {}

// The item is handed out before host_ is set, so whatever Attach calls back meanwhile finds no
// host.
StatusItem::StatusItem(StatusAreaService& area) { host_ = area.Attach(*this); }

StatusItem::~StatusItem() { Remove(); }

void StatusItem::SetIcon(const std::string& resourceName) {
  if (resourceName == icon_) return;
  icon_ = resourceName;
  if (host_) host_->IconChanged();
}

void StatusItem::SetToolTip(const std::string& text) {
  if (text == toolTip_) return;
  toolTip_ = text;
  if (host_) host_->ToolTipChanged();
}

// Only stores the rows: shown_, which Choose searches, stays as it is until Publish or Rebuild
// copies them over.
void StatusItem::SetMenu(std::vector<StatusMenuRow> rows) { rows_ = std::move(rows); }

bool StatusItem::Available() { return host_ && host_->Available(); }

bool StatusItem::WaitForStatusArea(int64_t ms) {
  // Availability is tested before the deadline, so 0 or a negative wait still gets one look; 250
  // looks about every 100 ms and may end near 300.
  ms = std::clamp<int64_t>(ms, 0, 10000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (Available()) return true;
    if (!host_ || std::chrono::steady_clock::now() >= deadline || detail::WaitsEndForQuit()) return false;
    WaitRealTime(100);
  }
}

void StatusItem::Remove() {
  if (!host_) return;
  // host_ is emptied first, so a call that comes back during the host's own removal finds the item
  // already removed.
  std::unique_ptr<StatusItemHost> host = std::move(host_);
  host->Remove();
}

void StatusItem::Opening(OpeningCue cue) {
  const unsigned bit = 1u << static_cast<unsigned>(cue);
  switch (cue) {
    case OpeningCue::kClick:
      Rebuild();
      cuesThisOpening_ = bit;
      break;
    case OpeningCue::kAboutToShow:
    case OpeningCue::kOpened:
      // A cue of a new kind belongs to the opening under way; a repeated one means a new opening
      // whose close was never reported. Click, about-to-show, opened rebuild once, and a second
      // about-to-show rebuilds again.
      if (cuesThisOpening_ == 0 || (cuesThisOpening_ & bit) != 0) {
        Rebuild();
        cuesThisOpening_ = bit;
      } else {
        cuesThisOpening_ |= bit;
      }
      break;
    case OpeningCue::kClosed:
      cuesThisOpening_ = 0;
      break;
  }
}

void StatusItem::Publish() {
  // While clickAction_ runs, Rebuild will pass the rows on itself, so the host hears of them once.
  if (!host_ || rebuilding_) return;
  // Actions cannot be compared, so a change of action alone is not published.
  auto same = [](const StatusMenuRow& a, const StatusMenuRow& b) {
    return a.caption == b.caption && a.tag == b.tag && a.enabled == b.enabled && a.separator == b.separator;
  };
  if (std::equal(rows_.begin(), rows_.end(), shown_.begin(), shown_.end(), same)) return;
  shown_ = rows_;
  host_->MenuShown();
}

void StatusItem::Rebuild() {
  if (!host_) return;
  if (clickAction_) {
    // The destructor clears the flag even when the action throws; otherwise Publish would stay
    // blocked.
    struct Rebuilding {
      bool& on;
      explicit Rebuilding(bool& flag) : on(flag) { on = true; }
      ~Rebuilding() { on = false; }
    } rebuilding(rebuilding_);
    clickAction_();
  }
  if (!host_) return;  // the action removed the item
  shown_ = rows_;
  host_->MenuShown();
}

bool StatusItem::Choose(const std::string& tag) {
  if (!host_) return false;
  // With duplicate tags the first shown row decides, even when it is disabled.
  auto it = std::find_if(shown_.begin(), shown_.end(),
                         [&tag](const StatusMenuRow& r) { return !r.separator && r.tag == tag; });
  if (it == shown_.end() || !it->enabled) return false;
  std::function<void()> action = it->action;  // the action may set new rows
  cuesThisOpening_ = 0;                       // choosing closes the menu
  if (action) action();
  return true;
}

}  // namespace fw
