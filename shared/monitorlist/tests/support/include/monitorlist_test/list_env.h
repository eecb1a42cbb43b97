// The world of the make-and-model list tests: the dialog tests' world (two
// virtual displays, the offscreen application, fresh preference folders, the
// main application's globals with their display records, scripted services)
// plus a settings file naming the test key and a local update server, and
// the debug sink's messages collected.
#pragma once

#include <string>
#include <vector>

#include "dialogs_test/dialog_env.h"
#include "monitorlist_testing/list_fixture.h"
#include "online_test/LocalHTTPServer.h"

namespace list_test {

class ListTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rewrites the settings file: the list key's setting and the update
  // server's address ("" leaves a setting out).
  void UseSettings(const std::string& keySetting, const std::string& server);
  // "spectrum" and "spectrum-NEW" in the list folder.
  std::string ListPath() const;
  std::string DownloadPath() const;
  void PutList(const std::string& bytes) const;
  // The list file's bytes, "<none>" when it does not exist.
  std::string ListBytes() const;
  // The version document of a list file: its MD5 digest, "-", its length.
  static std::string VersionOf(const std::string& listBytes);

  // The debug sink's messages since the last call.
  std::vector<std::string> TakeDebug();
  // The plain message boxes shown since the last call.
  std::vector<std::string> TakeMessages();
  // Answers the next error window with OK, noting "message | what line".
  void AnswerErrorWindow(std::string& shown);

  // The server answers requests for `target` (its query does not count).
  void Serve(const std::string& target, int status, const std::string& body);
  void Serve(const std::string& target, online_test::Answer answer);
  // The targets requested so far, in order; how many times one was.
  std::vector<std::string> Targets() const;
  size_t Asked(const std::string& target) const;
  // The address of a server that is gone: nothing answers there.
  static std::string NoServer();

  online_test::LocalHTTPServer server_;

 private:
  std::vector<std::string> debug_;
};

}  // namespace list_test
