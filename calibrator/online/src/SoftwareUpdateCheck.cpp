// The software-update check: the request on a cooperative thread, the
// bounded wait on the main thread, the evaluation of the answer and the
// acting on the user's choice in the offer window.
#include "online/SoftwareUpdateCheck.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <exception>

#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "globals/AppInterface.h"
#include "online/SoftwareUpdateAvailable.h"
#include "online/SoftwareUpdateCurrent.h"
#include "online/WhatsNewDocument.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/SoftwareUpdateSTRs.h"

namespace {

// The request is bounded by the check's own wait; this only ends a request
// that nobody waits for any more.
constexpr int64_t kRequestTimeoutMs = 60000;
// Added to the wall clock before the result is cut down to a day, so "Later" yields the local day
// 7 * 24 * 3600 seconds on.
constexpr double kLaterSeconds = 604800;  // seven days

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be as plain char. The length stays the same, so a position found in the
// lowered copy also fits the original; AddressProduct relies on that.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Text made up of white space alone returns empty before the second search. Otherwise the length
// comes from both ends: for two spaces, "6.5" and one space, first is 2, the last hit is 4, and 4
// - 2 + 1 = 3 characters remain.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Later occurrences stay as they are, and a text without the placeholder is left unchanged.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Reads the meta modifier, not control, at the moment of the call. While it is held, the version
// texts also carry the build number.
bool ControlKeyDown() { return fw::InputState().CurrentModifiers().meta; }

// Closes a window when leaving the scope, also when an error leaves.
struct CloseAtEnd {
  // Only a reference, so the window's owner must be declared before this object; locals are
  // destroyed in reverse order and the window is then still there to close.
  fw::Window& window;
  ~CloseAtEnd() { window.Close(); }
};

}  // namespace

// The asynchronous GET: the client's call waits inside this cooperative
// thread while the check's wait lets events run on the main thread.
class SoftwareUpdateCheck::Request : public fw::Thread {
 public:
  Request(SoftwareUpdateCheck& owner, std::string url) : owner_(owner), url_(std::move(url)) {}
  // Set by Event_Close. Once true, the thread must no longer report to the owner, which is
  // closing.
  bool detached = false;

 protected:
  // The flag is tested twice because the owner can close before the thread's first turn or while
  // Get is waiting. An answer status of 0 counts as no answer; any other goes to XMLPageReceived,
  // which sorts out the HTTP errors.
  void Event_Run() override {
    if (detached) return;
    fw::HTTPResponse r = owner_.mXMLSocket->Get(url_, kRequestTimeoutMs);
    if (detached) return;
    if (r.AnswerStatus() != 0) owner_.XMLPageReceived(url_, r.status, r.body);
    else owner_.XMLError(kErrorNoAnswer);
  }

 private:
  SoftwareUpdateCheck& owner_;
  std::string url_;
};

// The window starts hidden; FinishCreateSelf shows it only when a request is really under way.
SoftwareUpdateCheck::SoftwareUpdateCheck() { SetVisible(false); }

// Ends a request that is still running before the members it uses are destroyed. After an earlier
// close both pointers are null and the call does nothing.
SoftwareUpdateCheck::~SoftwareUpdateCheck() { Event_Close(); }

// --- starting and asking ------------------------------------------------------------

bool SoftwareUpdateCheck::FinishCreateSelf(bool automatic) {
  // Returns false, without any request, when an automatic check is switched off or postponed. A
  // check the user asked for passes both tests, and true means only that the check was started,
  // not that the request succeeded.
  mStartChecking = 0;
  mAutomaticCheck = automatic;
  if (automatic && !mPrefCheckUpdate) return false;
  if (automatic && mPrefCheckAfter != kNoDate) {
    // Held back while today is before the stored day ("Later" stores the
    // day a week ahead); a value that is no date holds nothing back.
    const int64_t after = DateValue(mPrefCheckAfter);
    // Both sides are numbers of the form year, month, day, so comparing them compares the days:
    // one ending in 0131 is below one ending in 0201 of the same year. On the stored day itself
    // the check runs again.
    if (after >= 0 && DateValue(DateDigits(fw::WallSeconds())) < after) return false;
  }
  // Must be cleared before XMLRequest, which can set it at once through XMLError when no server is
  // configured; the test before Show depends on that.
  mXMLReceived = false;
  // The client has to exist before the request starts, because the thread reaches it through its
  // owner.
  mXMLSocket = std::make_unique<fw::HTTPClient>();
  XMLRequest();
  // A request that could not go out has ended the check already.
  if (!mXMLReceived) Show();
  // Taken after the window is shown, so the minimum display time in CheckForUpdateOrUpgrade counts
  // from here.
  mStartChecking = Utils::TickCount();
  return true;
}

