#include "fw/display_list_watch.h"

#include <utility>

#include "displays/displays.h"
#include "fw/events.h"

namespace fw {

DisplayListWatch::DisplayListWatch(std::function<void()> onChange)
    : onChange_(std::make_shared<std::function<void()>>(std::move(onChange))) {
  const std::weak_ptr<std::function<void()>> handler = onChange_;
  token_ = displays::AddChangeObserver([handler] {
    CallOnMainThread([handler] {
      // Held while it runs: the handler may end its owner and this watch.
      if (const auto call = handler.lock(); call && *call) (*call)();
    });
  });
}

DisplayListWatch::~DisplayListWatch() {
  displays::RemoveChangeObserver(token_);
  onChange_.reset();
}

}  // namespace fw
