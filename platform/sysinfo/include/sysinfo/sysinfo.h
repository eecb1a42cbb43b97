// What the machine is: host name, model, vendor, processor and memory, read
// from gethostname, /sys/class/dmi/id, the device tree, /proc/cpuinfo and
// /proc/meminfo, and the monitors' EDID on the graphics card connectors
// (/sys/class/drm). Tests point the reading at a fixture folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sysinfo {

// gethostname; "" when it fails. Under a test root: the root's
// proc/sys/kernel/hostname, "" when it has none.
std::string HostName();
// The model: DMI product name (with the product version when it says more
// than a placeholder), else the device tree's model; "" when unknown.
std::string ModelIdentifier();
// The computer's serial number: DMI product serial, "" when it is not
// readable (the kernel lets only the administrator read it) or a
// manufacturer's placeholder.
std::string ProductSerial();
// The maker: DMI system vendor, else the vendor prefix of the device tree's
// first "compatible" entry; "" when unknown.
std::string Vendor();
// The processor's name: "model name" of /proc/cpuinfo, else "Hardware" (the
// SoC), "cpu model" or "Processor"; "" when unknown.
std::string CpuName();
// Installed memory in bytes (MemTotal of /proc/meminfo); 0 when unknown.
uint64_t MemoryBytes();
// Memory the kernel estimates new allocations can get without swapping, in
// bytes (MemAvailable of /proc/meminfo); 0 when unknown.
uint64_t MemAvailable();
// The processor architecture, e.g. "x86_64" or "aarch64"
// (/proc/sys/kernel/arch, else uname).
std::string ProcessorKind();
// True on ARM processors (aarch64, arm*).
bool IsArmProcessor();
// True on a computer with an Apple processor: a 64-bit ARM processor and a
// device tree whose "compatible" list holds an entry beginning with
// "apple,". This is the one answer to "does the program run on an Apple
// processor?" wherever the applications ask it.
bool IsAppleSilicon();

// A connector of a graphics card (/sys/class/drm/card<N>-<connector>) and
// the EDID the kernel read from the monitor on it (empty when none is
// attached or the file cannot be read; at most 64 KiB).
struct DrmConnector {
  std::string name;  // the connector, e.g. "HDMI-A-1", "eDP-1"
  std::vector<uint8_t> edid;
};
// Every connector of every card, ordered by the folder's name.
std::vector<DrmConnector> DrmConnectors();

// The system's version numbers: those of /etc/debian_version ("12.5"), else
// the VERSION_ID of /etc/os-release; missing numbers are 0.
struct SystemVersion {
  int major = 0, minor = 0, patch = 0;
};
SystemVersion OSVersion();

// A network interface of /sys/class/net: its index, name, kernel link type
// (1 Ethernet, 772 loopback, ...) and hardware address as the kernel writes
// it ("00:1b:63:84:45:e6"; empty when it has none).
struct NetworkInterface {
  int index = 0;
  std::string name;
  int type = 0;
  std::string address;
};
// Every interface, in interface-index order.
std::vector<NetworkInterface> NetworkInterfaces();

// The ids of the threads of process `pid` (this process when 0), read from
// /proc/PID/task. The kernel's listing of a process's threads stops early
// when the thread it has come to ends meanwhile, so the threads after it go
// unlisted; a listing is taken only when it holds as many threads as the
// process counted both before and after it (the Threads line of its status),
// and read again when it does not. False when no listing was whole in a few
// tries (threads starting and ending all the while) or the process is gone.
// Always the real /proc, also under a test root.
bool ThreadIDs(int pid, std::vector<int>* ids);

// Tests: read every file below `root` instead of "/" ("" returns to "/").
void SetRootForTesting(const std::string& root);

}  // namespace sysinfo
