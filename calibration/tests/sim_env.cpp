/*
 * Hands descriptions unchanged to the sandbox; `extra` is pasted verbatim after a comma, so it
 * must hold at least one member.
 */
#include "sim_env.h"

#include "sim_testing/sandbox.h"

namespace testing_host {

void UseDescription(const std::string& json) { sim_testing::ForThisTest(json); }

std::string SimDisplay(int id, const std::string& extra) {
  return "{ \"id\": " + std::to_string(id) + ", " + extra + " }";
}

}  // namespace testing_host