// Builds the address from the server setting, the folder, the product key and the major version. A
// key of tavrelx2 with major version 6 ends in "tavrelx26.xml".
void SoftwareUpdateCheck::XMLRequest() {
  const std::optional<std::string> base = settings::Value(settings::kUpdateServer);
  if (!base) {
    XMLError(kErrorNoServer);
    return;
  }
  // Trailing slashes are stripped in a loop, so the setting gives the same address with none, one
  // or several of them.
  std::string url = *base;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += kRequestFolder + ProductKey(Utils::GetApplicationName(false)) + std::to_string(mMajorVers) + ".xml";
  // Stored in the member before Run, so that Event_Close can find and end the thread from its
  // first moment on.
  request_ = std::make_unique<Request>(*this, url);
  request_->Run();
}

// Called on the request's thread. It only stores the page and raises the flag; parsing is left to
// the loop in CheckForUpdateOrUpgrade on the main thread.
void SoftwareUpdateCheck::XMLPageReceived(const std::string&, int64_t status, const std::string& content) {
  // An error page is no update document: the check ends as after a failed
  // connection, and the user who asked learns that it failed.
  if (status != 200) {
    XMLError(status);
    return;
  }
  // The content goes in before the flag, since a raised flag tells the waiting loop that the
  // content is complete.
  mXMLContent = content;
  mXMLReceived = true;
}

// The code is an HTTP status or one of the kError constants, and it replaces "#1" in the message.
// An automatic check fails without a beep or box.
void SoftwareUpdateCheck::XMLError(int64_t code) {
  // Raised for a failure too, so the wait ends now instead of running to its limit. The loop then
  // parses whatever mXMLContent holds, and an empty text makes LoadDocument throw, which ends the
  // check with false.
  mXMLReceived = true;
  Hide();
  if (mAutomaticCheck) return;
  RunningApp().DoBeep();
  std::string message = SoftwareUpdateSTRs::IDS_SU_CommError();
  ReplaceFirst(message, "#1", std::to_string(code));
  fw::MsgBox(message);
}

// --- waiting and evaluating ----------------------------------------------------------

bool SoftwareUpdateCheck::CheckForUpdateOrUpgrade(bool offerUpdate, bool offerUpgrade, bool ask, bool& updateFound,
                                                  bool& upgradeFound) {
  // Returns true only if a web address was opened. What was found goes out through updateFound and
  // upgradeFound, which are written only after a document was read completely, so the caller must
  // initialise them.
  try {
    // The limit for the answer counts from this call, the minimum display time further down from
    // mStartChecking.
    const int32_t start = Utils::TickCount();
    for (;;) {
      if (mXMLReceived) {
        // The answer is used up here, so another call would wait for a new one instead of
        // evaluating this one again.
        mXMLReceived = false;
        fw::XmlDocument doc;
        try {
          doc = softwareupdate::LoadDocument(mXMLContent);
        } catch (const fw::XMLException&) {
          Utils::DebugMsgBox("SoftwareUpdateCheck.CheckForUpdateOrUpgrade.Catch - there was an issue with the XML file.");
          return false;
        }
        // If the platform element is missing, the null node makes the next FindChild throw, and
        // the handlers at the end turn that into false.
        const fw::XmlNode platform = FindChild(doc.DocumentElement(), kPlatform);
        std::string updateVersion, updateBuild, updateAddress, updateInfo;
        // Both offers are read before any version is compared. A document with an incomplete
        // Update or Upgrade therefore ends the check, even if the other offer is in order.
        if (!GetProductInfoFromXmlNode(platform, "Update", updateVersion, updateBuild, updateAddress, updateInfo)) {
          Utils::DebugMsgBox(
              "SoftwareUpdateCheck.CheckForUpdateOrUpgrade.GetProductInfoFromXmlNode Update - there was an issue "
              "parsing the XML file. ");
          return false;
        }
        std::string upgradeVersion, upgradeBuild, upgradeAddress, upgradeInfo;
        if (!GetProductInfoFromXmlNode(platform, "Upgrade", upgradeVersion, upgradeBuild, upgradeAddress,
                                       upgradeInfo)) {
          Utils::DebugMsgBox(
              "SoftwareUpdateCheck.CheckForUpdateOrUpgrade.GetProductInfoFromXmlNode Upgrade - there was an issue "
              "parsing the XML file. ");
          return false;
        }
        // Keeps the checking window up for a minimum time after a quick answer. Events go on
        // running meanwhile, so the window stays responsive.
        while (static_cast<int32_t>(Utils::TickCount() - static_cast<int32_t>(mStartChecking)) <= kMinimumDisplayTicks) {
          if (!fw::AllowEventsFor(1)) return false;  // the quit ended the wait
        }
        updateFound = CheckVersion(mMajorVers, mMinorVers, mBugVers, updateVersion, updateBuild);
        upgradeFound = CheckVersion(mMajorVers, mMinorVers, mBugVers, upgradeVersion, upgradeBuild);
        // Nothing newer was found: the user who asked gets the up-to-date window, while an
        // automatic check stays silent.
        if (!updateFound && !upgradeFound) {
          if (!mAutomaticCheck) CurrentIsLatest(updateVersion, updateBuild);
          return false;
        }
        // A caller that does not want the offer window still gets both findings through the
        // reference parameters, although the result is false.
        if (!ask) return false;
        return AskForUpdateOrUpgrade(updateFound && offerUpdate, updateVersion, updateBuild, updateInfo, updateAddress,
                                     upgradeFound && offerUpgrade, upgradeVersion, upgradeBuild, upgradeInfo,
                                     upgradeAddress);
      }
      // The quit ended the request's thread: nothing more will come.
      if (fw::ApplicationHasQuit()) return false;
      // Giving up here does not stop the request; its thread runs on until Event_Close ends it.
      if (static_cast<int32_t>(Utils::TickCount() - start) > kWaitTicks) {
        mXMLReceived = false;
        Utils::DebugMsgBox("mXMLReceived NOT");
        return false;
      }
      // One tick while events run: the request's thread and the socket's
      // events get their turn, and a driven clock moves on.
      fw::AllowEventsFor(1);
    }
  } catch (const fw::XMLException& e) {
    // Handlers are tried in the order they are written, so the specific types must stand before
    // the general ones.
    Utils::DebugMsgBox("SoftwareUpdateCheck.CheckForUpdateOrUpgrade.XmlException - there was an issue with the XML file. " +
                       e.Message() + " (" + std::to_string(e.ErrorNumber()) + ") ");
  } catch (const fw::RuntimeException& e) {
    Utils::DebugMsgBox("SoftwareUpdateCheck.CheckForUpdateOrUpgrade - there was an issue. " + e.Message() + " (" +
                       std::to_string(e.ErrorNumber()) + ") ");
  } catch (const std::exception& e) {
    Utils::DebugMsgBox("SoftwareUpdateCheck.CheckForUpdateOrUpgrade - there was an issue. " + std::string(e.what()) +
                       " (0) ");
  } catch (...) {
    Utils::DebugMsgBox("SoftwareUpdateCheck.CheckForUpdateOrUpgrade - there was an issue.  (0) ");
  }
  // Reached only after one of the handlers. The two findings may already be set by then, for
  // example when the offer window threw.
  return false;
}

// The build is not compared: the same version with a higher build does not count as newer.
bool SoftwareUpdateCheck::CheckVersion(int64_t major, int64_t minor, int64_t third, const std::string& version,
                                       const std::string&) {
  return softwareupdate::CheckVersion(major, minor, third, version);
}

// The four texts are written only on success; after false they hold what the caller passed in.
bool SoftwareUpdateCheck::GetProductInfoFromXmlNode(const fw::XmlNode& platform, const std::string& offerName,
                                                    std::string& version, std::string& build, std::string& url,
                                                    std::string& reason) {
  softwareupdate::Offer offer;
  if (!softwareupdate::ReadOffer(platform, offerName, QVN_21_Strings::kLanguage(), offer)) {
    // Told by a box also in an automatic check.
    fw::MsgBox("SoftwareUpdateCheck.GetProductInfoFromXmlNode - error while parsing xml file");
    return false;
  }
  version = offer.version;
  build = offer.build;
  url = offer.url;
  reason = offer.reason;
  return true;
}

void SoftwareUpdateCheck::GetLocalizedInfo(const std::string& code, const fw::XmlNode& offer, fw::XmlNode& url,
                                           fw::XmlNode& reason) {
  softwareupdate::GetLocalizedInfo(code, offer, url, reason);
}

fw::XmlNode SoftwareUpdateCheck::FindChild(const fw::XmlNode& element, const std::string& name) {
  return softwareupdate::FindChild(element, name);
}

std::string SoftwareUpdateCheck::GetTextValueFromXmlNode(const fw::XmlNode& element) {
  return softwareupdate::GetTextValueFromXmlNode(element);
}


// --- presenting -----------------------------------------------------------------------

void SoftwareUpdateCheck::CurrentIsLatest(const std::string& latestVersion, const std::string& latestBuild) {
  // The modifier is read before the window opens, so the key must be held when the check ends for
  // the build to appear.
  const std::string suffix = ControlKeyDown() ? "-" + latestBuild : std::string();
  auto window = fw::NewWindow<SoftwareUpdateCurrent>();
  // The window's OK button closes it as well; this covers the ways out that do not go through that
  // button.
  CloseAtEnd closer{*window};
  // Only the latest version is set here; the window fills in the installed version itself when it
  // opens.
  window->mLatest().SetText(SoftwareUpdateSTRs::IDS_SU_LatestVersion() + " " + latestVersion + suffix);
  window->ShowModal();
}

