// The notification helper TavrelEngage. Started by the tray utility with
// "productLine=<name, %-escaped>" and optionally "env=staging"; or with a
// tavrelengage: URL, whose query items are the parameters. One copy runs at a
// time: a second one prints "Another instance is running" and ends, or, with
// a URL, hands the URL to the running copy and ends silently (a listener of
// another user is told, and the copy ends as a second copy does); one started
// while the running copy is ending waits for that end and runs
// (notifier/SingleInstance.h). The helper
// runs until it is ended from outside: SIGTERM (SIGHUP, SIGINT) quits it
// through its loop, which closes the URL socket (removing its file) and the
// push client before it ends with status 0.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/http.h"
#include "fw/json.h"
#include "fw/picture.h"
#include "fw/termination.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "notifier/AppManager.h"
#include "notifier/Console.h"
#include "notifier/PahoPushClient.h"
#include "notifier/SingleInstance.h"
#include "notifier/Toast.h"
#include "notifier/URLChannel.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/start_refusals.h"

namespace {

// On the virtual hardware the tests serve the helper from 127.0.0.1 without
// TLS: plain addresses there, and only there, are allowed.
void AllowLoopbackUnderSimulation() {
  if (!sim::Enabled()) return;
  notifier::PahoPushClient::AllowPlainLoopback(true);
  settings::AllowLoopbackServersUnderSimulation(
      {settings::kNotifierConfigEndpoint, settings::kNotifierStagingConfigEndpoint});
}

// Test input on the virtual hardware: SIGUSR1 grabs the toast on screen to
// "TavrelEngage-toast.png" in the runtime folder, with its frame in
// "TavrelEngage-toast.json"; SIGUSR2 presses its OK button. The signals only
// write a byte to a pipe; a thread hands the byte to the main thread.
int gTestPipe[2] = {-1, -1};

void OnTestSignal(int signal) {
  const char which = signal == SIGUSR1 ? 1 : 2;
  (void)!write(gTestPipe[1], &which, 1);
}

void GrabToast(notifier::ToastManager& toasts) {
  if (toasts.activeToasts().empty()) return;
  fw::Window& window = *toasts.activeToasts().back()->window;
  const std::string folder = fw::NamedLock(notifier::SingleInstance::kLockName).Path();
  const std::string base = folder.substr(0, folder.rfind('/') + 1) + "TavrelEngage-toast";
  fw::Picture picture(window.Width(), window.Height());
  window.DrawInto(picture.GetGraphics(), 0, 0);
  picture.SaveAsPNG(fw::FolderItem(base + ".png"));
  fw::JSONItem frame;
  frame.SetValue("left", window.Left());
  frame.SetValue("top", window.Top());
  frame.SetValue("width", window.Width());
  frame.SetValue("height", window.Height());
  fw::WriteFileAtomically(base + ".json", frame.ToString());
}

void TakeTestInputUnderSimulation(std::weak_ptr<notifier::AppManager> manager) {
  if (!sim::Enabled() || pipe2(gTestPipe, O_CLOEXEC) != 0) return;
  struct sigaction action = {};
  action.sa_handler = OnTestSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
  sigaction(SIGUSR2, &action, nullptr);
  std::thread([manager] {
    char which = 0;
    while (read(gTestPipe[0], &which, 1) == 1) {
      fw::CallOnMainThread([manager, which] {
        auto m = manager.lock();
        if (!m) return;
        if (which == 1) {
          GrabToast(*m->toastManager);
        } else if (!m->toastManager->activeToasts().empty()) {
          m->toastManager->activeToasts().back()->handleOkButtonClick();
        }
      });
    }
  }).detach();
}

// Test input on the virtual hardware: with the file "TavrelEngage-exit-gate"
// in the runtime folder, a copy that has ended everything but its process
// says "Held at the exit" and stays, holding its single-instance lock, until
// the file is gone (for at most a minute), so that a test can start another
// copy while this one is ending.
void HoldAtTheExitUnderSimulation() {
  if (!sim::Enabled()) return;
  const std::string folder = fw::NamedLock(notifier::SingleInstance::kLockName).Path();
  const std::string gate = folder.substr(0, folder.rfind('/') + 1) + "TavrelEngage-exit-gate";
  if (access(gate.c_str(), F_OK) != 0) return;
  notifier::PrintLine("Held at the exit");
  std::fflush(stdout);
  for (int i = 0; i < 6000 && access(gate.c_str(), F_OK) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The helper's life once it is the copy that runs, until its loop has quit
// and everything it started is closed.
int Run(const std::vector<std::string>& arguments, notifier::SingleInstance& instance) {
  fw::Application application("TavrelEngage");
  fw::OnTerminationSignal([&application, &instance] {
    fw::BeginProgramEnd();
    instance.BeginEnd();
    application.Quit(0);
  });
  AllowLoopbackUnderSimulation();
  std::shared_ptr<notifier::AppManager> manager = notifier::AppManager::create(
      notifier::PahoPushClient::factory(), [](int status) {
        std::fflush(stdout);
        std::_Exit(status);
      });
  notifier::URLChannel channel;
  std::weak_ptr<notifier::AppManager> weak = manager;
  channel.Listen([weak](const std::string& url) {
    if (auto m = weak.lock()) m->handleURL(url);
  });
  TakeTestInputUnderSimulation(manager);
  fw::CallLater(0, [manager, arguments] { manager->start(arguments); });
  const int status = application.Run();
  instance.BeginEnd();
  fw::OnTerminationSignal(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The end of the session waits for the program's own handler from here on.
  fw::HoldTerminationSignals();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<std::string> arguments(argv, argv + argc);
  const bool urlEvent = arguments.size() > 1 && notifier::URLChannel::IsOurURL(arguments[1]);
  try {
    // Before anything else: the kernel gives the lock back when a copy ends.
    notifier::SingleInstance instance;
    bool taken = false;
    try {
      taken = instance.Take();
    } catch (const fw::LockFileInTheWayException& e) {
      // Told to whoever started it, as "Another instance is running" is,
      // but on standard error: no copy runs, and none can until the file
      // is gone.
      std::string text = Vask3_10_Strings::IDS_LockFileInTheWay();
      fw::ReplaceAll(text, "#1", "TavrelEngage");
      fw::ReplaceAll(text, "#2", e.Path());
      std::fprintf(stderr, "%s\n", text.c_str());
      return 1;
    } catch (const fw::RuntimeFolderRefusedException& e) {
      std::fprintf(stderr, "%s\n", texts::RuntimeFolderRefused("TavrelEngage", e.Folder(), e.Why()).c_str());
      return 1;
    }
    if (!taken) {
      // A link a stranger's listener took is not handed on: the copy ends as
      // a second copy does, which sends nothing.
      if (urlEvent && notifier::URLChannel::Send(arguments[1]) != notifier::URLChannel::Sent::kStranger) return 0;
      notifier::PrintLine("Another instance is running");
      return 0;
    }
    if (urlEvent) {
      // No copy runs: the URL's query items are the parameters.
      std::optional<std::vector<std::string>> query = notifier::AppManager::urlArguments(arguments[1]);
      if (!query) return 0;
      arguments = *query;
    }

    const int status = Run(arguments, instance);
    HoldAtTheExitUnderSimulation();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TavrelEngage: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "TavrelEngage: unknown failure\n");
  }
  return 1;
}
