// The table of the main application's form classes: each builds itself
// through its form steps (fw/form.h), in its class's order. The rows live in
// one file per group of modules (forms_*.cpp); each instantiates EveryForm
// with its own rows.
#pragma once

#include <gtest/gtest.h>

#include "fw/form_table.h"
#include "shell_env.h"

namespace forms_test {

using fw::testing::FormCase;
using fw::testing::FormRow;
using fw::testing::FormRowMadeBy;
using fw::testing::kLayoutAndControls;
using fw::testing::kLayoutAndOneBatch;
using fw::testing::kLayoutAndTwoBatches;
using fw::testing::RowName;
using fw::testing::Steps;

class EveryForm : public shell_test::ShellTest, public ::testing::WithParamInterface<FormCase> {};

}  // namespace forms_test
