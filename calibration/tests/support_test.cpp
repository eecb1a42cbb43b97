/*
 * Checks the keep-awake timer and the small helpers for fixed-point numbers, scan formats and text
 * copying. The keep-awake tests replace process-wide hooks, first the activity reporter and then
 * the power backend, and take them out again at their end. The helper tests are plain tables of
 * inputs and expected results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "ScanFormat.h"
#include "power/power.h"
#include "SupportRoutines.h"
#include "TextUtils.h"

namespace {

// Counts activity reports and lets a test wait for a number of them.
struct Recorder {
  std::mutex m;
  std::condition_variable cv;
  int reports = 0;
  void Report() {
    std::lock_guard l(m);
    ++reports;
    cv.notify_all();
  }
  void WaitFor(int n) {
    std::unique_lock l(m);
    // The condition also covers reports made before the wait began; without it their notifications
    // would be missed and the wait could hang.
    cv.wait(l, [&] { return reports >= n; });
  }
  int Count() {
    std::lock_guard l(m);
    return reports;
  }
};

TEST(KeepAwake, ReportsAtOnceAndRepeatsUntilStopped) {
  // Static, so that the lambda below can use it without a capture and it outlives the test's own
  // scope.
  static Recorder rec;
  SetActivityReporter([] { rec.Report(); });
  {
    uint64_t timer = StayAwake();  // 30 s period: only the immediate report comes
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(rec.Count(), 1);  // reported before StayAwake returns
    GoBackToSleep(timer);
    EXPECT_EQ(rec.Count(), 1);
  }
  SetKeepAwakePeriod(std::chrono::milliseconds(1));
  uint64_t timer = StayAwake();
  // The first timer made report 1 and this one's immediate report is number 2, so 3 and 4 can come
  // only from the repeating period.
  rec.WaitFor(4);
  GoBackToSleep(timer);
  int after = rec.Count();
  GoBackToSleep(timer);  // already stopped: ignored
  GoBackToSleep(0);
  GoBackToSleep(0xDEADBEEF);
  EXPECT_EQ(rec.Count(), after);  // stopping joined the timer: no report after it
  SetActivityReporter(nullptr);
}

TEST(KeepAwake, ReportsReachThePowerManagement) {
  auto recording = std::make_unique<power::RecordingBackend>();
  // Ownership moves to the power module on the next line; this pointer is for reading the recorded
  // calls while that backend is installed.
  power::RecordingBackend* calls = recording.get();
  power::SetBackendForTesting(std::move(recording));
  uint64_t timer = StayAwake();
  GoBackToSleep(timer);
  ASSERT_EQ(calls->calls.size(), 1u);
  EXPECT_EQ(calls->calls[0].kind, power::RecordingBackend::Call::Kind::kActivity);
  power::SetBackendForTesting(nullptr);
}

TEST(Support, Fixed16ToFloat) {
  struct Case {
    // The first byte is the whole part and the second counts 256ths: 02 33 is 2 + 51 / 256 =
    // 2.19921875. Such values are exact in a double, so no tolerance is needed.
    uint8_t bytes[2];
    double want;
  } cases[] = {{{0x01, 0x00}, 1.0}, {{0x02, 0x33}, 2.19921875}, {{0xFF, 0xFF}, 255.99609375}, {{0, 0}, 0}};
  for (const auto& c : cases) EXPECT_EQ(Fixed16ToFloat(c.bytes), c.want);
}

TEST(Support, ScanFormats) {
  // A format passes only with exactly `count` conversions of the one kind; a width and a literal
  // %% are allowed. A length modifier is refused because it changes the type scanf writes through
  // the pointer: %f stores a float, %lf a double.
  struct Case {
    const char* format;
    char conversion;
    int count;
    bool ok;
  } cases[] = {
      {"%f", 'f', 1, true},         {"x %f y %f", 'f', 2, true},  {"D%d", 'd', 1, true},
      {"%5f%%", 'f', 1, true},      {"%f", 'f', 2, false},        {"%f %f", 'f', 1, false},
      {"%lf", 'f', 1, false},       {"%s", 'f', 1, false},        {"%f%n", 'f', 1, false},
      {"%*f%f", 'f', 1, false},     {"%[a]%f", 'f', 1, false},    {"%d", 'f', 1, false},
      {"", 'd', 1, false},          {"%", 'd', 1, false},         {"%hhd", 'd', 1, false},
      {"%0f", 'f', 1, false},       {"%12d", 'd', 1, true},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatHasOnly(c.format, c.conversion, c.count), c.ok) << c.format;
}

TEST(Support, TextsAreCutAtCharacterBoundaries) {
  // Room for five bytes of text and the terminating NUL.
  char buffer[6];
  CopyText(buffer, "abcdefgh");
  EXPECT_STREQ(buffer, "abcde");
  CopyText(buffer, "abcd\xC3\xA9");  // e-acute would need bytes 5 and 6
  EXPECT_STREQ(buffer, "abcd");
  // Two letters and the three-byte sign fill the five bytes exactly. The literal is split because
  // a c directly after \xAC would be read as another hex digit.
  CopyText(buffer, "ab\xE2\x82\xAC" "c");  // the euro sign fits, then one more byte
  EXPECT_STREQ(buffer, "ab\xE2\x82\xAC");
  CopyText(buffer, "");
  EXPECT_STREQ(buffer, "");
}

}  // namespace
