// The software-update check: asks the update server (the deployment setting
// settings::kUpdateServer) for "/users/di_updates/" + product key + major
// version + ".xml", compares the offered free update and paid upgrade with
// the running version and shows the offer window (SoftwareUpdateAvailable)
// or, after a check the user asked for, the up-to-date window
// (SoftwareUpdateCurrent). The offer window's answers land in
// mPrefCheckUpdate (don't show again) and mPrefCheckAfter (Later: the day
// seven days ahead as eight digits), which the subclass stores.
//
// The object is a hidden window without controls; its only subclass,
// SoftwareUpdateCheckDialog, is the progress window. One check:
//   FinishCreateSelf(automatic) → when True, CheckForUpdateOrUpgrade → Close.
//
// Product keys. The request's key is the application's name in lower case
// without blanks ("Tavrel X2" → "tavrelx2"). The previous generation's full
// edition was the run-together "Tavrel5Pro"; its key kPreviousFullEditionKey
// is replaced by the current full edition's kCurrentFullEditionKey, so a copy
// still named so asks for the current product's document. The offer's web
// address gets the same replacement (without regard to case) in its
// "#product#" placeholder.
//
// The reply is outside input: only a status-200 body is read (any other
// status is a communication failure), within softwareupdate's size cap and
// without DTDs; an offer's address is opened only when it is an absolute
// http or https address. Everything runs on the main thread; the wait lets
// events and cooperative threads run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "fw/http.h"
#include "fw/window.h"
#include "online/SoftwareUpdateDocument.h"

class SoftwareUpdateCheck : public fw::Window {
 public:
  static constexpr const char* kPreviousFullEditionKey = "tavrel5pro";
  static constexpr const char* kCurrentFullEditionKey = "tavrelx2";
  static constexpr const char* kRequestFolder = "/users/di_updates/";
  static constexpr const char* kPlatform = "Macintosh";
  static constexpr const char* kNoDate = "XXXXXXXX";
  // The wait gives up after more than this many ticks without an answer.
  static constexpr int32_t kWaitTicks = 360;
  // A usable answer is acted on only after more than this many ticks of
  // the window showing.
  static constexpr int32_t kMinimumDisplayTicks = 120;
  // The error codes of XMLError besides HTTP statuses: no connection or a
  // broken one, and no update server set.
  static constexpr int64_t kErrorNoAnswer = 1;
  static constexpr int64_t kErrorNoServer = 5;

  SoftwareUpdateCheck();
  ~SoftwareUpdateCheck() override;

  bool mAutomaticCheck = false;
  int64_t mBugVers = 0;
  int64_t mBuildVers = 0;
  int64_t mMajorVers = 0;
  int64_t mMinorVers = 0;
  std::string mPrefCheckAfter;
  bool mPrefCheckUpdate = false;
  int64_t mStartChecking = 0;
  std::string mXMLContent;
  bool mXMLReceived = false;

  // Decides whether the check goes ahead; if so, sends the request, shows
  // the window without blocking and answers True. An automatic check is
  // declined while automatic checks are off or today is before the day in
  // mPrefCheckAfter (a value that is not a valid eight-digit date counts as
  // no date).
  virtual bool FinishCreateSelf(bool automatic);
  // Waits for the answer, evaluates and presents it; True only when an
  // offer's web page was opened. Never raises.
  bool CheckForUpdateOrUpgrade(bool offerUpdate, bool offerUpgrade, bool ask, bool& updateFound, bool& upgradeFound);

  void XMLRequest();
  void XMLPageReceived(const std::string& address, int64_t status, const std::string& content);
  void XMLError(int64_t code);

  static bool CheckVersion(int64_t major, int64_t minor, int64_t third, const std::string& version,
                           const std::string& build);
  // Reads one offer; on False (after the message "SoftwareUpdateCheck.
  // GetProductInfoFromXmlNode - error while parsing xml file", a box for a
  // check the user asked for, the debug sink otherwise) the outputs keep
  // what they held.
  bool GetProductInfoFromXmlNode(const fw::XmlNode& platform, const std::string& offerName, std::string& version,
                                 std::string& build, std::string& url, std::string& reason);
  void GetLocalizedInfo(const std::string& code, const fw::XmlNode& offer, fw::XmlNode& url, fw::XmlNode& reason);
  fw::XmlNode FindChild(const fw::XmlNode& element, const std::string& name);
  std::string GetTextValueFromXmlNode(const fw::XmlNode& element);
  void CurrentIsLatest(const std::string& latestVersion, const std::string& latestBuild);
  bool AskForUpdateOrUpgrade(bool offerUpdate, const std::string& updateVersion, const std::string& updateBuild,
                             const std::string& updateInfo, const std::string& updateAddress, bool offerUpgrade,
                             const std::string& upgradeVersion, const std::string& upgradeBuild,
                             const std::string& upgradeInfo, const std::string& upgradeAddress);
  void MakeUrlToGoTo(std::string& address);

  // The running version for display: major.minor, ".third" when not 0, and
  // "-build" while the Control key is down.
  static std::string GetAppVersionString();
  static std::string GetAppVersionString(int64_t major, int64_t minor, int64_t third, int64_t build);

  // The product key of an application name (blanks kept), and the product
  // of the web address's "#product#".
  static std::string ProductKey(const std::string& applicationName);
  static std::string AddressProduct(const std::string& applicationName);
  // The day `seconds` (since 1970) falls on in local time, as eight digits.
  static std::string DateDigits(double seconds);
  // An eight-digit valid date as yyyymmdd; -1 for anything else.
  static int64_t DateValue(const std::string& digits);

  // Record readers of the what's-new check's shape; unused by the check.
  using Dictionary = std::map<std::string, std::string>;
  std::string Find(const Dictionary& dictionary, const std::string& key);
  bool ReadRecord(const fw::XmlNode& element, const std::string& name, std::shared_ptr<Dictionary>& dictionary);
  void ReadFields(const fw::XmlNode& element, Dictionary& dictionary);
  void PerformAction();

 protected:
  void Event_Closing() override;

 private:
  class Request;
  friend class Request;
  void Event_Close();

  std::unique_ptr<fw::HTTPClient> mXMLSocket;
  std::unique_ptr<Request> request_;
};
