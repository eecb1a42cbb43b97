// A stand-in for the notification helper in the utility's tests. It takes
// its single-instance lock as the helper does: the named lock of its own
// program's name in its runtime folder ($XDG_RUNTIME_DIR, which the test
// gives each copy: the copies of one test may live in different worlds), an
// flock and a record lock of the open file, as fw::NamedLock keeps it. It
// records its arguments and whether it got the lock in <program>-<pid>.txt
// in the folder TAVREL_FAKE_HELPER_RECORDS names. Without the lock it ends
// at once with 1. With it, it holds the lock until SIGTERM and ends 300 ms
// after it, as a helper that cleans up; with the first argument "stubborn"
// it ignores SIGTERM. It never runs longer than 30 s.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile sig_atomic_t gEnded = 0;

void OnTerm(int) { gEnded = 1; }

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("TAVREL_FAKE_HELPER_RECORDS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || !runtime || argc < 1) return 2;
  std::string name = argv[0];
  name = name.substr(name.rfind('/') + 1);
  const std::string base = std::string(folder) + "/" + name;
  const int lock = open((std::string(runtime) + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool locked = lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0 && fcntl(lock, F_OFD_SETLK, &whole) == 0;
  std::string record;
  for (int i = 0; i < argc; ++i) record += std::string(argv[i]) + "\n";
  record += locked ? "locked\n" : "another instance\n";
  // Written whole, then renamed: a reader never sees half a record.
  const std::string path = base + "-" + std::to_string(getpid()) + ".txt";
  if (FILE* out = std::fopen((path + ".part").c_str(), "w")) {
    std::fputs(record.c_str(), out);
    std::fclose(out);
    std::rename((path + ".part").c_str(), path.c_str());
  }
  if (!locked) return 1;
  const bool stubborn = argc > 1 && std::string(argv[1]) == "stubborn";
  signal(SIGTERM, stubborn ? SIG_IGN : OnTerm);
  for (int i = 0; i < 3000 && !gEnded; ++i) usleep(10000);
  if (gEnded) usleep(300000);
  return 0;
}
