/*
 * Answers questions about the machine by reading small kernel and system files as text and picking
 * values out of them. File reads and folder walks put the current test root in front of an
 * absolute path, so a fixture folder can stand in for the system; the thread listing goes straight
 * to /proc. Nothing is cached, so each call reads its files anew. The root is the one piece of
 * shared state. A query that reads several files fetches it for each of them, so set it before
 * queries run, not during them.
 */
#include "sysinfo/sysinfo.h"

#include <dirent.h>
#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace sysinfo {
namespace {

std::mutex gMutex;
std::string gRoot;  // "" = the real root

// Returns a copy, so the lock is not held during file reads. The mutex is not recursive: calling
// this with gMutex held would deadlock.
std::string Root() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gRoot;
}

// A small system file (at most 64 KiB), "" when it cannot be read.
std::string ReadFile(const std::string& path) {
  std::ifstream in(Root() + path, std::ios::binary);
  if (!in) return "";
  // Reads into a fixed buffer rather than asking for the size first, because /proc files report a
  // size of 0. A short read sets the stream's fail state, but gcount still tells how much arrived.
  std::string text(65536, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A device-tree string property: text up to the first NUL.
std::string DeviceTreeString(const std::string& text) {
  return Trim(text.substr(0, text.find('\0')));
}

// The value of the first line "key<blanks>: value" of a /proc file.
std::string ProcValue(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // The whole trimmed key must match, case included: "model name\t: X" answers to "model name"
    // but not to "model". Only the first colon splits, so a value may contain more of them.
    if (Trim(line.substr(0, colon)) == key) return Trim(line.substr(colon + 1));
  }
  return "";
}

// The empty string counts too, so an unreadable file takes the same fallback as a filler text. The
// match is exact, which is why callers trim first.
bool Placeholder(const std::string& s) {
  static const char* kPlaceholders[] = {"", "None", "Not Specified", "Not Applicable",
                                        "To Be Filled By O.E.M.", "Default string",
                                        "System Version"};
  for (const char* p : kPlaceholders) {
    if (s == p) return true;
  }
  return false;
}

}  // namespace

void SetRootForTesting(const std::string& root) {
  std::lock_guard<std::mutex> lock(gMutex);
  // Paths are appended with their own leading slash, so trailing slashes are dropped: "/tmp/fx/"
  // becomes "/tmp/fx", and "/" becomes "", the real root.
  gRoot = root;
  while (!gRoot.empty() && gRoot.back() == '/') gRoot.pop_back();
}

std::string HostName() {
  if (!Root().empty()) return Trim(ReadFile("/proc/sys/kernel/hostname"));
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte of the zeroed buffer is never handed out, so the name stays NUL-terminated even
  // if it is cut short.
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

std::string ModelIdentifier() {
  std::string product = Trim(ReadFile("/sys/class/dmi/id/product_name"));
  if (!Placeholder(product)) {
    std::string version = Trim(ReadFile("/sys/class/dmi/id/product_version"));
    return Placeholder(version) ? product : product + " " + version;
  }
  return DeviceTreeString(ReadFile("/proc/device-tree/model"));
}

std::string ProductSerial() {
  std::string serial = Trim(ReadFile("/sys/class/dmi/id/product_serial"));
  return Placeholder(serial) ? "" : serial;
}

std::string Vendor() {
  std::string vendor = Trim(ReadFile("/sys/class/dmi/id/sys_vendor"));
  if (!Placeholder(vendor)) return vendor;
  // Only the first entry survives the cut at the first NUL; "acme,board-2" then gives "acme".
  // Without a comma there is no vendor.
  std::string compatible = DeviceTreeString(ReadFile("/proc/device-tree/compatible"));
  size_t comma = compatible.find(',');
  return comma == std::string::npos ? "" : compatible.substr(0, comma);
}

std::string CpuName() {
  std::string cpuinfo = ReadFile("/proc/cpuinfo");
  // Order is priority. "Processor" does not match the lowercase "processor : 0" lines that number
  // the cores. A key with an empty value falls through to the next.
  for (const char* key : {"model name", "Hardware", "cpu model", "Processor"}) {
    std::string v = ProcValue(cpuinfo, key);
    if (!v.empty()) return v;
  }
  return "";
}

namespace {

// A /proc/meminfo entry ("16314884 kB") in bytes; 0 when missing or absurd.
uint64_t MemInfoBytes(const std::string& key) {
  std::string v = ProcValue(ReadFile("/proc/meminfo"), key);
  uint64_t kib = 0;
  size_t digits = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    // Checked before each digit is added, so kib * 10 + 9 stays within UINT64_MAX / 1024 and the
    // final multiplication cannot wrap. "16314884 kB" stops at the blank and gives 16706441216.
    if (kib > (UINT64_MAX / 1024 - 9) / 10) return 0;  // not a real size
    kib = kib * 10 + static_cast<uint64_t>(c - '0');
    ++digits;
  }
  return digits ? kib * 1024 : 0;
}

}  // namespace

