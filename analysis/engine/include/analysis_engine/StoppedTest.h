// A test that a fault has stopped: a reading the colorimeter could not take,
// a display that cannot be measured or a colour-accuracy reference set that
// cannot be used. Unlike the user's Cancel, which
// abandons the run, such a stop keeps what the run's finished tests have
// measured: the user is told which test stopped and why, the test ends
// through its own way out (the progress window's Cancel path), and the run
// then ends as it does after its last test, with the report and its save
// (the stopped test and those after it show as not performed). A run in
// which no test has finished yet has nothing to report: it stays back on the
// first page, as after a Cancel.
#pragma once

#include <cstdint>
#include <string>

namespace StoppedTest {

// The name of test 1 … 6 as its card on the first page shows it; "" for
// another number.
std::string TestName(int64_t number);
// Whether the run's result document holds the section of a finished test.
bool FinishedTestsKept();
// What the user is told when test `number` stops: the reason, which test
// has been stopped and what becomes of the run, then the advice (none when
// empty).
std::string Message(int64_t number, const std::string& reason, const std::string& advice);
// Main thread, after the stopped test's own way out: when finished tests
// are kept, the run goes on to its end (the report and its save), once the
// handler that is running now has returned.
void KeepFinishedTests();

}  // namespace StoppedTest
