#include "report/RuntimeExceptionExtension.h"

namespace RuntimeExceptionExtension {

std::vector<std::string> CleanStack(const fw::RuntimeException* err) {
  if (!err) throw fw::NilObjectException("CleanStack: no exception");
  return {};
}

}  // namespace RuntimeExceptionExtension
