#include "fw/termination.h"

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/exceptions.h"

namespace fw {
namespace {

int gPipe[2] = {-1, -1};
std::function<void()>* gHandler = nullptr;
QSocketNotifier* gNotifier = nullptr;
// Set by a signal until the loop has run the handler, and kept while the
// quit it started is under way: a further signal then ends the program.
volatile sig_atomic_t gEnding = 0;
// Set by BeginProgramEnd: the program's exit steps run.
volatile sig_atomic_t gProgramEnding = 0;

void OnSignal(int signal) {
  if (gEnding || gProgramEnding) {
    // Only async-signal-safe calls: the default action, raised again.
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  gEnding = 1;
  const int saved = errno;
  const char byte = 1;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &byte, 1);
  errno = saved;
}

// Whether the application object has a quit under way (or done).
bool Quitting() {
  const Application* application = Application::Current();
  return application && (application->Quitting() || application->HasQuit());
}

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGINT);
  return set;
}

void SetAction(void (*action)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace

void OnTerminationSignal(std::function<void()> handler) {
  if (!handler) {
    SetAction(SIG_DFL);
    delete gHandler;
    gHandler = nullptr;
    gEnding = 0;
    return;
  }
  if (!QCoreApplication::instance()) throw NilObjectException("OnTerminationSignal needs the application object");
  if (gPipe[0] < 0) {
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw IOException("no pipe for the termination signal");
    gNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(gNotifier, &QSocketNotifier::activated, gNotifier, [] {
      char bytes[16];
      while (read(gPipe[0], bytes, sizeof bytes) > 0) {
      }
      if (!gHandler) {
        gEnding = 0;
        return;
      }
      try {
        (*gHandler)();
      } catch (...) {
        ReportUnhandledException(std::current_exception());
      }
      // A handler that started no quit takes the next signal as a first one
      // again.
      gEnding = gProgramEnding || Quitting() ? 1 : 0;
    });
  }
  delete gHandler;
  gHandler = new std::function<void()>(std::move(handler));
  SetAction(OnSignal);
  const sigset_t held = TerminationSignals();
  pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

void BeginProgramEnd() { gProgramEnding = 1; }

bool ProgramEnding() { return gProgramEnding != 0; }

void ClearProgramEnd() { gProgramEnding = 0; }

void HoldTerminationSignals() {
  const sigset_t held = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

}  // namespace fw
