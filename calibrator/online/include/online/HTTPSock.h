// The main application's HTTP socket for its online requests, over the
// framework's HTTP client: a synchronous GET that returns the body, and an
// asynchronous GET that writes the body into a file on a thread of its own
// and ends with a completion event, which sets mDone. While mShowProgress is
// set, the first progress report of an asynchronous GET opens the download
// progress window and every report updates it; completion closes it.
//
// Everything runs on the main thread: the transfer is a cooperative thread,
// and its events run there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/http.h"

class Progress;

class HTTPSock {
 public:
  // The codes of Event_Error.
  static constexpr int64_t kErrorNoAnswer = 1;   // no connection, or the connection broke before an answer
  static constexpr int64_t kErrorTimedOut = 2;   // the transfer's own time-out passed
  static constexpr int64_t kErrorClosed = 3;     // Close, or Cancel in the progress window
  static constexpr int64_t kErrorNotTaken = 4;   // an answer the client refused (over its size limit) or could not write
  // An asynchronous GET gives up after this long; callers that want less
  // close the socket themselves.
  static constexpr int64_t kTransferTimeoutSeconds = 600;

  // Constructor: no progress window, mDone and mShowProgress False.
  HTTPSock();
  // A transfer still running is closed; its events are dropped.
  ~HTTPSock();
  HTTPSock(const HTTPSock&) = delete;
  HTTPSock& operator=(const HTTPSock&) = delete;

  bool mDone = false;                   // the asynchronous GET has ended (page, download or error)
  std::shared_ptr<Progress> mProgress;  // the progress window while one is open
  bool mShowProgress = false;

  // A synchronous GET with a time-out in seconds: the answer's body, "" when
  // there is none. Raises no event and leaves mDone and the window alone.
  std::string Get(const std::string& address, int64_t timeoutSeconds);
  // An asynchronous GET: returns at once; a complete answer with a 2xx status
  // is written into `file` (replacing it atomically), and the transfer ends
  // with Event_DownloadComplete (any status) or Event_Error. mDone is
  // cleared at the start. fw::ThreadAlreadyRunningException while an earlier
  // transfer of this socket runs.
  void Get(const std::string& address, const fw::FolderItem& file);
  // Ends the transfer in progress; it ends with Event_Error(kErrorClosed)
  // unless it has completed already.
  void Close();
  // The HTTP status of the last answer; 0 when no complete answer came.
  int64_t GetStatus() const { return status_; }

 private:
  class Transfer;
  friend class Transfer;

  void Event_DownloadComplete(const std::string& address, int64_t status, const fw::FolderItem& file);
  void Event_Error(int64_t code);
  void Event_ReceiveProgress(int64_t received, int64_t total);
  // What every completion event does first: the window goes, mDone is set.
  void Completed();

  fw::HTTPClient client_;  // the synchronous requests
  std::shared_ptr<Transfer> transfer_;
  int64_t status_ = 0;
};
