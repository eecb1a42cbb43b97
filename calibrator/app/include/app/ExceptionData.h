// App.GetExceptionData: the main application's table of exception kinds,
// which the failure reports of the shared modules show by name. The
// application's object answers AppInterface::GetExceptionData with it.
//
// The kinds are the framework's exception classes (fw/exceptions.h); a
// memory allocation failure of the C++ runtime counts as out of memory.
// Kinds of the original table that no class of this platform raises keep
// their numbers unused: 4 keychain, 6 OLE, 10 regular expression, 11
// registry access, 12 shell not running, 17 XML DOM, 19 XML reader (and 9,
// which the table never had).
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace app {

// Sets number and name of the exception's kind: 1 "IllegalCastException",
// 2 "InvalidParentException", 3 "KeyNotFoundException", 5
// "NilObjectException", 7 "OutOfBoundsException", 8 "OutOfMemoryException",
// 13 "StackOverflowException", 14 "ThreadAlreadyRunningException", 15
// "TypeMismatchException", 16 "UnsupportedFormatException", 18
// "XMLException", 20 "EndException", any other 21 "UnknownException".
// True for the end-of-program exception only.
bool GetExceptionData(const std::exception& error, int64_t& number, std::string& name);

}  // namespace app
