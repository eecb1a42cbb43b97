// A task whose list is given as it is: the codes in order from entry 0. For
// the development tool and tests that run a list of codes on the headless
// host; the application's tasks build their lists in InitTaskList.
#pragma once

#include <string>
#include <vector>

#include "engine/CoreSample.h"

class CodeListTask : public CoreSample {
 public:
  // fw::InvalidArgumentException for more codes than a list holds.
  explicit CodeListTask(std::vector<Enums::eCS> codes);

  // The codes of a text such as "0,17,54,56": whole numbers separated by
  // commas (blanks around them allowed). fw::InvalidArgumentException
  // naming the first item that is not one.
  static std::vector<Enums::eCS> ParseCodes(const std::string& text);

 protected:
  void InitTaskList(int64_t variant) override;

 private:
  std::vector<Enums::eCS> codes_;
};
