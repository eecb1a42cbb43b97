// The colour maths' one way to tell the user something: the framework's plain
// modal message box.
#pragma once

#include <string_view>

namespace colour {

void ShowMessage(std::string_view text);

// While one lives, ShowMessage shows only the first of its messages: for a
// routine that computes several values whose failures would all say the
// same.
class OneMessage {
 public:
  OneMessage();
  ~OneMessage();
  OneMessage(const OneMessage&) = delete;
  OneMessage& operator=(const OneMessage&) = delete;
};

}  // namespace colour
