#pragma once

#include <cstdlib>
#include <string>

#include "fw/files.h"

// A fresh folder for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/fwtest-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { fw::FolderItem(path_).DeleteTree(); }
  const std::string& Path() const { return path_; }
  fw::FolderItem Item() const { return fw::FolderItem(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
