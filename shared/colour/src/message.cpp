#include "colour/message.h"

#include <string>

#include "fw/services.h"

namespace colour {

void ShowMessage(std::string_view text) { fw::MsgBox(std::string(text)); }

}  // namespace colour
