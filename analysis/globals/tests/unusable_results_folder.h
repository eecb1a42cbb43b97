// For the tests of the results dialogs: a results folder that cannot be
// used. The program folder lies below a plain file, so that neither it nor a
// folder in it can be made or written (also by root), and the company's
// configuration folder is a plain file; HOME is a fresh folder with
// Documents in it. Everything is put back when the object goes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "fw/files.h"

namespace results_testing {

class UnusableResultsFolder {
 public:
  // `scratch`: a folder of the test's own.
  explicit UnusableResultsFolder(const std::string& scratch) : home(scratch + "/home") {
    const std::string blocker = scratch + "/blocker";
    std::ofstream(blocker) << "a file";
    fw::SetApplicationFolders(blocker + "/program", "");
    if (company_.Exists()) company_.DeleteTree();
    std::ofstream(company_.Path()) << "a file, not a folder";
    if (const char* old = std::getenv("HOME")) savedHome_ = old;
    fw::FolderItem(home + "/Documents").CreateFolders();
    ::setenv("HOME", home.c_str(), 1);
  }
  // The configuration folder can be made again: nothing falls back to the
  // programs' folder afterwards.
  ~UnusableResultsFolder() {
    company_.Delete();
    fw::SetApplicationFolders("", "");
    if (savedHome_) ::setenv("HOME", savedHome_->c_str(), 1);
    else ::unsetenv("HOME");
  }
  UnusableResultsFolder(const UnusableResultsFolder&) = delete;
  UnusableResultsFolder& operator=(const UnusableResultsFolder&) = delete;

  std::string Documents() const { return home + "/Documents"; }

  const std::string home;

 private:
  const fw::FolderItem company_ = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  std::optional<std::string> savedHome_;
};

}  // namespace results_testing
