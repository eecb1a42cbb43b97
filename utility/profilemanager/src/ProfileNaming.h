// The names under which the profile manager lists and groups profiles: the
// listed name (a file name of six "-" parts gives its first part, else the
// description) and the room-light name test ("_low", "_med", "_high", in
// any case, with the base name before it). These are the utility's naming
// rules; the profile manager reads them through these two calls.
#pragma once

#include <string>

#include "colorsync/icc.h"
#include "fw/files.h"

namespace utility::profilenames {

// The profile's description ('desc' of any of the text types); empty when
// it has none.
std::string Description(const colorsync::Profile& profile);
// The listed name of a profile read from `file` (an invalid item: none).
std::string ListedName(const colorsync::Profile& profile, const fw::FolderItem& file);
// True for a room-light name; `base` then receives the name without its
// ending (left as passed otherwise).
bool IsRoomLightName(const std::string& name, std::string& base);

}  // namespace utility::profilenames
