// The form-building steps of a window, page or container class.
//
// A form class builds itself in named steps: `_LinkCC` (a container's link
// to the controls it is about to hold, where the class has one), `Layout`
// (the form's own settings), `CreateControls` and its batches
// `_CreateControls0`, `_CreateControls1`, ... (the controls, in creation
// order). The class's constructor runs them in that order, and each step
// opens with
//
//   fw::FormStep(this, __func__);
//
// which tells a FormSteps log, when one is alive on the thread, which class
// ran which step on which object. Without a log a step costs one
// thread-local read.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace fw {

namespace detail {
void RecordFormStep(const void* form, const std::type_info& formClass, const char* step);
}

// Records one step of `form`'s construction. `Form` is the class whose member
// runs the step (the static type of `this` there), so the log holds the class
// that defines the step, not one derived from it.
template <class Form>
void FormStep(const Form* form, const char* step) {
  detail::RecordFormStep(static_cast<const void*>(form), typeid(Form), step);
}

// Collects the form steps run on this thread while it is alive (logs nest:
// the innermost collects).
class FormSteps {
 public:
  FormSteps();
  ~FormSteps();
  FormSteps(const FormSteps&) = delete;
  FormSteps& operator=(const FormSteps&) = delete;

  // The steps class `Form` ran on `form`, in the order they began.
  template <class Form>
  std::vector<std::string> Of(const Form& form) const {
    return Of(static_cast<const void*>(&form), typeid(Form));
  }
  std::vector<std::string> Of(const void* form, const std::type_info& formClass) const;

  struct Step {
    const void* form;
    const std::type_info* formClass;
    std::string name;
  };
  const std::vector<Step>& All() const { return steps_; }

 private:
  friend void detail::RecordFormStep(const void*, const std::type_info&, const char*);
  std::vector<Step> steps_;
  FormSteps* outer_ = nullptr;
};

}  // namespace fw