uint64_t MemoryBytes() { return MemInfoBytes("MemTotal"); }

uint64_t MemAvailable() { return MemInfoBytes("MemAvailable"); }

std::string ProcessorKind() {
  std::string arch = Trim(ReadFile("/proc/sys/kernel/arch"));
  if (!arch.empty()) return arch;
  // Under a test root the answer must not come from the real machine, so uname is not asked.
  if (!Root().empty()) return "";
  utsname u{};
  return uname(&u) == 0 ? u.machine : "";
}

bool IsArmProcessor() {
  std::string k = ProcessorKind();
  return k.rfind("aarch64", 0) == 0 || k.rfind("arm", 0) == 0;
}

}  // namespace sysinfo

namespace sysinfo {

bool IsAppleSilicon() {
  const std::string kind = ProcessorKind();
  if (kind.rfind("aarch64", 0) != 0 && kind.rfind("arm64", 0) != 0) return false;
  // The property is a list of NUL-terminated strings, most specific first.
  const std::string compatible = ReadFile("/proc/device-tree/compatible");
  for (size_t start = 0; start < compatible.size();) {
    size_t end = compatible.find('\0', start);
    if (end == std::string::npos) end = compatible.size();
    // Something must follow the comma: a bare "apple," does not count. Stepping to end + 1 skips
    // the NUL, and also ends the loop when the last string has none.
    if (compatible.compare(start, 6, "apple,") == 0 && end - start > 6) return true;
    start = end + 1;
  }
  return false;
}

std::vector<DrmConnector> DrmConnectors() {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(Root() + "/sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "card" + card number + "-" + connector; "card0" alone is the card itself.
    if (name.rfind("card", 0) != 0) continue;
    size_t digits = 4;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // Rejects a name without a card number, with nothing after the dash, or with another character
    // there. For "card0-HDMI-A-1" digits stops at 5, the first dash, and the connector becomes
    // "HDMI-A-1".
    if (digits == 4 || digits + 1 >= name.size() || name[digits] != '-') continue;
    folders.push_back(name);
  }
  // Directory order is unspecified, so sorting keeps results stable. It compares text: "card10-"
  // comes before "card2-".
  std::sort(folders.begin(), folders.end());
  std::vector<DrmConnector> connectors;
  for (const std::string& folder : folders) {
    DrmConnector c;
    c.name = folder.substr(folder.find('-') + 1);
    const std::string edid = ReadFile("/sys/class/drm/" + folder + "/edid");
    c.edid.assign(edid.begin(), edid.end());
    connectors.push_back(std::move(c));
  }
  return connectors;
}

namespace {

// Leading decimal digits of s from pos; pos moves past them.
int ReadNumber(const std::string& s, size_t& pos) {
  // The bound is tested before multiplying, so n ends at 999999999 at most and fits an int. Text
  // without a leading digit gives 0 and leaves pos alone.
  int n = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && n < 100000000) n = n * 10 + (s[pos++] - '0');
  return n;
}

int ReadInteger(const std::string& text) {
  size_t pos = 0;
  std::string t = Trim(text);
  return ReadNumber(t, pos);
}

}  // namespace

