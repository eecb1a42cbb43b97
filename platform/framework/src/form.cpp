// The thread's log of form-building steps (see fw/form.h).
#include "fw/form.h"

namespace fw {

namespace {
thread_local FormSteps* tActiveLog = nullptr;
}

namespace detail {
void RecordFormStep(const void* form, const std::type_info& formClass, const char* step) {
  if (FormSteps* log = tActiveLog) log->steps_.push_back({form, &formClass, step});
}
}  // namespace detail

// Logs nest per thread: a new one takes over recording, and the outer one gets no steps until the
// destructor puts it back. Logs must therefore end in reverse order, on the thread that made them.
FormSteps::FormSteps() : outer_(tActiveLog) { tActiveLog = this; }

FormSteps::~FormSteps() { tActiveLog = outer_; }

std::vector<std::string> FormSteps::Of(const void* form, const std::type_info& formClass) const {
  std::vector<std::string> names;
  for (const Step& s : steps_)
    if (s.form == form && *s.formClass == formClass) names.push_back(s.name);
  return names;
}

}  // namespace fw
