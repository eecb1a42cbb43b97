// The analysis test's task: its notices and UI requests reach the main
// thread in the order they were queued, a killed task says Killed and not
// Finished, an ordinary failure goes to the unhandled-exception handling
// with no notice, and a handler running a modal window holds its own task's
// later requests while another task's requests still arrive.
#include "analysis_engine/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fw/events.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"

namespace {

// A task whose body is given and which writes down every event it sees.
class Recording : public Task {
 public:
  Recording(std::string name, std::vector<std::string>& log, std::function<void(Recording&)> body)
      : name_(std::move(name)), log_(log), body_(std::move(body)) {}
  std::function<void(const fw::Dictionary&)> onUpdate;

 protected:
  void Event_TaskRun() override { body_(*this); }
  void Event_Begin() override { log_.push_back(name_ + " Begin"); }
  void Event_Finished() override { log_.push_back(name_ + " Finished"); }
  void Event_Killed() override { log_.push_back(name_ + " Killed"); }
  void Event_UpdateUI(const fw::Dictionary& d) override {
    std::string entry = name_;
    for (const fw::Variant& key : d.Keys()) entry += " " + key.StringValue() + "=" + d.Value(key).StringValue();
    log_.push_back(entry);
    if (onUpdate) onUpdate(d);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  std::function<void(Recording&)> body_;
};

class TaskTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json"}; }
  // Runs the event loop until the task has ended and its queue is empty.
  static void RunOut(const std::shared_ptr<Task>& task) {
    fw::RunModalLoop([&] { return task->GetState() == fw::Thread::State::NotRunning && task->QueuedForTests() == 0; });
    fw::testing::ProcessEvents();
  }
  std::vector<std::string> log;
};

TEST_F(TaskTest, NoticesAndRequestsArriveInQueueOrder) {
  struct Case {
    const char* what;
    std::function<void(Recording&)> body;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"three requests in one go",
       [](Recording& t) {
         t.UpdateUI({{"where", 1}});
         t.UpdateUI({{"where", 2}});
         t.UpdateUI({{"where", 3}});
       },
       {"t Begin", "t where=1", "t where=2", "t where=3", "t Finished"}},
      {"requests with a pause between",
       [](Recording& t) {
         t.UpdateUI({{"where", 1}, {"i", 4}});
         fw::Thread::Sleep(5);
         t.UpdateUI({{"where", 2}});
       },
       {"t Begin", "t where=1 i=4", "t where=2", "t Finished"}},
      {"an equal key replaces the earlier value", [](Recording& t) { t.UpdateUI({{"where", 1}, {"where", 2}}); },
       {"t Begin", "t where=2", "t Finished"}},
      {"no pairs", [](Recording& t) { t.UpdateUI(); }, {"t Begin", "t", "t Finished"}},
      {"no requests", [](Recording&) {}, {"t Begin", "t Finished"}},
  };
  for (const Case& c : cases) {
    log.clear();
    auto task = std::make_shared<Recording>("t", log, c.body);
    task->Start();
    RunOut(task);
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST_F(TaskTest, TheDictionaryIsSharedNotCopied) {
  fw::Dictionary posted;
  auto task = std::make_shared<Recording>("t", log, [&](Recording& t) { t.UpdateUI(posted); });
  bool same = false;
  task->onUpdate = [&](const fw::Dictionary& d) { same = d.SameObject(posted); };
  task->Start();
  RunOut(task);
  EXPECT_TRUE(same);
}

TEST_F(TaskTest, AKilledTaskSaysKilledNotFinished) {
  auto task = std::make_shared<Recording>("t", log, [](Recording& t) {
    t.UpdateUI({{"where", 1}});
    for (;;) fw::Thread::Sleep(10);
  });
  task->Start();
  fw::RunModalLoop([&] { return !log.empty() && log.back() == "t where=1"; });
  task->Kill();
  RunOut(task);
  EXPECT_EQ(log, (std::vector<std::string>{"t Begin", "t where=1", "t Killed"}));
}

TEST_F(TaskTest, AnOrdinaryFailureGoesToTheUnhandledHandlingWithNoNotice) {
  auto task = std::make_shared<Recording>("t", log, [](Recording& t) {
    t.UpdateUI({{"where", 1}});
    throw std::runtime_error("the body failed");
  });
  task->Start();
  RunOut(task);
  EXPECT_EQ(log, (std::vector<std::string>{"t Begin", "t where=1"}));
  const std::vector<std::string> faults = world().TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("the body failed"), std::string::npos) << faults[0];
}

TEST_F(TaskTest, TheRunningThreadKeepsItsTask) {
  std::weak_ptr<Task> watch;
  {
    auto task = std::make_shared<Recording>("t", log, [](Recording& t) {
      fw::Thread::Sleep(20);
      t.UpdateUI({{"where", 1}});
    });
    watch = task;
    task->Start();
  }
  EXPECT_FALSE(watch.expired()) << "nobody else holds it";
  fw::RunModalLoop([&] { return watch.expired(); });
  EXPECT_EQ(log, (std::vector<std::string>{"t Begin", "t where=1", "t Finished"}));
}

TEST_F(TaskTest, AModalHandlerHoldsItsTasksLaterRequestsOnly) {
  auto first = std::make_shared<Recording>("a", log, [](Recording& t) {
    t.UpdateUI({{"where", 1}});
    fw::Thread::Sleep(5);
    t.UpdateUI({{"where", 2}});
  });
  auto second = std::make_shared<Recording>("b", log, [](Recording& t) {
    fw::Thread::Sleep(10);
    t.UpdateUI({{"where", 1}});
  });
  std::vector<std::string> seenInside;
  first->onUpdate = [&](const fw::Dictionary& d) {
    if (d.Value("where").IntegerValue() != 1) return;
    fw::testing::QueueModalStep([&](fw::Window& w) {
      // Inside the modal loop: let both tasks go on until b's request came.
      fw::RunModalLoop([&] { return std::find(log.begin(), log.end(), "b where=1") != log.end(); });
      fw::Thread::Sleep(20);
      seenInside = log;
      w.Close();
    });
    auto modal = fw::NewWindow<fw::Window>();
    modal->ShowModal();
  };
  first->Start();
  second->Start();
  RunOut(first);
  RunOut(second);
  EXPECT_EQ(std::count(seenInside.begin(), seenInside.end(), "a where=2"), 0) << "held while the window is up";
  EXPECT_EQ(std::count(seenInside.begin(), seenInside.end(), "b where=1"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a where=2"), 1) << "delivered once, after the window";
  EXPECT_EQ(std::count(log.begin(), log.end(), "a Finished"), 1);
  const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
  EXPECT_LT(at("a where=1"), at("a where=2"));
  EXPECT_LT(at("a where=2"), at("a Finished"));
}

// A worker that posts a step and waits for it in lock-step: the handler
// resuming it as its last action always finds it waiting, since nothing
// between the post and the wait yields.
TEST_F(TaskTest, APostAndItsWaitLeaveNoGapForTheResume) {
  std::vector<std::string> steps;
  auto task = std::make_shared<Recording>("t", log, [&](Recording& t) {
    for (int i = 1; i <= 3; ++i) {
      t.UpdateUI({{"where", i}});
      if (!t.WaitForUI()) return;
      steps.push_back("after " + std::to_string(i));
    }
  });
  task->onUpdate = [&](const fw::Dictionary&) { task->Resume(); };
  task->Start();
  RunOut(task);
  EXPECT_EQ(steps, (std::vector<std::string>{"after 1", "after 2", "after 3"}));
  EXPECT_EQ(log.back(), "t Finished");
}

// Stopping a task wakes its waiting worker with the stopped result: it
// returns without going on, and its later steps have no effect.
TEST_F(TaskTest, StoppingWakesTheWaitingWorker) {
  std::vector<std::string> steps;
  auto task = std::make_shared<Recording>("t", log, [&](Recording& t) {
    t.UpdateUI({{"where", 1}});
    if (!t.WaitForUI()) {
      steps.push_back("stopped");
      t.UpdateUI({{"where", 9}});  // dropped: the task is stopped
      return;
    }
    steps.push_back("went on");
  });
  // The handler does not resume: the user cancels instead.
  task->onUpdate = [&](const fw::Dictionary& d) {
    if (d.Value("where").IntegerValue() == 1) fw::CallLater(100, [&] { task->Stop(); });
  };
  task->Start();
  RunOut(task);
  EXPECT_EQ(steps, std::vector<std::string>{"stopped"});
  EXPECT_TRUE(task->Stopped());
  EXPECT_EQ(std::count(log.begin(), log.end(), "t where=9"), 0);
  EXPECT_EQ(task->GetState(), fw::Thread::State::NotRunning);
  // A later wait answers stopped at once.
  EXPECT_FALSE(task->WaitForUI());
}

}  // namespace
