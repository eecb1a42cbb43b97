// Readable texts of an exception for diagnostic records: its call stack with
// each frame turned into a method name.
//
// The framework's exceptions do not capture their call stack yet, so every
// stack reads as empty; the diagnostic-report module adds the capture and
// the frame decoding behind this same routine.
#pragma once

#include <string>
#include <vector>

#include "fw/exceptions.h"

namespace RuntimeExceptionExtension {

// The exception's call stack, innermost first, each entry made readable;
// entries that come out empty are left out. A nil err throws
// fw::NilObjectException.
std::vector<std::string> CleanStack(const fw::RuntimeException* err);

}  // namespace RuntimeExceptionExtension
