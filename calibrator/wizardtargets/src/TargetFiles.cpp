/*
 * Lists the candidate files of a resources folder and a preference folder, and hands a checked
 * path to a caller's read function. A path goes through TargetFor first, which either refuses it
 * or fills the target; a nonzero code ends ReadInto before the read is called. Nothing here keeps
 * state between calls.
 */
#include "wizardtargets/TargetFiles.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"

namespace TargetFiles {

namespace {
constexpr const char* kCompany = "Morvaleen";
}  // namespace

// The order counts: resources first, preferences second. The tests index the result as [0] and
// [1].
std::vector<fw::FolderItem> Folders(const std::string& name) {
  return {fw::GetSpecialFolder(fw::SpecialFolder::Resources).Child(name),
          PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, Utils::GetApplicationNameForPrefsFolder())
              .Child(name)};
}

bool IsRegularFile(const std::string& path) {
  // With the error_code overload a failed lookup gives false instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::vector<fw::FolderItem> RegularFiles(const fw::FolderItem& folder) {
  std::vector<fw::FolderItem> files;
  if (!folder.IsValid() || !folder.IsFolder()) return files;
  for (const fw::FolderItem& item : folder.Children())
    if (IsRegularFile(item.Path())) files.push_back(item);
  return files;
}

bool HasDeclaredType(const fw::FolderItem& file) {
  // The header of a regular file only: what lies there may have changed
  // since the folder was listed, and a FIFO would hold the read.
  fw::Bytes header;
  try {
    header = fw::BinaryStream::Open(file, false)->Read(40);
  } catch (const fw::IOException&) {
    return false;
  }
  // The size is tested first, so bytes 36 to 39 are looked at only when they were read.
  return header.size() == 40 && std::string_view(reinterpret_cast<const char*>(header.data()) + 36, 4) == "acsp";
}

int64_t TargetFor(const std::string& path, plugins::VaridexTarget& target) {
  if (path.size() > kMaxPathBytes) return kPathTooLong;
  if (!IsRegularFile(path)) return kNoFile;
  target = plugins::VaridexTarget::New();
  target.SetFSSpec(path, plugins::VaridexTarget::kPathPOSIX);
  return 0;
}

int64_t ReadInto(const std::string& path, const std::function<int64_t(const plugins::VaridexTarget&)>& read) {
  plugins::VaridexTarget target;
  if (const int64_t refused = TargetFor(path, target)) return refused;
  return read(target);
}

}  // namespace TargetFiles
