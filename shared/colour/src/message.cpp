#include "colour/message.h"

#include <iostream>
#include <string>
#include <utility>

namespace colour {
namespace {
MessageSink& Sink() {
  static MessageSink sink;
  return sink;
}
}  // namespace

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void ShowMessage(std::string_view text) {
  if (Sink()) {
    Sink()(text);
    return;
  }
  std::cerr << std::string(text) << '\n';
}

}  // namespace colour
