#include "app/App.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "fw/exceptions.h"

namespace {

template <class E>
std::function<void()> Throws() {
  return [] { throw E("boom"); };
}

TEST(GetExceptionData, EveryKindByItsClass) {
  const App app;
  struct Case {
    std::function<void()> raise;
    int64_t number;
    const char* name;
    bool end;
  } cases[] = {
      {Throws<fw::IllegalCastException>(), 1, "IllegalCastException", false},
      {Throws<fw::InvalidParentException>(), 2, "InvalidParentException", false},
      {Throws<fw::KeyNotFoundException>(), 3, "KeyNotFoundException", false},
      {Throws<fw::NilObjectException>(), 5, "NilObjectException", false},
      {Throws<fw::OutOfBoundsException>(), 7, "OutOfBoundsException", false},
      {Throws<fw::OutOfMemoryException>(), 8, "OutOfMemoryException", false},
      {[] { throw std::bad_alloc(); }, 8, "OutOfMemoryException", false},
      {[] { throw std::out_of_range("index"); }, 7, "OutOfBoundsException", false},
      {Throws<fw::StackOverflowException>(), 13, "StackOverflowException", false},
      {Throws<fw::ThreadAlreadyRunningException>(), 14, "ThreadAlreadyRunningException", false},
      {Throws<fw::TypeMismatchException>(), 15, "TypeMismatchException", false},
      {Throws<fw::UnsupportedFormatException>(), 16, "UnsupportedFormatException", false},
      {Throws<fw::XMLException>(), 18, "XMLException", false},
      {Throws<fw::EndException>(), 20, "EndException", true},
      // Classes without a kind of their own.
      {Throws<fw::IOException>(), 21, "UnknownException", false},
      {Throws<fw::JSONException>(), 21, "UnknownException", false},
      {Throws<fw::ThreadEndException>(), 21, "UnknownException", false},
      {Throws<fw::RuntimeException>(), 21, "UnknownException", false},
      {Throws<std::runtime_error>(), 21, "UnknownException", false},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      FAIL() << "nothing thrown";
    } catch (const std::exception& e) {
      int64_t number = -1;
      std::string name = "stale";
      EXPECT_EQ(app.GetExceptionData(e, number, name), c.end) << c.name;
      EXPECT_EQ(number, c.number) << c.name;
      EXPECT_EQ(name, c.name);
    }
  }
}

}  // namespace
