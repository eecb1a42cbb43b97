// The sentences of a start that cannot go on because of what another user or
// program left in the way, filled in for the program that tells them.
#pragma once

#include <string>

namespace texts {

// Vask3_10_Strings.IDS_RuntimeFolderRefused for `program`: the fallback
// runtime folder `folder` cannot serve; `why` says what it is, in words that
// follow "it " (fw::RuntimeFolderRefusedException::Why).
std::string RuntimeFolderRefused(const std::string& program, const std::string& folder, const std::string& why);

}  // namespace texts
