// Virtual displays for the tests: a sim description taken into use in the
// running test's sandbox (its own folder, XDG folders and TAVREL_SIMULATION),
// which ends with the test.
#pragma once

#include <string>

namespace testing_host {

// Takes the description into use; call before the first display call of
// the test.
void UseDescription(const std::string& json);

// One display entry of a description.
std::string SimDisplay(int id, const std::string& extra);

}  // namespace testing_host
