// The applications' table of exception kinds (App.GetExceptionData): the
// number and class name of a failure's kind, as the failure reports show
// them, tried in the table's order; any other kind is 21,
// "UnknownException". True only for the end-of-program exception (20).
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace Globals {

bool ExceptionData(const std::exception& error, int64_t& number, std::string& name);

}  // namespace Globals
