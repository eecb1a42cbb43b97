// The upload of one diagnostic-report archive to the report service: one
// HTTP POST of a multipart form with a single part, field "Report", the
// archive's file name and its bytes. UploadCURL runs the transfer on the
// calling thread (a yield point inside an fw::Thread); UploadCURLThread runs
// it as a cooperative thread and deletes the archive afterwards.
//
// A transfer is bounded to kTimeLimitMs, counted from the moment it starts
// (connecting and sending included); Cancel ends it at once. HTTPS is
// checked as fw::HTTPClient checks it; plain HTTP only reaches an origin
// that fw::AllowPlainHTTP named.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/http.h"
#include "fw/thread.h"

class UploadCURL {
 public:
  static constexpr int64_t kTimeLimitMs = 5000;

  // Reads the whole file into memory and prepares the form. A file that
  // cannot be read leaves the upload without content (HasContent false).
  UploadCURL(const fw::FolderItem& file, const std::string& url);

  // Runs the transfer to its end, its time limit or a Cancel, and answers
  // the HTTP status (0 when no answer arrived or nothing was sent). The
  // answer's body is in mResult. An upload without content sends nothing.
  int64_t Perform();

  // Stops the transfer: a running one at once, a later Perform before it
  // sends. After the end it changes nothing.
  void Cancel();
  bool Cancelled() const { return mCancel; }

  bool HasContent() const { return mHasContent; }
  // The form part as it is sent.
  const fw::FormPart& Part() const { return mPart; }

  std::string mResult;  // the service's answer body

 private:
  fw::FolderItem mSrcFile;
  std::string mURL;
  fw::FormPart mPart;
  bool mHasContent = false;
  bool mCancel = false;
  bool mRunning = false;
  fw::HTTPClient mClient;
};

class UploadCURLThread : public fw::Thread {
 public:
  // Reads the file at once (UploadCURL); the transfer starts when the
  // thread runs.
  UploadCURLThread(const fw::FolderItem& file, const std::string& url);

  std::unique_ptr<UploadCURL> Sender;

 protected:
  // Runs the transfer, then deletes the file; nothing that fails in
  // between leaves the thread (a Kill still ends it, file deleted).
  void Event_Run() override;

 private:
  fw::FolderItem mSrcFile;
  std::string mURL;
};
