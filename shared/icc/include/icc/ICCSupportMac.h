// The implementation of the profile operations over the colorsync container
// and the display plug-in, and the one profile file and display id that the
// application remembers for writing a display's profile back.
//
// Writing back (ICC_UpdateProfile_Mac) puts the profile's bytes into two
// copies beside the remembered file, named base + "_temp1." + ext and
// base + "_temp2." + ext (each flushed to disk), assigns the first copy to
// the display, renames the second over the remembered file (an atomic
// replace) and assigns the file again, then removes the first copy. When a
// copy cannot be written, the display refuses the first copy or the rename
// fails, the remembered file stays as it was, the display keeps (or gets
// back) that file, the copies are removed and the status is -1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "icc/ICCSupport.h"

namespace ICCSupportMac {

using ICCSupport::OSType;
using ICCSupport::ProfileRef;

int64_t ICC_OpenMonitorProfile_Mac(uint32_t displayID, ProfileRef& profile);
int64_t ICC_OpenProfile_Mac(const fw::FolderItem& file, ProfileRef& profile);
int64_t ICC_CloseProfile_Mac(ProfileRef profile);
bool ICC_TagExists_Mac(ProfileRef profile, OSType tag);
int64_t ICC_GetTagSize_Mac(ProfileRef profile, OSType tag, uint32_t& size);
int64_t ICC_GetTagData_Mac(ProfileRef profile, OSType tag, const uint32_t& size, void* data);
int64_t ICC_SetTagData_Mac(ProfileRef profile, OSType tag, uint32_t size, const void* data);
int64_t ICC_DeleteTag_Mac(ProfileRef profile, OSType tag);
int64_t ICC_UpdateProfile_Mac(ProfileRef profile);

// The signature of a tag name for the profile wrapper's tag test: its first
// four bytes big-endian (shorter names padded with zeros), as a signed 32-bit
// number widened ("vcgt" is 1986226036).
int64_t GetTagSig(const std::string& name);

namespace testing {
// Called during a write-back after both copies are written and the first is
// assigned, just before the rename; a test may make the rename fail there.
void SetBeforeReplaceHook(std::function<void()> hook);
}  // namespace testing

}  // namespace ICCSupportMac
