// The colour maths' one way to tell the user something: the framework's plain
// modal message box.
#pragma once

#include <functional>
#include <string_view>

namespace colour {

void ShowMessage(std::string_view text);

// Until the framework's message-box service is linked in, tests catch the
// texts here; without a sink the text goes to standard error.
using MessageSink = std::function<void(std::string_view)>;
void SetMessageSink(MessageSink sink);

}  // namespace colour
