// The one-part form upload of a report archive and its background thread.
#include "report/UploadCURL.h"

#include "fw/exceptions.h"

UploadCURL::UploadCURL(const fw::FolderItem& file, const std::string& url) : mSrcFile(file), mURL(url) {
  mPart.name = "Report";
  mPart.fileName = file.Name();
  if (std::optional<std::string> content = fw::ReadFile(file.Path())) {
    mPart.value = std::move(*content);
    mHasContent = true;
  }
}

int64_t UploadCURL::Perform() {
  if (!mHasContent || mCancel) return 0;
  mRunning = true;
  // The time limit counts from here, so an upload that starts late still
  // gets its whole time.
  fw::HTTPResponse answer = mClient.PostMultipart(mURL, {mPart}, kTimeLimitMs);
  mRunning = false;
  mResult += answer.body;
  return answer.AnswerStatus();
}

void UploadCURL::Cancel() {
  mCancel = true;
  if (mRunning) mClient.Abort();
}

UploadCURLThread::UploadCURLThread(const fw::FolderItem& file, const std::string& url)
    : Sender(std::make_unique<UploadCURL>(file, url)), mSrcFile(file), mURL(url) {}

void UploadCURLThread::Event_Run() {
  try {
    Sender->Perform();
  } catch (const fw::ThreadEndException&) {
    mSrcFile.Delete();
    throw;
  } catch (...) {
  }
  mSrcFile.Delete();
}
