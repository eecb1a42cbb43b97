#include "online/MonitorListUpdater.h"

#include <memory>
#include <vector>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/text.h"
#include "monitorlist/MonitorList.h"
#include "online/HTTPSock.h"
#include "prefs/Utils.h"

namespace {

constexpr const char* kPlace = "MonitorListUpdater.DownloadMonitorList-";

std::vector<std::unique_ptr<MonitorListUpdater>>& Updaters() {
  // Never destroyed: a thread must not be destroyed while its body runs,
  // and one may still run when the program ends.
  static auto* updaters = new std::vector<std::unique_ptr<MonitorListUpdater>>;
  return *updaters;
}

bool Ended(const MonitorListUpdater& t) { return t.GetState() == fw::Thread::State::NotRunning; }

// Puts the downloaded file in the list's place when it is the list that the
// version document describes; otherwise it is thrown away.
void InstallDownload(const fw::FolderItem& folder, const MonitorList::VersionDocument& doc) {
  fw::FolderItem download = folder.Child(MonitorList::kDownloadFileName);
  bool matches = download.Exists() && !download.IsFolder() && download.Length() == *doc.length;
  if (matches) {
    std::optional<int64_t> readError;
    try {
      matches = fw::EqualsIgnoringCase(MonitorList::FileDigest(download, &readError), doc.digest) && !readError;
    } catch (const fw::IOException&) {
      matches = false;
    }
  }
  if (!matches) {
    Utils::DebugMsgBox(std::string(kPlace) + "the download does not match the version document");
    download.Delete();
    return;
  }
  // rename(2) replaces the old list in one step: a reader sees the old or
  // the new list, and a failure leaves the old one.
  if (!download.Rename(MonitorList::kListFileName)) {
    Utils::DebugMsgBox(std::string(kPlace) + "the list could not be replaced: " + fw::FolderItem::LastError());
    download.Delete();
  }
}

}  // namespace

void MonitorListUpdater::Event_Run() { DownloadMonitorList(); }

void MonitorListUpdater::DownloadMonitorList() {
  HTTPSock sock;
  const std::string reply =
      sock.Get(MonitorList::UpdateAddress(MonitorList::kVersionPath), MonitorList::kVersionTimeoutSeconds);
  if (sock.GetStatus() != 200) {
    Utils::DebugMsgBox(std::string(kPlace) + "HTTPSock.Get (filesize) Failed " + std::to_string(sock.GetStatus()));
    return;
  }
  // Without a digest and a length the download could not be checked: none
  // is made.
  const MonitorList::VersionDocument doc = MonitorList::ReadVersionDocument(reply);
  if (!doc.Usable()) return;
  if (*doc.length > kProgressAbove) sock.mShowProgress = true;

  const fw::FolderItem folder = MonitorList::ListFolder();
  if (!folder.IsValid()) return;
  const fw::FolderItem download = folder.Child(MonitorList::kDownloadFileName);
  if (!download.IsValid()) return;
  if (download.Exists()) download.Delete();

  sock.Get(MonitorList::UpdateAddress(MonitorList::kListPath), download);
  const int64_t start = fw::Microseconds();
  for (;;) {
    if (sock.mDone) {
      if (sock.GetStatus() == 200) {
        InstallDownload(folder, doc);
      } else {
        Utils::DebugMsgBox(std::string(kPlace) + "HTTPSock.Get (download file) Failed " +
                           std::to_string(sock.GetStatus()));
        download.Delete();
      }
      return;
    }
    fw::Thread::Sleep(kPollMilliseconds);
    if (fw::Microseconds() - start > kTransferLimitSeconds * 1000000) {
      Utils::DebugMsgBox(std::string(kPlace) + "HTTPSock.Get transfer taking too long-ABORT");
      sock.Close();
      download.Delete();
      return;
    }
  }
}

void MonitorListUpdater::Start() {
  std::vector<std::unique_ptr<MonitorListUpdater>>& updaters = Updaters();
  std::erase_if(updaters, [](const std::unique_ptr<MonitorListUpdater>& t) { return Ended(*t); });
  updaters.push_back(std::make_unique<MonitorListUpdater>());
  updaters.back()->Run();
}

void MonitorListUpdater::InstallAsListDownload() { MonitorList::SetDownloadStarter(&MonitorListUpdater::Start); }

size_t MonitorListUpdater::Running() {
  size_t n = 0;
  for (const auto& t : Updaters()) n += !Ended(*t);
  return n;
}
