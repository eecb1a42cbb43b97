#include "notifier/Console.h"

#include <cstdio>

namespace notifier {
namespace {

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void PrintLine(const std::string& text) { Write(stdout, text); }
void PrintErrorLine(const std::string& text) { Write(stderr, text); }

}  // namespace notifier
