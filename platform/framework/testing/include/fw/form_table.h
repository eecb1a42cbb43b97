// A table of form classes: each row names a form class, how to build one
// and the form steps (fw/form.h) its own class must run while it is built,
// in their order. A program's table instantiates a parameterised test over
// its rows with its own fixture (the world its forms need).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fw/ui_testing.h"

namespace fw::testing {

using Steps = std::vector<std::string>;

struct FormCase {
  std::string form;
  // Builds the form and returns the steps its own class ran on it.
  std::function<Steps()> build;
  Steps steps;
};

inline std::ostream& operator<<(std::ostream& out, const FormCase& c) { return out << c.form; }

// A row for a form made with std::make_shared<Form>(args...).
template <class Form, class... A>
FormCase FormRow(std::string name, Steps steps, A... args) {
  return {std::move(name),
          [args...] { return FormStepsOfBuilding<Form>([&] { return std::make_shared<Form>(args...); }); },
          std::move(steps)};
}

// A row whose form is made by `make` (a pointer, raw or smart, to a Form),
// for forms that need a host or a parent made first.
template <class Form, class Make>
FormCase FormRowMadeBy(std::string name, Steps steps, Make make) {
  return {std::move(name), [make] { return FormStepsOfBuilding<Form>(make); }, std::move(steps)};
}

// The usual steps: a form that makes its controls in CreateControls itself,
// and one whose controls come in one or two batches.
inline const Steps kLayoutAndControls{"Layout", "CreateControls"};
inline const Steps kLayoutAndOneBatch{"Layout", "CreateControls", "_CreateControls0"};
inline const Steps kLayoutAndTwoBatches{"Layout", "CreateControls", "_CreateControls0", "_CreateControls1"};

inline std::string RowName(const ::testing::TestParamInfo<FormCase>& info) {
  std::string name;
  for (char c : info.param.form) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace fw::testing
