// The table of exception kinds that the applications' GetExceptionData answer
// from.
#include "globals/ExceptionData.h"

#include <new>
#include <stdexcept>

#include "fw/exceptions.h"

namespace {

// One row pairs a type test with the number and name reported for it. The rows are tried from the
// top and the first match wins, so a row for a derived type must stand above a row for its base.
struct Kind {
  bool (*is)(const std::exception&);
  int64_t number;
  const char* name;
};

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it matches
// classes derived from E too.
template <class E>
bool Is(const std::exception& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

constexpr Kind kKinds[] = {
    {Is<fw::IllegalCastException>, 1, "IllegalCastException"},
    {Is<fw::InvalidParentException>, 2, "InvalidParentException"},
    {Is<fw::KeyNotFoundException>, 3, "KeyNotFoundException"},
    {Is<fw::NilObjectException>, 5, "NilObjectException"},
    {Is<fw::OutOfBoundsException>, 7, "OutOfBoundsException"},
    {Is<std::out_of_range>, 7, "OutOfBoundsException"},
    {Is<fw::OutOfMemoryException>, 8, "OutOfMemoryException"},
    {Is<std::bad_alloc>, 8, "OutOfMemoryException"},
    {Is<fw::StackOverflowException>, 13, "StackOverflowException"},
    {Is<fw::ThreadAlreadyRunningException>, 14, "ThreadAlreadyRunningException"},
    {Is<fw::TypeMismatchException>, 15, "TypeMismatchException"},
    {Is<fw::UnsupportedFormatException>, 16, "UnsupportedFormatException"},
    {Is<fw::XMLException>, 18, "XMLException"},
    {Is<fw::EndException>, 20, "EndException"},
};

}  // namespace

namespace Globals {

// Fills number and name in every case, but returns true only for number 20. A std::bad_alloc gives
// 8, "OutOfMemoryException" and false.
bool ExceptionData(const std::exception& error, int64_t& number, std::string& name) {
  for (const Kind& kind : kKinds) {
    if (kind.is(error)) {
      number = kind.number;
      name = kind.name;
      return number == 20;
    }
  }
  number = 21;
  name = "UnknownException";
  return false;
}

}  // namespace Globals
