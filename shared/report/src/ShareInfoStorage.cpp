// Storing, packing and sending report records, and the consent gate.
#include "report/ShareInfoStorage.h"

#include "colorsync/color_space.h"
#include "fw/application.h"
#include "usb/usb.h"

#include <zip.h>

#include <cmath>
#include <cstring>
#include <ctime>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"

namespace ShareInfo {

namespace {

// Both names are parts of the path ReportFolder builds, so changing either makes FindXML miss
// records stored earlier.
constexpr const char* kCompany = "Morvaleen";
constexpr const char* kFolderName = "ShareInfo";

std::tm LocalNow() {
  // The time comes from fw::Now, so a clock source set by a test also decides the file names. The
  // floor drops the fraction of a second.
  std::time_t t = static_cast<std::time_t>(std::floor(fw::Now().secondsSince1970));
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::string Trimmed(const std::string& text) {
  const char* kWhite = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(kWhite);
  // A text of nothing but white space ends here; otherwise first would be npos and substr would
  // throw. For "  ok \r\n" first is 2 and the last kept index 3, so 3 - 2 + 1 = 2 characters
  // remain.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// Writes one archive entry; false when libzip refuses any step (the
// archive is then discarded).
bool WriteArchive(const std::string& archivePath, const std::string& entryName, const std::string& content) {
  int error = 0;
  // ZIP_TRUNCATE empties an archive that already has this name, so a second pack within the same
  // second replaces the first instead of adding to it.
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  // The last argument 0 leaves the bytes with the caller. libzip reads them only in zip_close, so
  // content must stay alive and unchanged until then.
  zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
  zip_int64_t index = source ? zip_file_add(archive, entryName.c_str(), source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    // A successful zip_file_add takes over the source; after a refusal it still belongs to this
    // function and must be freed here.
    if (source) zip_source_free(source);
    zip_discard(archive);
    return false;
  }
  const zip_uint64_t entry = static_cast<zip_uint64_t>(index);
  const std::time_t now = static_cast<std::time_t>(std::floor(fw::Now().secondsSince1970));
  // The chain stops at the first refused step. The entry's time comes from the same clock as the
  // file names.
  bool ok = zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0 &&
            zip_file_set_mtime(archive, entry, now, 0) == 0 &&
            zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_DOS, 0) == 0 &&
            zip_file_set_comment(archive, entry, kArchiveComment, static_cast<zip_uint16_t>(std::strlen(kArchiveComment)),
                                 0) == 0;
  if (!ok) {
    zip_discard(archive);
    return false;
  }
  // zip_close writes a temporary beside the archive and renames it.
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the handle open, so it still has to be discarded to free it.
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

// One state for the whole program, created at the first call. It links the functions below:
// StoreRecord leaves the name that FindXML reads, and SendXML leaves the uploads that
// CleanUpThreads ends.
StorageState& Storage() {
  static StorageState state;
  return state;
}

fw::FolderItem ReportFolder() {
  const std::string& chosen = Storage().mReportApplication;
  const std::string application = chosen.empty() ? Utils::GetApplicationNameForPXRPrefsFolder() : chosen;
  fw::FolderItem prefs = PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, application);
  if (!prefs.IsValid()) return {};
  fw::FolderItem folder = prefs.Child(kFolderName);
  // The folder is made on first use and opened to its owner only. If a plain file stands in its
  // place, creating fails and the invalid item tells the caller.
  if (!folder.IsFolder() && !folder.CreateFolder(0700)) return {};
  return folder;
}

// Two separate try blocks let the debug message tell a missing folder from a failed write.
bool StoreRecord(const std::string& baseName, const std::string& xmlText) {
  fw::FolderItem folder;
  try {
    folder = ReportFolder();
    if (!folder.IsValid()) throw fw::IOException("no report folder");
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.WriteFile-UnhandledException");
    return false;
  }
  try {
    fw::WriteFileAtomically(folder.Child(baseName + ".xml").Path(), xmlText);
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.WriteFile-xmlDoc.ToString UnhandledException");
    return false;
  }
  // Set only after the write succeeded, so after a failure FindXML still leads to the previous
  // record.
  Storage().mXmlFilename = baseName;
  return true;
}

std::optional<fw::FolderItem> FindXML() {
  fw::FolderItem folder = ReportFolder();
  // Without this test for an empty name the search would go for a file called ".xml". The folder
  // has already been created by now if it was missing.
  if (!folder.IsValid() || Storage().mXmlFilename.empty()) return std::nullopt;
  fw::FolderItem file = folder.Child(Storage().mXmlFilename + ".xml");
  if (!file.Exists()) return std::nullopt;
  return file;
}

std::string CreateUniqueName(const std::string& extension) {
  std::tm t = LocalNow();
  // tm_mon counts from 0 and tm_year from 1900. 5 March 2024, 14:07:09 with "zip" gives
  // 5.3.2024-14.7.9.zip; two calls within one second give the same name.
  return std::to_string(t.tm_mday) + "." + std::to_string(t.tm_mon + 1) + "." + std::to_string(t.tm_year + 1900) +
         "-" + std::to_string(t.tm_hour) + "." + std::to_string(t.tm_min) + "." + std::to_string(t.tm_sec) + "." +
         extension;
}

std::optional<fw::FolderItem> CompressXML(const fw::FolderItem& xmlFile) {
  const std::string entryName = CreateUniqueName("xml");
  const std::string archiveName = CreateUniqueName("zip");
  std::optional<std::string> content = fw::ReadFile(xmlFile.Path());
  if (!content) return std::nullopt;
  // The archive is placed beside the record. Deleting it after the upload is left to the caller.
  fw::FolderItem archive = xmlFile.Parent().Child(archiveName);
  if (!WriteArchive(archive.Path(), entryName, *content)) return std::nullopt;
  return archive;
}

// An empty result means that no report service is set, and SendXML then sends nothing.
std::string ReportAddress(bool isError) {
  std::optional<std::string> base = settings::Value(settings::kReportService);
  if (!base) return "";
  std::string address = *base;
  if (address.back() != '/') address += '/';
  return address + (isError ? kErrorReportPath : kShareInfoPath);
}

// Error reports are sent while the caller waits and return the server's trimmed answer. Other
// records go out on a background thread, and the result is empty at once. Failures also give an
// empty text, so a caller can't tell them apart.
std::string SendXML(const std::optional<fw::FolderItem>& xmlFile, bool isError) {
  try {
    if (!xmlFile) return "";
    const std::string address = ReportAddress(isError);
    if (address.empty()) return "";
    std::optional<fw::FolderItem> archive = CompressXML(*xmlFile);
    if (!archive) return "";
    if (isError) {
      std::string answer;
      {
        // The inner block ends the upload object before its archive is deleted; the answer is
        // copied out first.
        UploadCURL upload(*archive, address);
        upload.Perform();
        answer = upload.mResult;
      }
      archive->Delete();
      return Trimmed(answer);
    }
    auto thread = std::make_shared<UploadCURLThread>(*archive, address);
    // The constructor has already read the archive into memory, so an unreadable one is noticed
    // before a thread starts.
    if (!thread->Sender->HasContent()) {
      archive->Delete();
      return "";
    }
    // Listed before it runs, so that CleanUpThreads can reach it and the list keeps the object
    // alive while its thread works.
    Storage().mRunningUploads.push_back(thread);
    thread->Run();
  } catch (...) {
    Utils::DebugMsgBox("DebugBuild: ShareInfo.SendXML-Unhandled Exception");
  }
  return "";
}

void CleanUpThreads() {
  auto& uploads = Storage().mRunningUploads;
  // All uploads are cancelled before any waiting, so they wind down together and share one wait of
  // kCleanUpWaitMs.
  for (const auto& upload : uploads) upload->Sender->Cancel();
  auto allEnded = [&] {
    for (const auto& upload : uploads)
      if (upload->GetState() != fw::Thread::State::NotRunning) return false;
    return true;
  };
  if (!allEnded()) {
    bool waitedEnough = false;
    fw::CallLaterID timer = fw::CallLater(kCleanUpWaitMs, [&] { waitedEnough = true; });
    fw::RunModalLoop([&] { return waitedEnough || allEnded(); });
    // The timer's callback writes to the local waitedEnough, so it must not outlive this block.
    fw::CancelCallLater(timer);
  }
  // An upload that outlasted the wait stays listed, which keeps its object alive for the thread
  // still using it.
  std::erase_if(uploads, [](const auto& upload) { return upload->GetState() == fw::Thread::State::NotRunning; });
}

// Doubt counts as no: null preferences or a value that can't be read give false. With sharing on
// but firstRun still true, the answer is false too.
bool SharingAllowed(Preferences* prefs) {
  if (!prefs) return false;
  try {
    return prefs->GetValueBoolean("shareInformation") && !prefs->GetValueBoolean("firstRun");
  } catch (...) {
    return false;
  }
}

std::string ZipLibraryVersion() { return std::string("libzip ") + zip_libzip_version(); }

std::string LibraryVersions() {
  return fw::FrameworkVersion() + ", " + colorsync::ColorManagementVersion() + ", " + usb::LibraryVersion() + ", " +
         ZipLibraryVersion();
}

}  // namespace ShareInfo
