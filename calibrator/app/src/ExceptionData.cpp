// App.GetExceptionData: the applications' shared table of exception kinds.
#include "app/App.h"
#include "globals/ExceptionData.h"

bool App::GetExceptionData(const std::exception& error, int64_t& number, std::string& name) const {
  return Globals::ExceptionData(error, number, name);
}
