// The background download of the make-and-model list: asks the update
// server's version document for the list's digest and length, fetches the
// list into "spectrum-NEW" beside the list file, and puts it in the list's
// place by one atomic rename once it is complete and its length and MD5
// digest are those of the version document. Anything else leaves "spectrum"
// as it was and "spectrum-NEW" gone. Nothing is shown to the user; what went
// wrong goes to the debug sink.
//
// The thread looks at the transfer once a second and gives up after 20
// seconds of the framework clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fw/thread.h"

class MonitorListUpdater : public fw::Thread {
 public:
  // A version document announcing more bytes than this opens the progress
  // window for the download.
  static constexpr int64_t kProgressAbove = 102400;
  static constexpr int64_t kPollMilliseconds = 1000;
  static constexpr int64_t kTransferLimitSeconds = 20;

  // The whole download, on the calling thread.
  void DownloadMonitorList();

  // MonitorList.DownloadNewVersion of the main application: a new updater,
  // started; returns at once. The updaters are kept until they have ended.
  static void Start();
  // Makes Start the list's download (MonitorList::SetDownloadStarter); the
  // main application calls it once at start-up.
  static void InstallAsListDownload();
  // Updaters started and not yet ended.
  static size_t Running();

 protected:
  void Event_Run() override;
};
