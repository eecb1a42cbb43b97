// Fills the sentences of start_refusals.h.
#include "texts/start_refusals.h"

#include "texts/Vask3_10_Strings.h"

namespace texts {
namespace {

void Fill(std::string& text, const std::string& mark, const std::string& value) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
}

}  // namespace

std::string RuntimeFolderRefused(const std::string& program, const std::string& folder, const std::string& why) {
  std::string text = Vask3_10_Strings::IDS_RuntimeFolderRefused();
  Fill(text, "#1", program);
  Fill(text, "#2", folder);
  Fill(text, "#3", why);
  return text;
}

}  // namespace texts
