/*
 * Builds a German locale in a test's folder and switches the process to it, so that decimal commas
 * can be tested; RestoreLocale goes back to the C locale and unsets both variables.
 */
#include "fw/locale_testing.h"

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace fw::testing {

bool UseGermanLocale(const std::string& folder) {
  const std::string locales = folder + "/locales";
  std::filesystem::create_directories(locales);
  std::vector<std::string> args = {"localedef", "--quiet", "-c", "-i", "de_DE", "-f", "UTF-8",
                                   locales + "/de_DE.UTF-8"};
  // The spawn takes a null-ended array of char*; the pointers lead into args, which must stay
  // unchanged until then.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // setlocale looks for the locale under LOCPATH, so the variable has to be set first.
  setenv("LOCPATH", locales.c_str(), 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return false;
  return std::string(std::localeconv()->decimal_point) == ",";
}

void RestoreLocale() {
  std::setlocale(LC_ALL, "C");
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
}

}  // namespace fw::testing
