// Readable texts of an exception for messages and diagnostic records: the
// name of its class and its call stack with each frame turned into a
// declaration ("Sub App.Event_Close()"). The frames are those of
// fw::RuntimeException::Stack, "Name%result%params" with type codes; the
// decoder here reads them and keeps no state between calls.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "fw/exceptions.h"

namespace RuntimeExceptionExtension {

// The exception's class name with its namespaces joined by "." (the
// framework's own classes without "fw."); empty when the type cannot be named.
std::string Type(const std::exception& err);

// The exception's call stack, innermost first, each entry made readable;
// entries that come out empty are left out. A nil err throws
// fw::NilObjectException.
std::vector<std::string> CleanStack(const fw::RuntimeException* err);

// One frame as a declaration, or an empty text for a frame that is dropped
// (start-up frames, native frames, frames that do not decode). Never throws.
std::string CleanMangledFunction(const std::string& frame);

// The entries a run of type codes decodes to, in order. A by-reference or
// array marker with no entry after it throws fw::OutOfBoundsException.
std::vector<std::string> ParseParams(const std::string& codes);

}  // namespace RuntimeExceptionExtension
