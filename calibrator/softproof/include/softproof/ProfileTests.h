// Whether a display's current profile can be soft-proofed (a display
// profile carrying a video-card gamma table) or fine-tuned (also made by
// this program: its private 'QRPt' tag and the maker's name in the
// copyright text). The application object's members of the same names
// forward here.
#pragma once

#include <string>

namespace plugins {
class Lumtra;
}

namespace softproof {

bool IsTavrelProofableProfile(const plugins::Lumtra& display);
bool IsTavrelTuneableProfile(const plugins::Lumtra& display);

// The same tests on a profile file; False when it does not parse.
bool IsTavrelProofableProfileFile(const std::string& path);
bool IsTavrelTuneableProfileFile(const std::string& path);

}  // namespace softproof
