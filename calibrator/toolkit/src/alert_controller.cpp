/*
 * Keeps a stack of alert notes at the right side of a window, newest on top, sliding each in from
 * beyond the right edge and out again when its time is up or it is closed. A Record in notes ties
 * a note to its animator, its display timer and its optional progress bar; the timer and animator
 * callbacks search notes for their record and do nothing when it is gone. The path runs from Add
 * to showComplete, which starts the timers, then through onTimer to hideComplete, which drops the
 * record.
 */
#include "toolkit/alert_controller.h"

#include <algorithm>
#include <string>

#include "fw/badge.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/window.h"

namespace TavrelUI {

OmbrixAlertController::OmbrixAlertController() = default;

OmbrixAlertController::~OmbrixAlertController() {
  // The window goes with its controls: the timers and animators stop here
  // and call nothing back.
  for (auto& record : notes) {
    if (record->t) record->t->SetMode(fw::Timer::kModeOff);
    if (record->pt) record->pt->SetMode(fw::Timer::kModeOff);
  }
}

// A null note gives null and a missing window throws, both before anything has changed. The note
// moves into the window, while the record and the caller keep a plain pointer. Press, close and
// height handlers already set on the note are replaced. With a displayTime of 0 or less the note
// gets no bar and stays until it is closed.
OmbrixAlert* OmbrixAlertController::Add(std::unique_ptr<OmbrixAlert> note, int64_t displayTime) {
  if (!note) return nullptr;
  fw::Window* window = TrueWindow();
  if (!window) throw fw::NilObjectException("TavrelUI: the note stack is on no window");
  OmbrixAlert* N = note.get();
  N->onPressed = [this, N] { onClick(*N); };
  N->onClosePressed = [this, N] { return onCloseClick(N); };
  N->onHeightChanged = [this] { onHeightChanged(); };

  auto record = std::make_unique<Record>();
  Record& r = *record;
  r.n = N;
  r.a = std::make_unique<graffiti::GraffitiAnimatorControl>(*N);
  r.t = std::make_unique<fw::Timer>();
  r.t->SetPeriod(displayTime);
  r.t->SetActionHandler([this](fw::Timer& timer) { onTimer(timer); });
  r.v = displayTime;

  const int W = window->Width();
  N->SetTop(Margin);
  N->SetLeft(W);
  // With a window 800 wide, a note of 250 and a Margin of 10, the note starts at 800, out of
  // sight, and comes to rest at 540.
  const int X = W - N->Width() - Margin;
  r.startLeft = N->Left();
  r.startTop = N->Top();
  window->AddControl(std::move(note), "OmbrixAlert", N->Bounds());
  N->SetFocus();

  if (displayTime > 0) {
    auto& bar = window->Add<OmbrixProgressBar>("OmbrixAlertProgress", N->Left() + kBarInset,
                                               N->Top() + N->Height() - kBarHeight, N->Width() - 2 * kBarInset,
                                               kBarHeight);
    bar.SetValueMaximum(100);
    bar.SetValue(100);
    bar.SetParent(N);
    r.p = &bar;
    r.pt = std::make_unique<fw::Timer>();
    // Integer division: 5000 gives 5 / 60 = 0, so the floor of 10 applies; only from 660000 on is
    // the period longer.
    r.pt->SetPeriod(std::max<int64_t>(displayTime / 1000 / 60, 10));
    r.pt->SetActionHandler([this](fw::Timer& timer) { onProgressTimer(timer); });
  }
  // The record joins the list before Play because the animation callbacks look it up there.
  notes.push_back(std::move(record));

  r.isAnimating = true;
  r.a->Move(X, N->Top(), AnimationTime, Easing);
  r.a->OnProgress = [this](graffiti::GraffitiAnimatorControl& a, const graffiti::AnimatorOperation&, double) {
    onAnimationProgress(a);
  };
  r.a->OnComplete = [this](graffiti::GraffitiAnimatorControl& a) { showComplete(a); };
  r.a->Play();
  if (ShowCountInDock) setDockBadge();
  return N;
}

OmbrixAlert* OmbrixAlertController::AlertAt(int index) const {
  if (index < 0 || index > LastIndex()) return nullptr;
  return notes[static_cast<size_t>(index)]->n;
}

int OmbrixAlertController::IndexOf(const OmbrixAlert* note) const {
  for (size_t i = 0; i < notes.size(); ++i)
    if (note && notes[i]->n == note) return static_cast<int>(i);
  return -1;
}

void OmbrixAlertController::Remove(OmbrixAlert* note) {
  if (note) onCloseClick(note);
}

void OmbrixAlertController::RemoveAll() {
  // Works from a copy because a note whose slide out ends leaves notes, which would upset a loop
  // over the list itself.
  std::vector<OmbrixAlert*> present;
  for (const auto& record : notes) present.push_back(record->n);
  for (OmbrixAlert* note : present) onCloseClick(note);
}

void OmbrixAlertController::RemoveAt(int index) {
  if (index >= 0 && index <= LastIndex()) Remove(AlertAt(index));
}

void OmbrixAlertController::Resize() { positionNotes(); }

void OmbrixAlertController::Event_NoteHidden(OmbrixAlert& note) {
  if (onNoteHidden) onNoteHidden(note);
}
void OmbrixAlertController::Event_NotePressed(OmbrixAlert& note) {
  if (onNotePressed) onNotePressed(note);
}
void OmbrixAlertController::Event_NoteShown(OmbrixAlert& note) {
  if (onNoteShown) onNoteShown(note);
}

void OmbrixAlertController::onClick(OmbrixAlert& note) { Event_NotePressed(note); }

// Closing early takes the same road as running out of time: the display timer is stopped so that
// it cannot fire later, and onTimer starts the slide out. The result is true even for an unknown
// note, which keeps the alert from closing itself.
bool OmbrixAlertController::onCloseClick(OmbrixAlert* note) {
  Record* r = findTarget(note);
  if (!r) return true;
  r->t->SetMode(fw::Timer::kModeOff);
  onTimer(*r->t);
  return true;
}

// A note fitted its height to its text: the notes below it move at once.
void OmbrixAlertController::onHeightChanged() { positionNotes(); }

void OmbrixAlertController::onTimer(fw::Timer& timer) {
  Record* r = findTargetByTimer(&timer);
  if (!r) return;
  // The record stays in notes until the slide out ends, so the note still counts in the stack. The
  // flag keeps positionNotes from pulling it back to its resting place.
  r->isAnimating = true;
  r->a->Move(r->startLeft, r->startTop, AnimationTime, Easing);
  r->a->OnComplete = [this](graffiti::GraffitiAnimatorControl& a) { hideComplete(a); };
  r->a->Play();
}

void OmbrixAlertController::onProgressTimer(fw::Timer& timer) {
  Record* r = findTargetByProgressTimer(&timer);
  if (!r || !r->p) return;
  const double v = static_cast<double>(r->v);
  // The elapsed share in percent: with v at 5000, 1250000 microseconds after progressStart make
  // 1250 / 5000 * 100 = 25, and the bar shows 75.
  const double p = (static_cast<double>(fw::Microseconds()) - r->progressStart) / 1000 / v * 100;
  // Held at empty while the note slides out.
  r->p->SetValue(std::max(100 - p, 0.0));
}

void OmbrixAlertController::onAnimationProgress(graffiti::GraffitiAnimatorControl& animator) {
  Record* r = findTargetByAnimator(&animator);
  if (!r || !r->n || !r->p) return;
  // The bar is placed in the window's coordinates, like the note, so it has to be moved along at
  // each step.
  r->p->SetLeft(r->n->Left() + kBarInset);
  r->p->SetTop(r->n->Top() + r->n->Height() - r->p->Height());
}

void OmbrixAlertController::showComplete(graffiti::GraffitiAnimatorControl& animator) {
  Record* r = findTarget(dynamic_cast<OmbrixAlert*>(&animator.Target()));
  if (!r) return;
  r->isAnimating = false;
  Event_NoteShown(*r->n);
  // The handler may have removed the note.
  r = findTargetByAnimator(&animator);
  if (!r) return;
  if (r->pt) {
    // The countdown starts only after the slide in, together with the display timer below, so that
    // the bar and the timer agree.
    r->progressStart = static_cast<double>(fw::Microseconds());
    r->pt->SetMode(fw::Timer::kModeMultiple);
  }
  if (r->v > 0) r->t->SetMode(fw::Timer::kModeSingle);
  positionNotes();
}

void OmbrixAlertController::hideComplete(graffiti::GraffitiAnimatorControl& animator) {
  Record* r = findTargetByAnimator(&animator);
  if (!r) return;
  r->isAnimating = false;
  Event_NoteHidden(*r->n);
  r = findTargetByAnimator(&animator);
  if (!r) return;
  auto found = std::find_if(notes.begin(), notes.end(), [r](const auto& p) { return p.get() == r; });
  // The record leaves the list before destroyNote, whose call of positionNotes would otherwise lay
  // out the closed note.
  std::unique_ptr<Record> owned = std::move(*found);
  notes.erase(found);
  destroyNote(owned.get());
  // The animator that called here is the record's: it goes once the call
  // has returned.
  graffiti::GraffitiAnimatorControl* released = owned->a.release();
  fw::CallLater(0, [released] { delete released; });
  positionNotes();
  if (ShowCountInDock) setDockBadge();
}

void OmbrixAlertController::destroyNote(Record* record) {
  if (!record) return;
  if (record->n) record->n->Close();
  record->t->SetActionHandler(nullptr);
  record->t->SetMode(fw::Timer::kModeOff);
  if (record->pt) {
    record->pt->SetActionHandler(nullptr);
    record->pt->SetMode(fw::Timer::kModeOff);
  }
  if (record->a) {
    record->a->OnProgress = nullptr;
    record->a->OnComplete = nullptr;
    record->a->Stop();
  }
  if (record->p) record->p->Close();
  positionNotes();
}

void OmbrixAlertController::positionNotes() {
  if (notes.empty()) return;
  fw::Window* window = TrueWindow();
  if (!window) return;
  const int W = window->Width(), M = Margin;
  int S = 0;
  for (const auto& r : notes) S += r->n->Height() + M;
  // Y starts below the whole stack and walks up from the oldest note. With a Margin of 10 and
  // heights of 60, then 100, S is 180 and Y 190: the older note lands at 120, the newer one at 10.
  int Y = M + S;
  for (const auto& r : notes) {
    OmbrixAlert& n = *r->n;
    Y -= n.Height() + M;
    n.SetTop(Y);
    // A later slide out aims at this row, so the note leaves sideways from where it now stands.
    r->startTop = Y;
    if (!r->isAnimating) {
      n.SetLeft(W - n.Width() - M);
      r->startLeft = W + n.Width();
    }
    if (r->p) {
      r->p->SetLeft(n.Left() + kBarInset);
      r->p->SetTop(n.Top() + n.Height() - r->p->Height());
    }
  }
}

void OmbrixAlertController::setDockBadge() {
  const int count = LastIndex() + 1;
  if (count == 0) return hideDockBadge();
  fw::Badge().SetBadgeLabel(std::to_string(count));
  fw::Badge().SetShowsApplicationBadge(true);
}

void OmbrixAlertController::hideDockBadge() {
  fw::Badge().SetBadgeLabel("");
  fw::Badge().SetShowsApplicationBadge(false);
}

OmbrixAlertController::Record* OmbrixAlertController::findTarget(const OmbrixAlert* note) const {
  for (const auto& r : notes)
    if (note && r->n == note) return r.get();
  return nullptr;
}

OmbrixAlertController::Record* OmbrixAlertController::findTargetByAnimator(
    const graffiti::GraffitiAnimatorControl* animator) const {
  for (const auto& r : notes)
    if (animator && r->a.get() == animator) return r.get();
  return nullptr;
}

// Notes without a display time have no progress timer; the test for a null timer keeps null from
// matching them.
OmbrixAlertController::Record* OmbrixAlertController::findTargetByProgressTimer(const fw::Timer* timer) const {
  for (const auto& r : notes)
    if (timer && r->pt.get() == timer) return r.get();
  return nullptr;
}

OmbrixAlertController::Record* OmbrixAlertController::findTargetByTimer(const fw::Timer* timer) const {
  for (const auto& r : notes)
    if (timer && r->t.get() == timer) return r.get();
  return nullptr;
}

}  // namespace TavrelUI
