// The what's-new check: the request on a cooperative thread, the bounded
// wait on the main thread, and the reading of the reply.
#include "online/WhatsNewCheck.h"

#include "dialogs/HackWindow.h"
#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "texts/texts.h"

namespace {

// The request is bounded by the check's own wait; this only ends a request
// that nobody waits for any more.
constexpr int64_t kRequestTimeoutMs = 60000;

}  // namespace

// The asynchronous GET: the client's call waits inside this cooperative
// thread while the check's wait lets events run on the main thread.
class WhatsNewCheck::Request : public fw::Thread {
 public:
  Request(WhatsNewCheck& owner, std::string url) : owner_(owner), url_(std::move(url)) {}
  bool detached = false;

 protected:
  void Event_Run() override {
    if (detached) return;
    fw::HTTPResponse r = owner_.mXMLSocket->Get(url_, kRequestTimeoutMs);
    if (detached) return;
    if (r.AnswerStatus() != 0) owner_.XMLPageReceived(r.status, r.body);
    else owner_.XMLError(r.error);
  }

 private:
  WhatsNewCheck& owner_;
  std::string url_;
};

WhatsNewCheck::WhatsNewCheck() { SetVisible(false); }

WhatsNewCheck::~WhatsNewCheck() { EndRequest(); }

std::string WhatsNewCheck::kLanguage(std::string_view language) {
  std::string code = texts::Lookup("WhatsNewCheck.kLanguage", "ENU", language);
  return texts::IsLanguageCode(code) ? code : "ENU";
}

bool WhatsNewCheck::FinishCreateSelf() {
  mXMLReceived = false;
  mXMLSocket = std::make_unique<fw::HTTPClient>();
  XMLRequest();
  return true;
}

void WhatsNewCheck::XMLRequest() {
  if (mXMLReceived) return;
  const std::optional<std::string> base = settings::Value(settings::kUpdateServer);
  if (!base) {
    // Nothing to ask: the wait ends at once, as after a socket error.
    XMLError("no update server is set");
    return;
  }
  std::string url = *base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  request_ = std::make_unique<Request>(*this, url + kDocumentPath);
  request_->Run();
}

void WhatsNewCheck::XMLPageReceived(int status, const std::string& content) {
  mXMLStatus = status;
  mXMLContent = status == 200 ? content : std::string();
  mXMLReceived = true;
}

void WhatsNewCheck::XMLError(const std::string& error) {
  Utils::DebugMsgBox("WhatsNewCheck.XMLError " + error);
  mXMLStatus = 0;
  mXMLContent.clear();
  mXMLReceived = true;
}

bool WhatsNewCheck::ReadRecord(const std::string& content, const std::string& code, whatsnew::Fields& fields,
                               bool askedByUser) {
  switch (whatsnew::ReadDocument(content, code, fields)) {
    case whatsnew::ReadResult::Found:
      return true;
    case whatsnew::ReadResult::NoRecord: {
      const std::string message = "WhatsNewCheck.ReadRecord.FindChild - there was an issue parsing the XML file " + code;
      // Only a check the user asked for may raise a box; automatic and
      // periodic checks would raise it again at every run.
      if (askedByUser) fw::MsgBox(message);
      else Utils::DebugMsgBox(message);
      return false;
    }
    case whatsnew::ReadResult::NotXML:
      break;
  }
  return false;
}

bool WhatsNewCheck::CheckForWhatsNewInfo(std::string& version, std::string& expiration, std::string& url,
                                         std::string& reason, bool askedByUser) {
  try {
    const std::string code = kLanguage();
    const int32_t start = Utils::TickCount();
    for (;;) {
      if (mXMLReceived) {
        mXMLReceived = false;
        if (mXMLStatus != 200) {
          Utils::DebugMsgBox("WhatsNewCheck.CheckForWhatsNewInfo status " + std::to_string(mXMLStatus));
          return false;
        }
        whatsnew::Fields fields;
        if (!ReadRecord(mXMLContent, code, fields, askedByUser)) return false;
        version = whatsnew::Find(fields, "Version");
        expiration = whatsnew::Find(fields, "Expiration");
        std::string address = whatsnew::Find(fields, "URL");
        if (!address.empty() && !whatsnew::IsWebAddress(address)) {
          Utils::DebugMsgBox("WhatsNewCheck.CheckForWhatsNewInfo URL dropped: " + address);
          address.clear();
        }
        url = address;
        reason = whatsnew::Find(fields, "Reason");
        return true;
      }
      // The quit ended the request's thread: nothing more will come.
      if (fw::ApplicationHasQuit()) return false;
      if (Utils::TickCount() - start > kWaitTicks) {
        mXMLReceived = false;
        Utils::DebugMsgBox("mXMLReceived NOT");
        return false;
      }
      // One tick while events run: the request's thread and the socket's
      // events get their turn, and a driven clock moves on.
      fw::AllowEventsFor(1);
    }
  } catch (...) {
    return false;
  }
}

void WhatsNewCheck::EndRequest() {
  if (!request_) return;
  request_->detached = true;
  if (request_->GetState() != fw::Thread::State::NotRunning) {
    mXMLSocket->Abort();
    // The thread's stack must be gone before the thread object is.
    while (request_->GetState() != fw::Thread::State::NotRunning) fw::DoEvents();
  }
  request_.reset();
}

void WhatsNewCheck::Event_Opening() { ApplyClassicLook(*this); }

void WhatsNewCheck::Event_Closing() {
  EndRequest();
  mXMLSocket.reset();
}

void WhatsNewCheck::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }
