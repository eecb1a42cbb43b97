// Deciphered list text in, an answer out: any text gives either a fault or a
// sensor mode with the make and model of one entry, never a crash or a read
// past the input. The first input byte chooses how the display is asked
// for (by numbers or by device id), the rest is the list text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "list_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  using MonitorList::internal::ListAnswer;
  const ListAnswer answer = (data[0] & 1) ? MonitorList::internal::SearchList(text, "TVR1001", "", "")
                                          : MonitorList::internal::SearchList(text, "", "52D2", "1001");
  // A fault answers nothing of any entry.
  if (answer.fault != ListAnswer::Fault::None &&
      (answer.sensorMode != -1 || !answer.make.empty() || !answer.model.empty() || !answer.diagnostics.empty())) {
    std::abort();
  }
  return 0;
}
