// A watch of the display list for the program's own objects: the handler
// runs on the main thread after each change of the list (an unplug, a
// replug, a new arrangement), for as long as the watch lives. The list's own
// notice comes on whichever thread saw the change; one that arrives after
// the watch is gone is dropped.
#pragma once

#include <functional>
#include <memory>

namespace fw {

class DisplayListWatch {
 public:
  explicit DisplayListWatch(std::function<void()> onChange);
  ~DisplayListWatch();
  DisplayListWatch(const DisplayListWatch&) = delete;
  DisplayListWatch& operator=(const DisplayListWatch&) = delete;

 private:
  std::shared_ptr<std::function<void()>> onChange_;
  int token_ = 0;
};

}  // namespace fw
