// A failed save of one of the helper's own files is told and survived.
#include "notifier/SettingsFile.h"

#include <exception>

#include "fw/files.h"
#include "notifier/Console.h"

namespace notifier {

bool UpdateSettingsFile(const std::string& path,
                        const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                        size_t maxBytes) {
  try {
    // The folder is made here; a failure to make it shows in the lock's or
    // the write's own error, which names the file.
    fw::FolderItem(path).Parent().CreateFolders();
    fw::UpdateSharedFile(path, change, maxBytes);
    return true;
  } catch (const std::exception& e) {
    PrintErrorLine(std::string("TavrelEngage: ") + e.what() + "; the helper goes on without saving it");
    return false;
  }
}

}  // namespace notifier
