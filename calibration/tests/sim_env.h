// Virtual displays for the tests: a sim description written to a temporary
// file and named by TAVREL_SIMULATION before the display services start.
#pragma once

#include <string>

namespace testing_host {

// Writes the description and points the platform layer at it; call before
// the first display call of the test process.
void UseDescription(const std::string& json);

// One display entry of a description.
std::string SimDisplay(int id, const std::string& extra);

}  // namespace testing_host
