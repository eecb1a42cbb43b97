// The table of the main application's form classes: each builds itself
// through its form steps (fw/form.h), in its class's order. The rows live in
// one file per group of modules (forms_*.cpp); each instantiates EveryForm
// with its own rows.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fw/ui_testing.h"
#include "shell_env.h"

namespace forms_test {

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
          [args...] { return fw::testing::FormStepsOfBuilding<Form>([&] { return std::make_shared<Form>(args...); }); },
          std::move(steps)};
}

// A row whose form is made by `make` (a pointer, raw or smart, to a Form),
// for forms that need a host or a parent made first.
template <class Form, class Make>
FormCase FormRowMadeBy(std::string name, Steps steps, Make make) {
  return {std::move(name), [make] { return fw::testing::FormStepsOfBuilding<Form>(make); }, std::move(steps)};
}

// The usual steps of a window or page with one batch of controls.
inline const Steps kLayoutAndOneBatch{"Layout", "CreateControls", "_CreateControls0"};

class EveryForm : public shell_test::ShellTest, public ::testing::WithParamInterface<FormCase> {};

inline std::string RowName(const ::testing::TestParamInfo<FormCase>& info) {
  std::string name;
  for (char c : info.param.form) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace forms_test
