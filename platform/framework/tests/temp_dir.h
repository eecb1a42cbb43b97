#pragma once

#include <string>

#include "fw/files.h"
#include "test_world/temp_path.h"

// A fresh folder for one test in the temporary folder (TMPDIR), removed
// afterwards.
class TempDir {
 public:
  const std::string& Path() const { return folder_.path(); }
  fw::FolderItem Item() const { return fw::FolderItem(Path()); }
  std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  test_world::TempFolder folder_{"fwtest"};
};
