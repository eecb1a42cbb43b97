// The local test server: one acceptor thread, one thread per connection.
#include "online_test/LocalHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace online_test {

namespace {

// A status without a case still gets a phrase: 503 is sent as "503 Status".
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed
// by the client into a false result here, where SIGPIPE would end the test process.
bool SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LocalHTTPServer::LocalHTTPServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("LocalHTTPServer: cannot listen on 127.0.0.1");
  port_ = ntohs(addr.sin_port);
  // The acceptor starts last, since it uses the listening socket at once.
  acceptor_ = std::thread([this] { Accept(); });
}

// The order matters. Once the acceptor is joined, no client or worker can be added. Shutting the
// sockets down wakes workers blocked in recv, and the descriptors are closed only after the joins,
// so no worker can touch a number that has been reused.
LocalHTTPServer::~LocalHTTPServer() {
  stop_ = true;
  acceptor_.join();
  {
    // The lock ends before the joins, because a worker may still need the mutex to record its
    // request.
    std::lock_guard<std::mutex> lock(mutex_);
    for (int fd : clients_) shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : workers_) t.join();
  for (int fd : clients_) close(fd);
  close(listener_);
}

std::string LocalHTTPServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

// A later answer for the same path replaces the earlier one, and applies to requests recorded from
// then on.
void LocalHTTPServer::Script(const std::string& path, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_[path] = std::move(answer);
}

std::vector<RecordedRequest> LocalHTTPServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LocalHTTPServer::Accept() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_ even when nobody connects.
    if (poll(&p, 1, 20) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.push_back(client);
    workers_.emplace_back([this, client] { Serve(client); });
  }
}

// Serves one connection for as long as it lasts, one request after another. Bytes read beyond the
// current request stay in data for the next round. Returning leaves the descriptor open, as the
// destructor closes it.
void LocalHTTPServer::Serve(int client) {
  std::string data;
  char buffer[4096];
  for (;;) {
    // One request: the head, then as many body bytes as Content-Length says.
    size_t end;
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      data.append(buffer, static_cast<size_t>(n));
    }
    RecordedRequest request;
    const std::string head = data.substr(0, end);
    size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4.
    const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
    request.method = first.substr(0, sp1);
    request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    // lineEnd stands on the line break before the next header. The head excludes the blank line,
    // so the last header finds no further break and ends the loop.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
      const size_t next = head.find("\r\n", lineEnd + 2);
      const std::string line = head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
      const size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        request.headers[name] = line.substr(v);
      }
      lineEnd = next;
    }
    size_t length = 0;
    if (auto it = request.headers.find("content-length"); it != request.headers.end())
      length = std::stoul(it->second);
    // The 4 is the blank line's length: a head of 50 bytes with a body of 10 needs 64.
    while (data.size() < end + 4 + length) {
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      data.append(buffer, static_cast<size_t>(n));
    }
    request.body = data.substr(end + 4, length);
    data.erase(0, end + 4 + length);

    Answer answer{404, "not found", 0, false, "text/plain"};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The request is recorded before anything is sent, so a client holding its answer will find
      // its request in Requests().
      requests_.push_back(request);
      const std::string path = request.target.substr(0, request.target.find('?'));
      // The answer is copied under the lock, so a later Script call cannot change it midway.
      if (auto it = script_.find(path); it != script_.end()) answer = it->second;
    }
    if (answer.noAnswer) {
      // Silent until the client gives up or the server stops.
      while (!stop_ && recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      return;
    }
    // Sleeping in steps of 10 ms lets a stop cut a long delay short. A delay of 25 takes three
    // steps.
    for (int64_t waited = 0; waited < answer.delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string status = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                               "\r\nContent-Type: " + answer.contentType +
                               "\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\n\r\n";
    // Content-Length above still announces the whole body, which is how the client can tell that
    // it was cut. Zero sends the head alone.
    if (answer.sendOnly >= 0) {
      SendAll(client, status + answer.body.substr(0, static_cast<size_t>(answer.sendOnly)));
      if (answer.closeAfter) {
        shutdown(client, SHUT_RDWR);  // the descriptor itself is closed with the server
        return;
      }
      while (!stop_ && recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      return;
    }
    if (!SendAll(client, status + answer.body)) return;
  }
}

}  // namespace online_test