bool SoftwareUpdateCheck::AskForUpdateOrUpgrade(bool offerUpdate, const std::string& updateVersion,
                                                const std::string& updateBuild, const std::string& updateInfo,
                                                const std::string& updateAddress, bool offerUpgrade,
                                                const std::string& upgradeVersion, const std::string& upgradeBuild,
                                                const std::string& upgradeInfo, const std::string& upgradeAddress) {
  // Taken before the window opens, so the seven days of "Later" count from the moment of the
  // offer, however long the window stays open.
  const double now = fw::WallSeconds();
  std::string updateSuffix = "-" + updateBuild, upgradeSuffix = "-" + upgradeBuild;
  if (!ControlKeyDown()) updateSuffix.clear(), upgradeSuffix.clear();

  auto window = fw::NewWindow<SoftwareUpdateAvailable>();
  CloseAtEnd closer{*window};
  SoftwareUpdateUpgrade& update = window->FreeUpdate();
  SoftwareUpdateUpgrade& upgrade = window->PaidUpgrade();
  const std::string latest = SoftwareUpdateSTRs::IDS_SU_LatestVersion() + " ";
  const std::string installed = SoftwareUpdateSTRs::IDS_SU_InstalledVersion() + " ";
  upgrade.ScreenTitle().SetText(SoftwareUpdateSTRs::IDS_SU_PaidUpgradeAvailable());
  update.mLatest().SetText(latest + updateVersion + updateSuffix);
  update.mCurrent().SetText(installed + GetAppVersionString());
  upgrade.mLatest().SetText(latest + upgradeVersion + upgradeSuffix);
  upgrade.mCurrent().SetText(installed + GetAppVersionString());

  // A panel that gets no answer keeps its null pointer, which matches neither button, so act does
  // nothing for it.
  fw::PushButton* updateAnswer = nullptr;
  fw::PushButton* upgradeAnswer = nullptr;
  window->ShowModal(offerUpdate, offerUpdate ? updateInfo : std::string(), updateAnswer, offerUpgrade,
                    offerUpgrade ? upgradeInfo : std::string(), upgradeAnswer);

  // A tick in either panel switches off the automatic checks. Only the member changes here;
  // SoftwareUpdateCheckDialog stores it in its destructor.
  if (update.IDNEVER().Value() || upgrade.IDNEVER().Value()) mPrefCheckUpdate = false;
  bool opened = false;
  auto act = [&](SoftwareUpdateUpgrade& panel, fw::PushButton* answer, std::string address) {
    if (answer == &panel.IDOK()) {
      // OK together with the "never" tick opens no page.
      if (panel.IDNEVER().Value()) return;
      // Works on act's own copy of the address. The test for a web address comes after the
      // replacement, so it judges exactly the text that would be opened.
      MakeUrlToGoTo(address);
      if (!whatsnew::IsWebAddress(address)) {
        Utils::DebugMsgBox("SoftwareUpdateCheck.AskForUpdateOrUpgrade - not a web address: " + address);
        return;
      }
      // OpenURL stands first on purpose: with the operands swapped, a page opened for the update
      // would short-circuit the expression and the upgrade's page would not open.
      opened = fw::Workspace().OpenURL(address) || opened;
    } else if (answer == &panel.IDLATER()) {
      // Stored as a local day without a time; FinishCreateSelf compares it with today's.
      mPrefCheckAfter = DateDigits(now + kLaterSeconds);
    }
  };
  act(update, updateAnswer, updateAddress);
  act(upgrade, upgradeAnswer, upgradeAddress);
  return opened;
}

// Fills in the placeholders the address contains and leaves the rest alone. With version 6.5,
// "#version#" becomes "Version=6.5".
void SoftwareUpdateCheck::MakeUrlToGoTo(std::string& address) {
  const std::string product = AddressProduct(Utils::GetApplicationName(false));
  ReplaceFirst(address, "#platform#", "Platform=Mac");
  ReplaceFirst(address, "#product#", "Product=" + Trimmed(product));
  ReplaceFirst(address, "#version#", "Version=" + Trimmed(Utils::GetApplicationVersion()));
  ReplaceFirst(address, "#lang#", "Lang=" + Upper(Trimmed(QVN_21_Strings::kLanguage())));
}

// --- names, versions and dates -------------------------------------------------------------

std::string SoftwareUpdateCheck::GetAppVersionString() {
  const Utils::ApplicationIdentity& id = Utils::kApplicationIdentity;
  return GetAppVersionString(id.majorVersion, id.minorVersion, id.bugVersion, id.nonReleaseVersion);
}

std::string SoftwareUpdateCheck::GetAppVersionString(int64_t major, int64_t minor, int64_t third, int64_t build) {
  std::string text = std::to_string(major) + "." + std::to_string(minor);
  // A third part of zero is left out: 6.5.0 reads "6.5", 6.5.1 reads "6.5.1", and with the
  // modifier held and build 12 "6.5.1-12".
  if (third != 0) text += "." + std::to_string(third);
  if (ControlKeyDown()) text += "-" + std::to_string(build);
  return text;
}

// The name as used in the request's file name: lower case without spaces, so "Tavrel X2" becomes
// "tavrelx2" before the edition key is replaced.
std::string SoftwareUpdateCheck::ProductKey(const std::string& applicationName) {
  std::string key;
  for (char c : Lower(applicationName))
    if (c != ' ') key += c;
  const std::string from = kPreviousFullEditionKey, to = kCurrentFullEditionKey;
  // The search goes on behind the inserted text, so the loop ends even if the new key contains the
  // old one.
  for (size_t at = key.find(from); at != std::string::npos; at = key.find(from, at + to.size())) key.replace(at, from.size(), to);
  return key;
}

