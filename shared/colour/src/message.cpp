/*
 * Shows message boxes; while any OneMessage lives, only the first gets through. Nested scopes
 * share that allowance, which the outermost constructor renews.
 */
#include "colour/message.h"

#include <string>

#include "fw/services.h"

namespace colour {

namespace {
int gOneMessageScopes = 0;
bool gOneMessageShown = false;
}  // namespace

void ShowMessage(std::string_view text) {
  if (gOneMessageScopes > 0) {
    if (gOneMessageShown) return;
    gOneMessageShown = true;
  }
  fw::MsgBox(std::string(text));
}

OneMessage::OneMessage() {
  if (gOneMessageScopes++ == 0) gOneMessageShown = false;
}

OneMessage::~OneMessage() { --gOneMessageScopes; }

}  // namespace colour
