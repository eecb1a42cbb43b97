#include "online/HTTPSock.h"

#include <vector>

#include "dialogs/Progress.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "fw/window.h"
#include "prefs/Utils.h"

namespace {

int64_t ErrorCode(const fw::HTTPResponse& r) {
  if (r.aborted) return HTTPSock::kErrorClosed;
  if (r.timedOut) return HTTPSock::kErrorTimedOut;
  if (r.status == 0) return HTTPSock::kErrorNoAnswer;
  return HTTPSock::kErrorNotTaken;
}

}  // namespace

// One asynchronous GET on a thread of its own, with a client of its own, so
// that the socket may go away while it runs: the transfer is then kept among
// the orphans until it has ended, and its events are dropped.
class HTTPSock::Transfer : public fw::Thread {
 public:
  Transfer(HTTPSock* owner, std::string address, fw::FolderItem file)
      : owner(owner), address_(std::move(address)), file_(std::move(file)) {}

  HTTPSock* owner;  // nullptr once the socket is gone
  fw::HTTPClient client;
  bool closing = false;

  bool Ended() const { return GetState() == State::NotRunning; }

  // Transfers whose socket went away while they ran; ended ones are let go
  // whenever another is added. Never destroyed, so that none is destroyed
  // while its body is on its stack.
  static void Adopt(std::shared_ptr<Transfer> orphan) {
    static auto* orphans = new std::vector<std::shared_ptr<Transfer>>;
    std::erase_if(*orphans, [](const std::shared_ptr<Transfer>& t) { return t->Ended(); });
    orphans->push_back(std::move(orphan));
  }

 protected:
  void Event_Run() override {
    fw::HTTPResponse r;
    if (closing) {
      r.aborted = true;
      r.error = "closed";
    } else {
      r = client.Download(address_, file_.Path(), kTransferTimeoutSeconds * 1000, [this](int64_t got, int64_t total) {
        if (owner) owner->Event_ReceiveProgress(got, total);
      });
    }
    if (!owner) return;
    owner->status_ = r.AnswerStatus();
    if (r.error.empty()) owner->Event_DownloadComplete(address_, r.status, file_);
    else owner->Event_Error(ErrorCode(r));
  }

 private:
  std::string address_;
  fw::FolderItem file_;
};

HTTPSock::HTTPSock() = default;

HTTPSock::~HTTPSock() {
  if (transfer_ && !transfer_->Ended()) {
    transfer_->owner = nullptr;
    transfer_->closing = true;
    transfer_->client.Abort();
    Transfer::Adopt(std::move(transfer_));
  }
  if (mProgress && !mProgress->IsClosed()) mProgress->Close();
}

std::string HTTPSock::Get(const std::string& address, int64_t timeoutSeconds) {
  const fw::HTTPResponse r = client_.Get(address, timeoutSeconds * 1000);
  status_ = r.AnswerStatus();
  return r.body;
}

void HTTPSock::Get(const std::string& address, const fw::FolderItem& file) {
  if (transfer_ && !transfer_->Ended()) throw fw::ThreadAlreadyRunningException("HTTPSock: a transfer is running");
  mDone = false;
  transfer_ = std::make_shared<Transfer>(this, address, file);
  transfer_->Run();
}

void HTTPSock::Close() {
  if (!transfer_ || transfer_->Ended()) return;
  transfer_->closing = true;
  transfer_->client.Abort();
}

void HTTPSock::Completed() {
  if (mProgress) {
    if (!mProgress->IsClosed()) mProgress->Close();
    mProgress.reset();
  }
  mDone = true;
}

void HTTPSock::Event_DownloadComplete(const std::string& /*address*/, int64_t /*status*/,
                                      const fw::FolderItem& /*file*/) {
  Completed();
}

void HTTPSock::Event_Error(int64_t code) {
  Completed();
  Utils::DebugMsgBox("HTTPSock.Error " + std::to_string(code));
}

void HTTPSock::Event_ReceiveProgress(int64_t received, int64_t total) {
  if (!mShowProgress) return;
  if (!mProgress) {
    mProgress = fw::NewWindow<Progress>();
    mProgress->SetSocket(&transfer_->client);
    mProgress->Show();
  }
  if (!mProgress->IsClosed()) mProgress->SetValue(received, total);
}
