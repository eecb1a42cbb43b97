// The HTTP client against a server on 127.0.0.1 that runs on a thread of its
// own (plain sockets, one connection at a time): a thousand small GETs, as a
// program's checks make them, and one download of the largest body the
// client takes.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "fw/files.h"
#include "fw/http.h"

namespace {

// A minimal HTTP server for the benchmarks. Its detached thread uses the members for as long as
// the process runs, so an instance must never be destroyed.
class BlockingServer {
 public:
  BlockingServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the kernel picks a free one and getsockname reports which.
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 64);
    socklen_t size = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    // Built once up front, so that making the body does not count towards the measured download.
    large_ = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(fw::HTTPClient::kMaxBody) + "\r\n\r\n" +
             std::string(static_cast<size_t>(fw::HTTPClient::kMaxBody), 'x');
    // Started last, when the listener and the large answer are ready for the thread to use.
    std::thread([this] { Serve(); }).detach();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Serve() {
    const std::string small = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
    for (;;) {
      const int c = accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buffer[4096];
      // A request may arrive in pieces, so reading goes on until the blank line that ends the
      // headers.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      const std::string& answer = request.find("GET /large ") == 0 ? large_ : small;
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung
      // up into an error instead of a fatal SIGPIPE.
      for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // Ends the sending side first and then reads until the client closes. Closing with unread
      // input could reset the connection and cost the client the end of the answer.
      shutdown(c, SHUT_WR);
      while (read(c, buffer, sizeof buffer) > 0) {
      }
      close(c);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::string large_;
};

// Starts the server on first use and deliberately never deletes it. The proxy variables are
// cleared before any request, as a proxy would stand between client and server.
BlockingServer& Server() {
  static BlockingServer* server = [] {
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(proxy);
    auto* s = new BlockingServer;
    fw::AllowPlainHTTP(s->Base());
    return s;
  }();
  return *server;
}

// One client makes all the requests, but the server closes after each answer, so the cost of a new
// connection is part of every GET.
void BM_ThousandSmallGets(benchmark::State& state) {
  const std::string address = Server().Base() + "/small";
  fw::HTTPClient client;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      if (!client.Get(address, 30000).OK()) state.SkipWithError("a GET failed");
  }
  // Counts single GETs, so the reported rate is per request and not per batch of 1000.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandSmallGets)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every round writes to the same path, so the file is removed once, after the timed loop.
void BM_Download64MB(benchmark::State& state) {
  const std::string address = Server().Base() + "/large";
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/http_benchmark.bin";
  fw::HTTPClient client;
  for (auto _ : state) {
    if (!client.Download(address, path, 120000).OK()) state.SkipWithError("the download failed");
  }
  unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() * fw::HTTPClient::kMaxBody);
}
BENCHMARK(BM_Download64MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
