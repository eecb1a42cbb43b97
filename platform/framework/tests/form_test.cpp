// The log of form-building steps: which class ran which step on which object.
#include "fw/form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

class BaseForm {
 public:
  BaseForm() { Layout(); }
  virtual ~BaseForm() = default;

 private:
  // Both classes log the bare name "Layout" through __func__, so only the static type of this
  // tells the two steps apart.
  void Layout() { fw::FormStep(this, __func__); }
};

class DerivedForm : public BaseForm {
 public:
  DerivedForm() {
    Layout();
    CreateControls();
  }

 private:
  void Layout() { fw::FormStep(this, __func__); }
  void CreateControls() {
    fw::FormStep(this, __func__);
    _CreateControls0();
    // Built between the two control steps, so another BaseForm logs its Layout midway through this
    // form's steps. Being a different object, it must not add a second entry to
    // Of<BaseForm>(form).
    inner_ = std::make_unique<BaseForm>();
    _CreateControls1();
  }
  void _CreateControls0() { fw::FormStep(this, __func__); }
  void _CreateControls1() { fw::FormStep(this, __func__); }
  std::unique_ptr<BaseForm> inner_;
};

TEST(FormSteps, EachStepIsKeptForTheClassThatDefinesItAndTheObjectItRanOn) {
  fw::FormSteps log;
  DerivedForm form;
  DerivedForm other;
  EXPECT_EQ(log.Of<DerivedForm>(form), (Steps{"Layout", "CreateControls", "_CreateControls0", "_CreateControls1"}));
  EXPECT_EQ(log.Of<BaseForm>(form), (Steps{"Layout"}));
  EXPECT_EQ(log.All().size(), 2u * (5 + 1));  // each form: its 5 steps and its inner form's one
}

// While inner lives it takes the steps; outer resumes after inner is destroyed and is never handed
// the ones it missed.
TEST(FormSteps, OnlyTheInnermostLiveLogCollects) {
  fw::FormSteps outer;
  {
    fw::FormSteps inner;
    DerivedForm form;
    EXPECT_EQ(inner.Of<DerivedForm>(form).size(), 4u);
  }
  EXPECT_TRUE(outer.All().empty());
  DerivedForm later;
  EXPECT_EQ(outer.Of<DerivedForm>(later).size(), 4u);
}

TEST(FormSteps, NothingIsKeptWithoutALog) {
  // Built before the log exists, so its steps are dropped, not held back for a later log.
  DerivedForm before;
  fw::FormSteps log;
  EXPECT_TRUE(log.Of<DerivedForm>(before).empty());
}

}  // namespace
