// The framework's exception classes. Every one derives from RuntimeException,
// so a routine that catches RuntimeException also sees a thread-end
// exception and must raise it again to let a killed thread end.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

class RuntimeException : public std::runtime_error {
 public:
  // Captures the call stack (return addresses only; names are looked up
  // when Stack is read).
  explicit RuntimeException(const std::string& message = "", int errorNumber = 0);
  int ErrorNumber() const { return errorNumber_; }
  std::string Message() const { return what(); }

  // The call stack at construction, innermost first, starting with the
  // function that built the exception. Each frame with a known name reads
  // "Name%result%params" (namespaces and classes joined by ".", parameter
  // types as one-letter codes, result empty since C++ symbols do not carry
  // it); frames without a symbol read as their raw address text.
  std::vector<std::string> Stack() const;

 private:
  int errorNumber_;
  std::shared_ptr<const std::vector<void*>> frames_;
};

// One C++ frame name (demangled, as "ns::Class::Method(int, std::string const&)")
// in the frame form Stack gives; an empty text when it is not a function
// signature. Exposed for the tests of the conversion.
std::string FrameFromSignature(const std::string& signature);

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
