// The application's HTTP socket against a local server: synchronous pages,
// asynchronous downloads and their completion, and the progress window of a
// large download with its Cancel button.
#include "online/HTTPSock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/ui_testing.h"
#include "monitorlist_test/list_env.h"
#include "online_env.h"

namespace {

using list_test::ListTest;
using download_test::OpenProgressWindows;
using download_test::RunUntil;

using HTTPSockTest = ListTest;

// A large file of which the server sends half and then nothing more.
online_test::Answer HalfOfALargeFile() {
  // With half of the 300000 bytes sent and the connection left open, a transfer neither completes
  // nor fails, so a test can look at its middle for as long as it needs. It ends when the socket
  // is closed or destroyed.
  online_test::Answer answer;
  answer.body = std::string(300000, 'x');
  answer.sendOnly = 150000;
  return answer;
}

TEST_F(HTTPSockTest, ASynchronousGetGivesTheBodyAndStatusAndNoEvent) {
  Serve("/page", 200, "the page");
  Serve("/missing", 404, "nope");
  HTTPSock sock;
  EXPECT_FALSE(sock.mDone);
  EXPECT_FALSE(sock.mShowProgress);
  EXPECT_EQ(sock.mProgress, nullptr);
  EXPECT_EQ(sock.Get(server_.Base() + "/page", 5), "the page");
  EXPECT_EQ(sock.GetStatus(), 200);
  // A synchronous Get returns the body of an error page too, so a caller has to look at GetStatus
  // before using the text.
  EXPECT_EQ(sock.Get(server_.Base() + "/missing", 5), "nope");
  EXPECT_EQ(sock.GetStatus(), 404);
  EXPECT_EQ(sock.Get("http://not-allowed.example/", 5), "");
  EXPECT_EQ(sock.GetStatus(), 0) << "no answer is never 200";
  EXPECT_FALSE(sock.mDone) << "a synchronous request raises no completion event";
  EXPECT_TRUE(TakeDebug().empty());
}

TEST_F(HTTPSockTest, AnAsynchronousGetEndsWithACompletionEvent) {
  const std::string goneAddress = NoServer();
  Serve("/file", 200, "the file's bytes");
  Serve("/missing", 404, "nope");
  Serve("/nothing", 204, "");
  struct Case {
    std::string address;
    int64_t status;
    std::string file;  // "<none>": not written
    std::vector<std::string> debug;
  } cases[] = {
      {server_.Base() + "/file", 200, "the file's bytes", {}},
      {server_.Base() + "/missing", 404, "<none>", {}},
      // A whole answer, but not the file: only 200 brings the file.
      {server_.Base() + "/nothing", 204, "<none>", {}},
      {goneAddress + "/file", 0, "<none>", {"HTTPSock.Error 1"}},
  };
  for (const Case& c : cases) {
    const fw::FolderItem target(dir_ + "/download");
    target.Delete();
    HTTPSock sock;
    sock.Get(c.address, target);
    EXPECT_FALSE(sock.mDone) << "returns at once";
    ASSERT_TRUE(RunUntil([&] { return sock.mDone; })) << c.address;
    EXPECT_EQ(sock.GetStatus(), c.status) << c.address;
    EXPECT_EQ(fw::ReadFile(target.Path()).value_or("<none>"), c.file) << c.address;
    EXPECT_EQ(TakeDebug(), c.debug) << c.address;
  }
}

TEST_F(HTTPSockTest, TheProgressWindowShowsALargeDownloadUntilItEnds) {
  Serve("/large", HalfOfALargeFile());
  {
    HTTPSock quiet;  // without mShowProgress
    quiet.Get(server_.Base() + "/large", fw::FolderItem(dir_ + "/quiet"));
    download_test::RunPasses(30);  // a while, for the half to arrive
    EXPECT_TRUE(OpenProgressWindows().empty());
    // The server never finishes this transfer, so it has to be closed here; closing raises the
    // completion event as well.
    quiet.Close();
    ASSERT_TRUE(RunUntil([&] { return quiet.mDone; }));
  }
  // Drops what closing the first socket reported, so that the last check sees the second socket's
  // messages alone.
  TakeDebug();

  HTTPSock sock;
  sock.mShowProgress = true;
  const fw::FolderItem target(dir_ + "/large");
  sock.Get(server_.Base() + "/large", target);
  // 150000 of 300000 bytes is 50 of 100. The pointer is tested first because the window does not
  // exist until the download is under way.
  ASSERT_TRUE(RunUntil([&] { return sock.mProgress && sock.mProgress->m_Status.Text() == "Update 50 / 100"; }))
      << (sock.mProgress ? sock.mProgress->m_Status.Text() : "no window");
  ASSERT_EQ(OpenProgressWindows().size(), 1u);
  EXPECT_TRUE(sock.mProgress->Visible());
  EXPECT_EQ(sock.mProgress->m_Progress.Maximum(), 300000);
  EXPECT_EQ(sock.mProgress->m_Progress.Value(), 150000);
  Grab(*sock.mProgress, "online-download-progress");

  // The socket lets go of its own pointer when it ends. This second owner keeps the window alive
  // so that IsClosed can still be asked.
  std::shared_ptr<Progress> window = sock.mProgress;
  sock.Close();
  ASSERT_TRUE(RunUntil([&] { return sock.mDone; }));
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(sock.mProgress, nullptr);
  EXPECT_EQ(sock.GetStatus(), 0);
  // The 150000 bytes that did arrive must not be left under the target's name, where they could
  // pass for a whole file.
  EXPECT_FALSE(target.Exists());
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"HTTPSock.Error 3"});
}

TEST_F(HTTPSockTest, CancelClosesTheSocketThenTheWindow) {
  Serve("/large", HalfOfALargeFile());
  HTTPSock sock;
  sock.mShowProgress = true;
  sock.Get(server_.Base() + "/large", fw::FolderItem(dir_ + "/large"));
  ASSERT_TRUE(RunUntil([&] { return sock.mProgress != nullptr; }));
  std::shared_ptr<Progress> window = sock.mProgress;
  fw::testing::Click(window->m_Cancel);
  // The window is closed by the click itself, before another event runs, whereas mDone needs the
  // event loop and is waited for below.
  EXPECT_TRUE(window->IsClosed());
  ASSERT_TRUE(RunUntil([&] { return sock.mDone; }));
  EXPECT_EQ(sock.mProgress, nullptr);
  EXPECT_EQ(TakeDebug(), std::vector<std::string>{"HTTPSock.Error 3"});
}

TEST_F(HTTPSockTest, ASocketMayGoWhileItsTransferRuns) {
  Serve("/large", HalfOfALargeFile());
  {
    HTTPSock sock;
    sock.mShowProgress = true;
    sock.Get(server_.Base() + "/large", fw::FolderItem(dir_ + "/large"));
    ASSERT_TRUE(RunUntil([&] { return sock.mProgress != nullptr; }));
  }
  EXPECT_TRUE(OpenProgressWindows().empty()) << "the window goes with its socket";
  download_test::RunPasses(30);  // the transfer ends on its own; its events go nowhere
  // Destroying the socket differs from closing it: Close reports "HTTPSock.Error 3", while here
  // nothing is reported. The partial file is missing in both cases.
  EXPECT_TRUE(TakeDebug().empty());
  EXPECT_FALSE(fw::FolderItem(dir_ + "/large").Exists());
}

}  // namespace