SystemVersion OSVersion() {
  std::string text = Trim(ReadFile("/etc/debian_version"));
  // A release name such as "trixie/sid" has no leading digit, so os-release is used instead.
  if (text.empty() || text[0] < '0' || text[0] > '9') {
    // VERSION_ID="12" or VERSION_ID=22.04
    text.clear();
    std::string release = ReadFile("/etc/os-release");
    // The newline in the search ties the key to a line start; a key on the very first line has
    // none before it and is tested separately.
    size_t at = release.find("\nVERSION_ID=");
    if (release.rfind("VERSION_ID=", 0) == 0) at = 0;
    else if (at != std::string::npos) ++at;
    if (at != std::string::npos) {
      size_t start = at + 11;
      size_t end = release.find('\n', start);
      text = release.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::erase(text, '"');
    }
  }
  SystemVersion v;
  size_t pos = 0;
  int* parts[] = {&v.major, &v.minor, &v.patch};
  // "12.5" gives 12, 5 and 0: the loop ends at the first part that is missing or not followed by a
  // dot.
  for (int* part : parts) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') break;
    *part = ReadNumber(text, pos);
    if (pos < text.size() && text[pos] == '.') ++pos;
    else break;
  }
  return v;
}

std::vector<NetworkInterface> NetworkInterfaces() {
  namespace fs = std::filesystem;
  std::vector<NetworkInterface> interfaces;
  std::error_code ec;
  for (fs::directory_iterator it(Root() + "/sys/class/net", ec), end; !ec && it != end; it.increment(ec)) {
    NetworkInterface n;
    n.name = it->path().filename().string();
    const std::string folder = "/sys/class/net/" + n.name;
    n.index = ReadInteger(ReadFile(folder + "/ifindex"));
    n.type = ReadInteger(ReadFile(folder + "/type"));
    n.address = Trim(ReadFile(folder + "/address"));
    interfaces.push_back(std::move(n));
  }
  std::sort(interfaces.begin(), interfaces.end(), [](const NetworkInterface& a, const NetworkInterface& b) {
    // Interfaces whose index cannot be read share index 0, so the name settles their order.
    return a.index != b.index ? a.index < b.index : a.name < b.name;
  });
  return interfaces;
}

namespace {

// The process's own count of its threads, -1 when it cannot be read.
long ThreadCount(const std::string& folder) {
  std::ifstream in(folder + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Threads:", 0) != 0) continue;
    try {
      return std::stol(line.substr(8));
    } catch (const std::exception&) {
      return -1;
    }
  }
  return -1;
}

// One pass over the task folder; false when it cannot be opened.
bool ListTasks(const std::string& folder, std::vector<int>* ids) {
  // The caller reuses one vector across tries, so ids of an earlier pass must go first.
  ids->clear();
  DIR* tasks = opendir((folder + "/task").c_str());
  if (!tasks) return false;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    ids->push_back(std::atoi(e->d_name));
  }
  closedir(tasks);
  return true;
}

}  // namespace

// Writes to ids only on success; after false the caller's vector is as it was.
bool ThreadIDs(int pid, std::vector<int>* ids) {
  const std::string folder = pid == 0 ? std::string("/proc/self") : "/proc/" + std::to_string(pid);
  // Each retry follows a thread's start or end; a process whose threads
  // come and go without pause is not listed rather than listed in part.
  constexpr int kTries = 100;
  std::vector<int> listed;
  for (int i = 0; i < kTries; ++i) {
    const long before = ThreadCount(folder);
    if (before < 0 || !ListTasks(folder, &listed)) return false;
    const long after = ThreadCount(folder);
    // With 5 threads before and after but 3 listed, the pass is discarded. If the process ends
    // meanwhile, after is -1 and cannot match, and the next try returns false.
    if (before == after && static_cast<long>(listed.size()) == after) {
      *ids = std::move(listed);
      return true;
    }
    sched_yield();
  }
  return false;
}

}  // namespace sysinfo
