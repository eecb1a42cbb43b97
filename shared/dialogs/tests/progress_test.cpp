// The download progress window: its texts and bar, and Cancel during a real
// download from a server the test runs on 127.0.0.1.
#include "dialogs/Progress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "globals/ClassicColours.h"
#include "dialogs_test/dialog_env.h"
#include "fw/events.h"
#include "fw/http.h"
#include "fw/ui_testing.h"

namespace {

using dialogs_test::DialogTest;

// Answers one GET with a 204,800-byte body of which it sends the first half
// and holds the second until the client has gone: the download can end only
// by the client's cancel, however slowly the client gets to it.
class HalvesServer {
 public:
  static constexpr int kTotal = 204800;

  HalvesServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HalvesServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    pollfd p{listener_, POLLIN, 0};
    while (!stop_ && poll(&p, 1, 50) == 0) {
    }
    if (stop_) return;
    const int client = accept(listener_, nullptr, nullptr);
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kTotal) + "\r\n\r\n";
    const std::string half(kTotal / 2, 'x');
    send(client, head.data(), head.size(), MSG_NOSIGNAL);
    send(client, half.data(), half.size(), MSG_NOSIGNAL);
    // A closed connection shows as an end of stream.
    while (!stop_) {
      pollfd w{client, POLLIN, 0};
      if (poll(&w, 1, 50) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0) break;
    }
    close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

class ProgressTest : public DialogTest {};

TEST_F(ProgressTest, StatusTextAndBar) {
  auto window = fw::NewWindow<Progress>();
  struct Case {
    int64_t current, total;
    const char* status;
    int barValue, barMaximum;
  };
  const Case cases[] = {
      {0, 204800, "Update 0 / 100", 0, 204800},
      {102399, 204800, "Update 49 / 100", 102399, 204800},
      {204800, 204800, "Update 100 / 100", 204800, 204800},
      // No finite percentage, or more than expected: held within 0 ... 100.
      {5000, 0, "Update 0 / 100", 0, 0},
      {5000, -1, "Update 0 / 100", 0, 0},
      {300000, 204800, "Update 100 / 100", 204800, 204800},
      {-10, 204800, "Update 0 / 100", 0, 204800},
      // Beyond the bar's integer range: scaled together.
      {4294967296, 8589934592, "Update 50 / 100", 1073741823, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " of " << c.total);
    window->SetValue(c.current, c.total);
    EXPECT_EQ(window->m_Status.Text(), c.status);
    EXPECT_EQ(window->m_Progress.Value(), c.barValue);
    EXPECT_EQ(window->m_Progress.Maximum(), c.barMaximum);
  }
  window->Close();
}

TEST_F(ProgressTest, WindowAndDrawnBar) {
  auto window = fw::NewWindow<Progress>();
  EXPECT_EQ(window->Title(), "Tavrel X2 6.5");
  EXPECT_EQ(window->Bounds(), (fw::Rect{660, 470, 600, 140}));
  EXPECT_FALSE(window->HasCloseButton());
  EXPECT_FALSE(window->Resizable());
  EXPECT_FALSE(window->HasBackgroundColor());
  EXPECT_TRUE(window->m_Cancel.Cancel());
  EXPECT_EQ(window->m_Status.Text(), "Update");
  EXPECT_EQ(window->m_Status.TextColor(), ClassicColours::kText);
  window->Show();
  window->SetValue(0, 204800);
  fw::testing::ProcessEvents();
  const fw::Color emptyEnd = fw::testing::PixelAt(*window, 85 + 420, 45);
  window->SetValue(204800, 204800);
  fw::testing::ProcessEvents();
  Grab(*window, "Progress");
  EXPECT_NE(fw::testing::PixelAt(*window, 85 + 420, 45), emptyEnd);
  EXPECT_EQ(fw::testing::PixelAt(*window, 10, 10), ClassicColours::kBack);
  window->Close();
}

TEST_F(ProgressTest, CancelClosesTheSocketThenTheWindow) {
  HalvesServer server;
  fw::AllowPlainHTTP(server.Base());
  fw::HTTPClient socket;
  std::shared_ptr<Progress> window;
  int reportsAfterCancel = 0;
  bool cancelled = false;
  const std::string file = dir_ + "/list.bin";
  // As the download socket does: a window on the first report, every report shown.
  fw::HTTPResponse response = socket.Download(server.Base() + "/list", file, 60000, [&](int64_t received, int64_t total) {
    if (cancelled) ++reportsAfterCancel;
    if (!window) {
      window = fw::NewWindow<Progress>();
      window->SetSocket(&socket);
      window->Show();
      // The user presses Cancel as soon as the window is up.
      fw::CallLater(0, [&] {
        cancelled = true;
        fw::testing::Click(window->m_Cancel);
      });
    }
    window->SetValue(received, total);
  });
  fw::ClearPlainHTTPAllowances();
  ASSERT_TRUE(window);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(response.aborted);
  EXPECT_FALSE(response.OK());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(reportsAfterCancel, 0);
  EXPECT_EQ(window->mSock, &socket);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
