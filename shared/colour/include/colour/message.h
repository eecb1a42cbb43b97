// The colour maths' one way to tell the user something: the framework's plain
// modal message box.
#pragma once

#include <string_view>

namespace colour {

void ShowMessage(std::string_view text);

}  // namespace colour
