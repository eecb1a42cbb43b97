// The helper's diagnostics: one line at a time on standard output, flushed
// at once so that a reader of the pipe sees each line as it happens.
#pragma once

#include <string>

namespace notifier {

// Writes `text` and a line break to standard output and flushes it. Control
// characters in `text` are written out (utf8::EscapedControls), so each call
// is one line.
void PrintLine(const std::string& text);
// The same on standard error.
void PrintErrorLine(const std::string& text);

}  // namespace notifier
