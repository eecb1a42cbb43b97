// Collects the texts the colour maths shows in its message box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colour/message.h"

class MessageTranscript {
 public:
  MessageTranscript() {
    colour::SetMessageSink([this](std::string_view text) { texts.emplace_back(text); });
  }
  ~MessageTranscript() { colour::SetMessageSink(nullptr); }
  MessageTranscript(const MessageTranscript&) = delete;
  MessageTranscript& operator=(const MessageTranscript&) = delete;

  std::vector<std::string> texts;
};
