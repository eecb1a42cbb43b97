#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fw/files.h"

// A fresh folder for one test in the temporary folder (TMPDIR), removed
// afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fwtest-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() { fw::FolderItem(path_).DeleteTree(); }
  const std::string& Path() const { return path_; }
  fw::FolderItem Item() const { return fw::FolderItem(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
