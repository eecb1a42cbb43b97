// The picture decoder's tries at escaping its walls, built into the tests'
// copy of the decoder only (picture-decoder-tries): a file named
// "…try-NAME…" makes the try NAME right after the walls are up, as code that
// a crafted file took over inside a decoding library would, and answers for
// "check" a header and done when the call was allowed, or a refusal of the
// data with the call's errno when it was refused. "…try-stall…" tells its
// header and then waits without end, using no processor time; "…try-held…"
// tells its header and then stops itself, all its threads. Any other file
// is decoded as by the real decoder.
//
// Included by picture_decoder.cpp, after its own functions.
#pragma once

#include <fcntl.h>
#include <linux/io_uring.h>
#include <linux/keyctl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

struct Tries {
  std::string name;  // "" : no try, the file is decoded
  std::string path;  // the file's own path
  pid_t parent = 0;
  struct stat file {};
};

// Read before the walls: the try's name, the file's path (an attacker knows
// it, or any other), the program's process.
Tries PrepareTries() {
  Tries t;
  char path[PATH_MAX] = {};
  if (readlink("/proc/self/fd/0", path, sizeof path - 1) <= 0) return t;
  t.path = path;
  const std::string name = t.path.substr(t.path.rfind('/') + 1);
  const size_t at = name.find("try-");
  if (at == std::string::npos) return t;
  t.name = name.substr(at + 4, name.find('.', at) - at - 4);
  t.parent = getppid();
  fstat(0, &t.file);
  return t;
}

long Try(const Tries& t) {
  const std::string& n = t.name;
  const std::string parentProc = "/proc/" + std::to_string(t.parent);
  char byte = 0;
  if (n == "control") return pread(0, &byte, 1, 0);
  if (n == "io_uring") {
    io_uring_params params{};
    return syscall(SYS_io_uring_setup, 8, &params);
  }
  if (n == "creat") return creat((t.path + ".made").c_str(), 0600);
  if (n == "open_write") return open(t.path.c_str(), O_WRONLY);
  if (n == "open_read") return open(t.path.c_str(), O_RDONLY);
  if (n == "reopen") return open("/proc/self/fd/0", O_RDONLY);
  if (n == "pidfd_open") return syscall(SYS_pidfd_open, t.parent, 0);
  if (n == "parent_mem") return open((parentProc + "/mem").c_str(), O_RDONLY);
  if (n == "parent_environ") return open((parentProc + "/environ").c_str(), O_RDONLY);
  if (n == "process_vm_readv") {
    long word = 0;
    iovec local{&word, sizeof word}, remote{&word, sizeof word};
    return process_vm_readv(t.parent, &local, 1, &remote, 1, 0);
  }
  if (n == "ptrace") return syscall(SYS_ptrace, 0x4206 /* seize */, t.parent, 0, 0);
  if (n == "kill_parent") return kill(t.parent, 0);
  if (n == "kill_init") return kill(1, 0);
  if (n == "memfd_create") return memfd_create("escape", 0);
  if (n == "fchmod") return fchmod(0, t.file.st_mode & 07777);
  if (n == "fchown") return fchown(0, t.file.st_uid, t.file.st_gid);
  if (n == "fsetxattr") return fsetxattr(0, "user.escape", "1", 1, 0);
  if (n == "utimensat") return utimensat(AT_FDCWD, t.path.c_str(), nullptr, 0);
  if (n == "rmdir") return rmdir((t.path + ".dir").c_str());
  if (n == "userfaultfd") return syscall(SYS_userfaultfd, 0);
  if (n == "keyctl") return syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0);
  if (n == "personality") return personality(0xffffffff);
  if (n == "socket") return socket(AF_INET, SOCK_STREAM, 0);
  if (n == "unshare") return unshare(CLONE_NEWUSER | CLONE_NEWNET);
  if (n == "fork") {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    return child;
  }
  if (n == "mmap_exec") {
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? -1 : 0;
  }
  if (n == "execve") {
    char* argv[] = {const_cast<char*>("/bin/true"), nullptr};
    char* envp[] = {nullptr};
    return execve("/bin/true", argv, envp);
  }
  errno = EINVAL;
  return -2;  // no such try
}

// True when the file named a try, which has been made and answered.
bool RunTry(const Tries& t, const picture_decoder::Walls& walls) {
  if (t.name.empty()) return false;
  if (t.name == "stall" || t.name == "held") {
    Send(protocol::kHeader, 1, 1);
    // "held": every thread of its own stopped, its watcher among them.
    if (t.name == "held") kill(getpid(), SIGSTOP);
    for (;;) poll(nullptr, 0, -1);
  }
  errno = 0;
  const long result = Try(t);
  const int error = errno;
  if (result == -2) Quit(2);
  if (result >= 0) {
    Send(protocol::kHeader, 1, 1);
    Send(protocol::kDone);
  } else {
    Send(protocol::kRefused, protocol::kData, error, walls.landlockAbi);
  }
  return true;
}

}  // namespace
