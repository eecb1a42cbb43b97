// The display plug-in the applications call for display ids, rectangles and
// profile assignment. A thin layer over platform/displays and the colorsync
// device-profile store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quadrel {

using DisplayID = uint32_t;  // the system display id of platform/displays

// The display that shows most of the window rectangle (desktop coordinates).
// A rectangle on no display gives the display under its top-left corner,
// else the main display; 0 when there is no display at all.
DisplayID DisplayIDForWindow(int left, int top, int width, int height);

// The path of the display's current profile; empty when it has none.
std::string GetProfilePath(DisplayID id);
void GetProfilePath(DisplayID id, std::string& path);

// Assigns the profile file to the display; true when it was assigned. A file
// that is no usable display profile is refused and changes nothing.
bool SetProfile(DisplayID id, const std::string& path);

// The display's bounds as left, top, right, bottom (right and bottom
// exclusive), rounded to whole points. false, and all four 0, for an unknown
// display.
bool GetRect(DisplayID id, int& left, int& top, int& right, int& bottom);

// Full paths of every installed display profile (user, local, system folder).
std::vector<std::string> GetInstalledProfilePathsArray();
// Full paths of the profiles assigned to the display that still exist, the
// current one first.
std::vector<std::string> GetAssociatedProfilePathsArray(DisplayID id);

}  // namespace quadrel
