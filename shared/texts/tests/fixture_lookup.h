#pragma once

// A lookup for the tests: translations are set per language by the test,
// the empty language stands for the running language, and every call is
// recorded.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace texts::fixture {

struct Call {
    std::string key;
    std::string language;
};

// language -> key -> text
extern std::map<std::string, std::map<std::string, std::string>> translations;
extern std::string runningLanguage;
extern std::vector<Call> calls;

void Reset();

}  // namespace texts::fixture
