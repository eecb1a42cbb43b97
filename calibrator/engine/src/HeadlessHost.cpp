/*
 * Drives a measuring run without a window and records what the run shows and reads. Bind connects
 * the task, the run and, under simulation, a screen sampler that returns the current patch colour.
 * Run or Continue then performs one step directly and pumps events so the timer can perform the
 * rest. SetColor opens a log entry for each patch and the reading observer completes it, so
 * patches and readings stay paired in order.
 */
#include "engine/HeadlessHost.h"

#include "app/App.h"
#include "globals/Globals.h"
#include "sim/sim.h"

// The patch the host shows, shared with the screen sampler (which may
// outlive the host: it then keeps showing the last patch).
struct HeadlessHost::Screen {
  uint32_t display = 0;
  sim::Rgb8 color;
};

HeadlessHost::HeadlessHost(Form form) : form_(form), screen_(std::make_shared<Screen>()), run_(*this, sAllowDispatch) {}

// The observer captures this host, so it is detached here. A bound task must still exist when its
// host is destroyed.
HeadlessHost::~HeadlessHost() {
  run_.StopRepeating();
  if (task_) {
    task_->mDial = nullptr;
    task_->mDialOmbrix = nullptr;
    task_->mReadingObserver = nullptr;
  }
}

void HeadlessHost::Bind(CoreSample& task, int64_t variant) {
  task_ = &task;
  run_.mSampler = &task;
  task.mReadingObserver = [this](const CoreSample::Reading& r) {
    // A second reading of the same patch finds the last entry already read and gets its own: one
    // patch read twice makes two entries, only the first marked as shown.
    if (log.empty() || log.back().read) log.push_back(LogEntry{r.code, r.patch, false, false, {}, 0});
    log.back().read = true;
    log.back().xyz = r.xyz;
    log.back().status = r.status;
  };
  screen_->display = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  if (sim::Enabled()) {
    std::shared_ptr<Screen> screen = screen_;
    // The sampler holds the shared screen and not the host. Displays other than the bound one read
    // as the default colour.
    sim::SetScreenSampler([screen](uint32_t display, double, double) {
      return display == screen->display ? screen->color : sim::Rgb8{};
    });
  }
  if (form_ == Form::kClassic) {
    task.FinishCreateSelf(static_cast<ClassicSampleWindow*>(this), variant);
  } else {
    task.FinishCreateSelf(static_cast<OmbrixSampleWindow*>(this), variant);
  }
}

// True means the run ended; false means it paused with its timer stopped, or the application is
// quitting.
bool HeadlessHost::Wait() {
  // Events (and the timer's ticks) run until the run ends or pauses.
  // The quit ends the wait; the run stays as it is.
  while (!run_.Ended() && run_.TimerRunning()) {
    if (!MainApp().AllowEventsFor(6)) break;
  }
  return run_.Ended();
}

bool HeadlessHost::Run() {
  run_.OnOK();
  return Wait();
}

bool HeadlessHost::Continue() {
  run_.OnOK();
  return Wait();
}

// The flag is raised before the task is cancelled, so a patch set during cancelling is ignored by
// SetColor.
void HeadlessHost::Cancel() {
  run_.m_isCanceling = true;
  run_.OnCancel();
}

size_t HeadlessHost::Readings() const {
  size_t n = 0;
  for (const LogEntry& e : log) n += e.read ? 1 : 0;
  return n;
}

void HeadlessHost::CloseForResult(int64_t /*result*/) { Close(); }

// --- the window operations ---------------------------------------------------------------------

void HeadlessHost::SetColor(fw::Color c) {
  if (run_.m_isCanceling) return;
  Globals::gSensor.SetColor(c.red, c.green, c.blue);
  screen_->color = sim::Rgb8{c.red, c.green, c.blue};
  log.push_back(LogEntry{task_ ? task_->mTask : 0, c, true, false, {}, 0});
  MainApp().AllowEventsFor(2);
}

void HeadlessHost::SetMessage(int64_t id) { messages.push_back("STR " + std::to_string(id)); }

void HeadlessHost::SetMessage(const std::string& text) {
  // Clearing an already empty line is not recorded, but clearing a shown text adds an empty
  // message. Messages given by number leave this line untouched.
  if (line_.empty() && text.empty()) return;
  line_ = text;
  messages.push_back(text);
}

void HeadlessHost::ProgressBarUpdate(int64_t value) { percent = value; }

void HeadlessHost::ProgressBarUpdate(int64_t value, int64_t total) {
  step = value;
  count = total;
}

void HeadlessHost::CompletedCycle() { ++completions; }

void HeadlessHost::EnableButtons() { continueEnabled = true; }

void HeadlessHost::DisableButtons() { continueEnabled = false; }

void HeadlessHost::StartRepeating() { run_.StartRepeating(); }

void HeadlessHost::StopRepeating() { run_.StopRepeating(); }

void HeadlessHost::ShowHideMouse() {}

void HeadlessHost::Close() { closed = true; }
