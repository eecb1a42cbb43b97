#include <cstdio>
#include <utility>

#include "fw/json.h"
#include "notifier/PushClient.h"
#include "utf8/utf8.h"

namespace notifier {

std::optional<PushPayload> ParsePushPayload(std::string_view bytes) {
  if (bytes.size() > kMaxPushPayloadBytes || !utf8::IsValid(bytes)) return std::nullopt;
  fw::JSONItem item;
  try {
    item = fw::JSONItem::Parse(std::string(bytes));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (item.IsArray()) return std::nullopt;
  PushPayload payload;
  for (auto& [name, value] : item.Members()) payload[name] = std::move(value);
  return payload;
}

std::string BrokerTopic(const std::string& appId, const std::string& topic) {
  std::string out = appId + "/";
  for (char c : topic) {
    if (c == '+' || c == '#' || c == '/' || c == '\0') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, ".%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace notifier