// Unlike ProductKey this keeps the case and turns spaces into underscores: "Tavrel X2" gives
// "Tavrel_X2".
std::string SoftwareUpdateCheck::AddressProduct(const std::string& applicationName) {
  std::string product = applicationName;
  for (char& c : product)
    if (c == ' ') c = '_';
  const std::string from = kPreviousFullEditionKey, to = kCurrentFullEditionKey;
  // The key is looked up in a lowered copy but replaced in the original; the positions agree
  // because Lower keeps the length. The copy is made anew each time, as every replacement changes
  // the text.
  for (size_t at = Lower(product).find(from); at != std::string::npos; at = Lower(product).find(from, at + to.size()))
    product.replace(at, from.size(), to);
  return product;
}

// Uses local time, so the day changes at the user's midnight.
std::string SoftwareUpdateCheck::DateDigits(double seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[40];
  // Zero padding gives months and days two digits, which DateValue needs. tm_year counts from 1900
  // and tm_mon from 0: a tm_year of 100 gives 2000 and a tm_mon of 1 gives 02.
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return buffer;
}

// Returns the eight digits as one number, or -1 for anything that is no calendar day.
// FinishCreateSelf takes the negative value as "not postponed".
int64_t SoftwareUpdateCheck::DateValue(const std::string& digits) {
  if (digits.size() != 8) return -1;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  // The loop above has admitted digits only, so stoi cannot throw here.
  const int year = std::stoi(digits.substr(0, 4)), month = std::stoi(digits.substr(4, 2)),
            day = std::stoi(digits.substr(6, 2));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return -1;
  // Full centuries are leap years only when divisible by 400: 2000 is one, 1900 is not, so
  // February gets 28 + 1 days in the first and 28 in the second.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return -1;
  return std::stoll(digits);
}

// --- record readers, unused by the check ---------------------------------------------------

std::string SoftwareUpdateCheck::Find(const Dictionary& dictionary, const std::string& key) {
  return whatsnew::Find(dictionary, key);
}

// The dictionary is replaced only when the record exists; otherwise a box names the missing
// element and the caller's pointer stays as it was.
bool SoftwareUpdateCheck::ReadRecord(const fw::XmlNode& element, const std::string& name,
                                     std::shared_ptr<Dictionary>& dictionary) {
  const fw::XmlNode record = FindChild(element, name);
  if (record.IsNull()) {
    fw::MsgBox("SoftwareUpdateCheck.ReadRecord.FindChild - there was an issue parsing the XML file " + name);
    return false;
  }
  dictionary = std::make_shared<Dictionary>();
  ReadFields(record, *dictionary);
  return true;
}

void SoftwareUpdateCheck::ReadFields(const fw::XmlNode& element, Dictionary& dictionary) {
  whatsnew::ReadFields(element, dictionary);
}

void SoftwareUpdateCheck::PerformAction() {
  fw::MsgBox("SoftwareUpdateCheck.PerformAction");
  Close();
}

// --- closing ------------------------------------------------------------------------------

void SoftwareUpdateCheck::Event_Closing() { Event_Close(); }

// Ends the request in a fixed order: flag, abort, wait, thread object, client. It must not run on
// the request's own thread, which would then wait for its own end.
void SoftwareUpdateCheck::Event_Close() {
  if (request_) {
    // Comes before the abort, so that a Get returning because of it finds the flag set and does
    // not call back into this object.
    request_->detached = true;
    if (request_->GetState() != fw::Thread::State::NotRunning) {
      mXMLSocket->Abort();
      // The thread's stack must be gone before the thread object is.
      while (request_->GetState() != fw::Thread::State::NotRunning) fw::DoEvents();
    }
    request_.reset();
  }
  // The client goes last because the thread may be inside its Get until the loop above has ended.
  mXMLSocket.reset();
}
