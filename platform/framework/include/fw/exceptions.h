// The framework's exception classes. Every one derives from RuntimeException,
// so a routine that catches RuntimeException also sees a thread-end
// exception and must raise it again to let a killed thread end.
#pragma once

#include <stdexcept>
#include <string>

namespace fw {

class RuntimeException : public std::runtime_error {
 public:
  explicit RuntimeException(const std::string& message = "", int errorNumber = 0)
      : std::runtime_error(message), errorNumber_(errorNumber) {}
  int ErrorNumber() const { return errorNumber_; }
  std::string Message() const { return what(); }

 private:
  int errorNumber_;
};

#define FW_EXCEPTION(Name)                                          \
  class Name : public RuntimeException {                            \
   public:                                                          \
    using RuntimeException::RuntimeException;                       \
  };

FW_EXCEPTION(IllegalCastException)
FW_EXCEPTION(InvalidParentException)
FW_EXCEPTION(KeyNotFoundException)
FW_EXCEPTION(NilObjectException)
FW_EXCEPTION(OutOfBoundsException)
FW_EXCEPTION(OutOfMemoryException)
FW_EXCEPTION(StackOverflowException)
FW_EXCEPTION(ThreadAlreadyRunningException)
FW_EXCEPTION(TypeMismatchException)
FW_EXCEPTION(UnsupportedFormatException)
FW_EXCEPTION(UnsupportedOperationException)
FW_EXCEPTION(InvalidArgumentException)
FW_EXCEPTION(IOException)
FW_EXCEPTION(XMLException)
FW_EXCEPTION(JSONException)
FW_EXCEPTION(EndException)
// Raised inside a killed thread at its next yield point.
FW_EXCEPTION(ThreadEndException)

#undef FW_EXCEPTION

}  // namespace fw
