// The what's-new check: fetches the what's-new document from the update
// server ("/users/di_updates/TavrelX2WhatsNew_1.xml" under the deployment setting
// settings::kUpdateServer) and returns the record written for the
// application's language code (kLanguage, "ENU" for English).
//
// A hidden window without controls owns the one request of a check:
//
//   auto check = fw::NewWindow<WhatsNewCheck>();
//   if (check->FinishCreateSelf())
//     found = check->CheckForWhatsNewInfo(version, expiration, url, reason, askedByUser);
//   check->Close();
//
// CheckForWhatsNewInfo waits on the main thread, letting events run, until
// the reply has arrived or more than 360 ticks have passed. Only a reply
// with status 200 is read as the document; a "URL" that is not an absolute
// http or https address is dropped (empty). A document without a record for
// the code raises the message box "WhatsNewCheck.ReadRecord.FindChild -
// there was an issue parsing the XML file " + code when the user asked for
// the check; otherwise, as for every other failure, the message goes to the
// debug sink only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fw/http.h"
#include "fw/window.h"
#include "online/WhatsNewDocument.h"

class WhatsNewCheck : public fw::Window {
 public:
  static constexpr const char* kDocumentPath = "/users/di_updates/TavrelX2WhatsNew_1.xml";
  static constexpr int32_t kWaitTicks = 360;

  WhatsNewCheck();
  ~WhatsNewCheck() override;

  // Starts the request; True. A failure to start it is raised.
  bool FinishCreateSelf();
  // Waits for the reply and reads it; True with the four outputs set when
  // the language record was found, else False with the outputs unchanged.
  // Never raises.
  bool CheckForWhatsNewInfo(std::string& version, std::string& expiration, std::string& url, std::string& reason,
                            bool askedByUser = false);

  // The application's language code: the localised constant
  // "WhatsNewCheck.kLanguage", English "ENU" (three capital letters, else "ENU").
  static std::string kLanguage(std::string_view language = {});

  bool mXMLReceived = false;  // a reply or an error has arrived and is not yet consumed
  std::string mXMLContent;    // the body of a status-200 reply
  int mXMLStatus = 0;         // the reply's status, 0 after a socket error

  // What the reader does with a found, missing or unreadable record (shared
  // by the check and the fuzz target).
  bool ReadRecord(const std::string& content, const std::string& code, whatsnew::Fields& fields, bool askedByUser);

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  class Request;
  friend class Request;
  void XMLRequest();
  void XMLPageReceived(int status, const std::string& content);
  void XMLError(const std::string& error);
  void EndRequest();

  std::unique_ptr<fw::HTTPClient> mXMLSocket;
  std::unique_ptr<Request> request_;
};
