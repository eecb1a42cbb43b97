#include "tasks/CodeListTasks.h"

#include <algorithm>

namespace {

// A task of the class when it answers every code the run reaches: those
// before the first 29 (the end marker after it is never run).
template <class Task>
std::unique_ptr<CoreSample> IfAnswered(const std::vector<Enums::eCS>& codes) {
  auto task = std::make_unique<Task>(codes);
  const auto end = std::find(codes.begin(), codes.end(), 29);
  const bool answered = std::all_of(codes.begin(), end, [&](Enums::eCS c) { return task->HandlesCode(c); });
  return answered ? std::move(task) : nullptr;
}

}  // namespace

std::unique_ptr<CoreSample> MakeCodeListTask(const std::vector<Enums::eCS>& codes) {
  if (auto task = IfAnswered<CodeListTask>(codes)) return task;
  if (auto task = IfAnswered<IterativeCodeListTask>(codes)) return task;
  if (auto task = IfAnswered<LuminanceCodeListTask>(codes)) return task;
  return std::make_unique<GrayBalancedCodeListTask>(codes);
}
