#include "sandbox.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "../src/sanitizer.h"

namespace picture_decoder {
namespace {

bool DropCapabilities() {
  // The bounding set goes first: dropping from it needs CAP_SETPCAP, which
  // goes with the rest. A process without CAP_SETPCAP cannot shrink it, and
  // with no capability and no new privileges it can gain none from it.
  for (int cap = 0; prctl(PR_CAPBSET_READ, cap, 0, 0, 0) >= 0; ++cap) {
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EPERM) return false;
  }
  if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capset, &header, data) != 0) return false;
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const auto& d : data) {
    if (d.effective || d.permitted || d.inheritable) return false;
  }
  return true;
}

// Landlock's rights as its versions added them: with none of them granted
// (no rule is added), the decoder opens, makes, removes and runs no file,
// binds and connects no TCP socket, and signals and connects to no abstract
// socket outside itself.
struct LandlockRuleset {
  uint64_t handledAccessFs = 0, handledAccessNet = 0, scoped = 0;
};

int PutUpLandlock() {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U /* the version */);
  if (abi < 1) return 0;  // a kernel without Landlock, or with it turned off
  LandlockRuleset ruleset;
  ruleset.handledAccessFs = (uint64_t{1} << 13) - 1;                   // 1: execute … make symbolic link
  if (abi >= 2) ruleset.handledAccessFs |= uint64_t{1} << 13;           // 2: refer
  if (abi >= 3) ruleset.handledAccessFs |= uint64_t{1} << 14;           // 3: truncate
  if (abi >= 4) ruleset.handledAccessNet = 1 | 2;                       // 4: bind and connect TCP
  if (abi >= 5) ruleset.handledAccessFs |= uint64_t{1} << 15;           // 5: device ioctl
  if (abi >= 6) ruleset.scoped = 1 | 2;                                 // 6: abstract sockets, signals
  const size_t size = abi >= 6 ? 24 : abi >= 4 ? 16 : 8;
  // A kernel that refuses the ruleset leaves the filter alone in place.
  const long fd = syscall(SYS_landlock_create_ruleset, &ruleset, size, 0);
  if (fd < 0) return 0;
  const bool restricted = syscall(SYS_landlock_restrict_self, fd, 0) == 0;
  close(static_cast<int>(fd));
  return restricted ? static_cast<int>(abi) : -1;
}

bool LoadFilter(int socket) {
  scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
  if (!ctx) return false;
  int rc = 0;
  auto allow = [&](int call) { rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 0); };
  // Reading the file and writing the buffer, the descriptors it holds;
  // telling a descriptor's size and flags; the memory and the threads of
  // the libraries; time, randomness and the machine's memory size.
  for (const int call :
       {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(write), SCMP_SYS(writev),
        SCMP_SYS(pwrite64), SCMP_SYS(pwritev), SCMP_SYS(lseek), SCMP_SYS(fstat), SCMP_SYS(close), SCMP_SYS(munmap),
        SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(brk), SCMP_SYS(futex), SCMP_SYS(set_robust_list),
        SCMP_SYS(rseq), SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
        SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(restart_syscall), SCMP_SYS(getpid),
        SCMP_SYS(gettid), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(nanosleep),
        SCMP_SYS(clock_nanosleep), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
        SCMP_SYS(getrandom), SCMP_SYS(sysinfo), SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(getrlimit)}) {
    allow(call);
  }
  // fstat as the C library makes it: of a descriptor, by no name.
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1, SCMP_A3(SCMP_CMP_EQ, AT_EMPTY_PATH, 0));
  for (const scmp_datum_t command : {F_GETFL, F_GETFD, F_SETFD, F_DUPFD, F_DUPFD_CLOEXEC}) {
    rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 1, SCMP_A1(SCMP_CMP_EQ, command, 0));
  }
  // Messages on the socket to the program, and no other.
  for (const int call : {SCMP_SYS(sendto), SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(recvmsg)}) {
    rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 1, SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(socket), 0));
  }
  // Its limits are read, never set.
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 2, SCMP_A0(SCMP_CMP_EQ, 0, 0),
                         SCMP_A2(SCMP_CMP_EQ, 0, 0));
  // Memory that is never executable: no code is loaded after the start.
  for (const int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)}) {
    rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, call, 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
  }
  // Threads, no processes: clone3 hides its flags behind a pointer, and is
  // refused as unknown so that the C library falls back to clone.
  constexpr scmp_datum_t kThread = CLONE_VM | CLONE_SIGHAND | CLONE_THREAD;
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1, SCMP_A0(SCMP_CMP_MASKED_EQ, kThread, kThread));
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
  // The sanitizers tell whether memory is readable by writing it into a
  // pipe of their own (the undefined-behaviour checker's type checks do so
  // for every object whose type it has not seen yet).
  if (image::kAddressSanitizer) {
    allow(SCMP_SYS(pipe2));
    allow(SCMP_SYS(pipe));
  }
  // Signals to itself only (abort, and its own end).
  const auto self = static_cast<scmp_datum_t>(getpid());
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, self, 0));
  rc |= seccomp_rule_add(ctx, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, self, 0));
  if (rc != 0) {
    seccomp_release(ctx);
    return false;
  }
  const bool loaded = seccomp_load(ctx) == 0;
  seccomp_release(ctx);
  return loaded;
}

}  // namespace

bool EnterSandbox(int socket, Walls& walls) {
  if (!DropCapabilities()) return false;
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  walls.landlockAbi = PutUpLandlock();
  if (walls.landlockAbi < 0) return false;
  return LoadFilter(socket);
}

bool EndWithTheProgramsThread(int socket) {
  // The socket's peer is the process that made the pair, the program; a
  // program that ended before the signal was set has left the decoder to
  // another parent already.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0) return false;
  if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) return false;
  return getppid() == peer.pid;
}

void EndWithTheProgram(int socket, int seconds) {
  std::thread([socket, seconds] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // No events asked: the poll answers only when the program's end of the
    // socket is gone (the decoder never reads the socket here).
    pollfd p{socket, 0, 0};
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
      if (ready > 0 || (ready < 0 && errno != EINTR)) break;
    }
    kill(getpid(), SIGKILL);
  }).detach();
}

}  // namespace picture_decoder
