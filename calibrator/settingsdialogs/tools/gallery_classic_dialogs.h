// The gallery's page of the classic value dialogs.
#pragma once

#include "fw/files.h"

namespace gallery {

// The custom gamma, luminance and white-point dialogs and the display-maker
// prompt, each once with a value in its field (the white point in x/y
// mode for a D65 target of the display being worked on), written into
// `folder` as classic-dialog-gamma.png, classic-dialog-luminance.png,
// classic-dialog-white-point.png and classic-dialog-manufacturer.png, the
// display-name prompt (classic-dialog-rename.png), and the advanced, ICC
// and preferences dialogs on fresh preferences (classic-dialog-advanced.png,
// classic-dialog-icc.png, classic-dialog-preferences.png), the question box
// for a one-line notice and for the brightness notice with its box
// (classic-box-notice.png, classic-box-brightness.png) and the error window
// for an error with a code (classic-error-window.png); returns how many
// were written.
int WriteClassicDialogPictures(const fw::FolderItem& folder);

}  // namespace gallery
