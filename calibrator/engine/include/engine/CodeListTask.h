// A task whose list is given as it is: the codes in order from entry 0. For
// the development tool and tests that run a list of codes on the headless
// host; the application's tasks build their lists in InitTaskList.
// CodeList<Base> gives such a task the codes of any task class Base (the
// base task's codes, or those of a task variant as well).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/CoreSample.h"

// The codes of a text such as "0,17,54,56": whole numbers separated by
// commas (blanks around them allowed). fw::InvalidArgumentException naming
// the first item that is not one.
std::vector<Enums::eCS> ParseTaskCodes(const std::string& text);
// fw::InvalidArgumentException for more codes than a task list holds.
void CheckTaskListFits(const std::vector<Enums::eCS>& codes);

template <class Base>
class CodeList : public Base {
 public:
  explicit CodeList(std::vector<Enums::eCS> codes) : codes_(std::move(codes)) { CheckTaskListFits(codes_); }

  static std::vector<Enums::eCS> ParseCodes(const std::string& text) { return ParseTaskCodes(text); }

 protected:
  void InitTaskList(int64_t /*variant*/) override {
    for (size_t i = 0; i < codes_.size(); ++i) this->mTaskList[i] = codes_[i];
  }

 private:
  std::vector<Enums::eCS> codes_;
};

class CodeListTask : public CodeList<CoreSample> {
 public:
  using CodeList::CodeList;
};
