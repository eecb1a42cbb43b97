// The one table of exception kinds the applications share: the number and
// name a failure report gives an exception by its class.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Globals {

// Sets the kind's number (1 to 20) and name; any class the table does not
// list is 21, "UnknownException". True only for the framework's
// end-of-program exception.
bool ExceptionKind(const std::exception& error, int64_t& number, std::string& name);

}  // namespace Globals
