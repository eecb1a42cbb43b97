// Keeping the display awake during a run: one assertion with the product's
// name per run, a user-activity declaration every 30 s while it lasts, and
// both calls safe to repeat.
#include <gtest/gtest.h>

#include "display_services_env.h"
#include "fw/thread.h"

namespace {

using display_services_test::DisplayServicesTest;

// Drives the application's KeepDisplayAwake and AllowDisplaySleep and checks them from two sides:
// the fields mKeepAwakeActive, mKeepAwakeToken and mKeepAwakeTimer, and the service calls read
// back through Entries and Activities. A start sets up all three fields and an end clears them, so
// a repeated call in either direction has to leave the record as it was.
class KeepAwakeTest : public DisplayServicesTest {};

TEST_F(KeepAwakeTest, OneAssertionNamedAfterTheProductPerRun) {
  app_->KeepDisplayAwake();
  // Taken between the two starts, so that the later comparison shows the first timer still in
  // place and not a replacement.
  const fw::Timer* timer = app_->mKeepAwakeTimer.get();
  app_->KeepDisplayAwake();  // a second start creates nothing

  const auto begun = Entries("keep-awake");
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_EQ(begun[0].text, "Tavrel X2 display calibration in progress");
  EXPECT_TRUE(app_->mKeepAwakeActive);
  ASSERT_NE(app_->mKeepAwakeToken, nullptr);
  EXPECT_EQ(std::to_string(app_->mKeepAwakeToken->id()), begun[0].details.at(0));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(app_->mKeepAwakeTimer.get(), timer);
  EXPECT_EQ(timer->Mode(), fw::Timer::kModeMultiple);
  EXPECT_EQ(timer->Period(), 30000);
  EXPECT_TRUE(Entries("keep-awake-end").empty());
}

TEST_F(KeepAwakeTest, ActivityIsDeclaredEvery30SecondsNotAtOnce) {
  app_->KeepDisplayAwake();
  EXPECT_EQ(Activities(), 0);
  fw::Thread::Sleep(29990);
  EXPECT_EQ(Activities(), 0);
  // 29990 + 20 passes the first period at 30000 ms; the 60000 ms after that pass the periods at
  // 60000 and 90000, which makes three.
  fw::Thread::Sleep(20);
  EXPECT_EQ(Activities(), 1);
  fw::Thread::Sleep(60000);
  EXPECT_EQ(Activities(), 3);
}

TEST_F(KeepAwakeTest, CompletionThenDestructionLeavesItIdle) {
  app_->KeepDisplayAwake();
  // The id has to be read while the run lasts, because the end clears the token.
  const std::string id = Entries("keep-awake").at(0).details.at(0);
  app_->AllowDisplaySleep();  // the run completes
  app_->AllowDisplaySleep();  // the window goes

  const auto ended = Entries("keep-awake-end");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].text, id);
  EXPECT_FALSE(app_->mKeepAwakeActive);
  EXPECT_EQ(app_->mKeepAwakeToken, nullptr);
  EXPECT_EQ(app_->mKeepAwakeTimer, nullptr);
  fw::Thread::Sleep(90000);
  EXPECT_EQ(Activities(), 0);
}

TEST_F(KeepAwakeTest, AllowingSleepWhenIdleChangesNothing) {
  app_->AllowDisplaySleep();
  EXPECT_TRUE(world_->services().Transcript().empty());
  EXPECT_FALSE(app_->mKeepAwakeActive);
  EXPECT_EQ(app_->mKeepAwakeTimer, nullptr);
}

TEST_F(KeepAwakeTest, ANewRunAfterCancelTakesANewAssertionWithOneNudge) {
  app_->KeepDisplayAwake();
  fw::Thread::Sleep(30000);
  app_->AllowDisplaySleep();  // cancelled
  ASSERT_EQ(Activities(), 1);

  app_->KeepDisplayAwake();
  const auto begun = Entries("keep-awake");
  ASSERT_EQ(begun.size(), 2u);
  EXPECT_NE(begun[1].details.at(0), begun[0].details.at(0));
  // A handler left over from the cancelled run would declare as well and bring the count to 3.
  fw::Thread::Sleep(30000);
  EXPECT_EQ(Activities(), 2);  // one declaration per period: a single handler
  app_->AllowDisplaySleep();
  EXPECT_EQ(Entries("keep-awake-end").size(), 2u);
}

}  // namespace
