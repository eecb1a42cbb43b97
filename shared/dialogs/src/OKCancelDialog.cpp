#include "dialogs/OKCancelDialog.h"

#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"

namespace {

std::string Caption(const std::string& caption) {
  if (fw::EqualsIgnoringCase(caption, "cancel")) return DialogStrings::IDS_Cancel();
  if (fw::EqualsIgnoringCase(caption, "ok")) return DialogStrings::IDS_OK();
  return caption;
}

}  // namespace

int64_t OKCancelDialog::DoModal(const std::string& message, bool showCancel, const std::string& cancelCaption,
                                const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                                int64_t defaultButton, uint32_t /*displayID*/, int64_t /*placement*/) {
  if (showCheckBox && !preferenceKey.empty() && Globals::gNewPrefs &&
      Globals::gNewPrefs->GetValueBoolean(preferenceKey))
    return 1;
  fw::MessageBoxRequest request;
  request.message = message;
  request.buttons.push_back(Caption(okCaption));
  if (showCancel) request.buttons.push_back(Caption(cancelCaption));
  request.defaultButton = showCancel && defaultButton == 2 ? 1 : 0;
  request.cancelButton = showCancel ? 1 : 0;
  return fw::ShowMessageBox(request) == 1 && showCancel ? 2 : 1;
}
