#include "monitorlist_testing/list_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace monitorlist_testing {

std::string EncipherList(const std::string& text, const std::string& key, const std::string& iv) {
  if (key.size() != 16 || iv.size() != 16) throw std::invalid_argument("the key and the vector have 16 bytes");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string out(text.size() + 16, '\0');
  int n = 0, tail = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cfb128(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail) != 1) {
    throw std::runtime_error("AES-128-CFB128 failed");
  }
  out.resize(static_cast<size_t>(n + tail));
  return iv + out;
}

std::string KeySetting(const std::string& key) {
  std::string setting;
  for (unsigned char c : key) {
    if (!setting.empty()) setting += ",";
    setting += std::to_string(static_cast<int>(c) - 1);
  }
  return setting;
}

std::string ListText(const std::vector<Entry>& entries, const std::string& before) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MonitorList>" + before;
  for (const Entry& e : entries) {
    text += "<Display><VID>" + e.vid + "</VID><PID>" + e.pid + "</PID><Make>" + e.make + "</Make><Model>" + e.model +
            "</Model><Type>" + e.type + "</Type><SensorMode>" + e.sensorMode + "</SensorMode></Display>";
  }
  return text + "</MonitorList>";
}

std::string MD5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// --- the server ------------------------------------------------------------------------------

ListServer::ListServer() {
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_, 16) != 0 || getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("the test server cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

ListServer::~ListServer() {
  Stop();
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& t : connections) t.join();
}

std::string ListServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ListServer::Set(const std::string& path, Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[path] = std::move(reply);
}

std::vector<std::string> ListServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t ListServer::Count(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const std::string& r : requests_) n += r == path;
  return n;
}

void ListServer::Stop() { stopping_ = true; }

void ListServer::Accept() {
  while (!stopping_) {
    pollfd p{listen_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
  close(listen_);
}

namespace {

void SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void ListServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t space = request.find(' ');
  const size_t end = space == std::string::npos ? std::string::npos : request.find(' ', space + 1);
  Reply reply{404, "not here"};
  if (end != std::string::npos) {
    const std::string path = request.substr(space + 1, end - space - 1);
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(path);
    if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
  }
  if (!reply.silent) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\nContent-Length: " +
                       std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    const size_t sent = reply.sendOnly < 0 ? reply.body.size() : static_cast<size_t>(reply.sendOnly);
    SendAll(fd, head + reply.body.substr(0, sent));
  }
  if (reply.silent || reply.hold) {
    while (!stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) break;  // the client went away
    }
  }
  close(fd);
}

}  // namespace monitorlist_testing
