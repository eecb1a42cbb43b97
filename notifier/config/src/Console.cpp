#include "notifier/Console.h"

#include <cstdio>

#include "utf8/utf8.h"

namespace notifier {
namespace {

// Lines carry text from pushed messages and server answers: written with
// their control characters spelled out, each stays one line.
void Write(std::FILE* stream, const std::string& text) {
  const std::string line = utf8::EscapedControls(text);
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void PrintLine(const std::string& text) { Write(stdout, text); }
void PrintErrorLine(const std::string& text) { Write(stderr, text); }

}  // namespace notifier
