/*
 * Prepares the surroundings of each list test and undoes them afterwards. SetUp hooks the debug
 * sink, permits plain HTTP to the local server and writes a settings file naming the test key and
 * that server. A test then places list bytes on disk and scripts replies, runs the code, and
 * drains what was reported. Messages gather in debug_ through the observer until TakeDebug empties
 * it.
 */
#include "monitorlist_test/list_env.h"

#include <filesystem>
#include <fstream>

#include "fw/files.h"
#include "fw/http.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "monitorlist/MonitorList.h"
#include "prefs/Utils.h"
#include "settings/Settings.h"

namespace list_test {

void ListTest::SetUp() {
  DialogTest::SetUp();
  Utils::SetDebugMsgObserverForTesting([this](const std::string& m) { debug_.push_back(m); });
  fw::AllowPlainHTTP(server_.Base());
  UseSettings(monitorlist_testing::KeySetting(), server_.Base());
  world_->TakeMessages();  // the start-up's, if any
}

// The observer holds a pointer to this fixture, so it must be gone before the fixture is. The base
// class comes last, in reverse of SetUp.
void ListTest::TearDown() {
  Utils::SetDebugMsgObserverForTesting({});
  fw::ClearPlainHTTPAllowances();
  settings::UseFile("");
  MonitorList::SetDownloadStarter({});
  DialogTest::TearDown();
}

void ListTest::UseSettings(const std::string& keySetting, const std::string& server) {
  std::string json = "{";
  if (!keySetting.empty()) json += "\"monitorListKey\": \"" + keySetting + "\"";
  // A size above 1 means that the key was written after the brace, so a comma is needed. With both
  // settings empty the file is "{}".
  if (!server.empty()) json += std::string(json.size() > 1 ? ", " : "") + "\"updateServer\": \"" + server + "\"";
  const std::string path = dir_ + "/settings.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // UseFile names it.
  std::ofstream(path) << json << "}";
  settings::UseFile(path);
}

std::string ListTest::ListPath() const { return MonitorList::ListFolder().Child(MonitorList::kListFileName).Path(); }

std::string ListTest::DownloadPath() const {
  return MonitorList::ListFolder().Child(MonitorList::kDownloadFileName).Path();
}

void ListTest::PutList(const std::string& bytes) const { fw::WriteFileAtomically(ListPath(), bytes); }

std::string ListTest::ListBytes() const { return fw::ReadFile(ListPath()).value_or("<none>"); }

std::string ListTest::VersionOf(const std::string& listBytes) {
  return monitorlist_testing::MD5Hex(listBytes) + "-" + std::to_string(listBytes.size());
}

std::vector<std::string> ListTest::TakeDebug() {
  std::vector<std::string> out;
  out.swap(debug_);
  return out;
}

std::vector<std::string> ListTest::TakeMessages() { return world_->TakeMessages(); }

void ListTest::AnswerErrorWindow(std::string& shown) {
  test_world::AnswerErrorWindow(
      [&shown](DisplayErrorDial& dialog) { shown = dialog.msg.Text() + " | " + dialog.what.Text(); });
}

void ListTest::Serve(const std::string& target, int status, const std::string& body) {
  online_test::Answer answer;
  answer.status = status;
  answer.body = body;
  Serve(target, std::move(answer));
}

void ListTest::Serve(const std::string& target, online_test::Answer answer) {
  // Replies are keyed by the path alone: "/a?x=1" is scripted as "/a". Asked, by contrast,
  // compares the whole target.
  server_.Script(target.substr(0, target.find('?')), std::move(answer));
}

std::vector<std::string> ListTest::Targets() const {
  std::vector<std::string> targets;
  for (const online_test::RecordedRequest& r : server_.Requests()) targets.push_back(r.target);
  return targets;
}

size_t ListTest::Asked(const std::string& target) const {
  size_t n = 0;
  for (const std::string& t : Targets()) n += t == target;
  return n;
}

std::string ListTest::NoServer() {
  // The server is destroyed at the end of the inner block, so the address is well-formed but has
  // no listener.
  std::string address;
  {
    online_test::LocalHTTPServer gone;
    address = gone.Base();
  }
  fw::AllowPlainHTTP(address);
  return address;
}

}  // namespace list_test
