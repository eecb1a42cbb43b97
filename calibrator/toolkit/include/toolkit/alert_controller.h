// TavrelUI.OmbrixAlertController, the note stack: a control without a view
// of its own that shows notes (OmbrixAlert) in its window's top right
// corner. Each note slides in from the window's right edge; the newest lies
// at the top margin and the older ones below it, a margin apart, closing up
// at once when one goes. A note given a display time above 0 hides by
// itself after that time, while a progress bar along its bottom runs down.
// A note slides out when its close box is clicked or the window removes it.
// While ShowCountInDock is on, the application's badge shows how many
// notes the stack holds (also those still sliding out).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fw/control.h"
#include "fw/timer.h"
#include "graffiti/animator.h"
#include "graffiti/animator_control.h"
#include "toolkit/alert.h"
#include "toolkit/progress_bar.h"

namespace TavrelUI {

class OmbrixAlertController : public fw::Control {
 public:
  // The height of a note's progress bar: the bar's own track.
  static constexpr int kBarHeight = static_cast<int>(OmbrixProgressBar::kTrackHeight);
  static constexpr int kBarInset = 3;

  OmbrixAlertController();
  ~OmbrixAlertController() override;

  // Slides the note in; the stack's window owns it from then on. displayTime
  // in ms: above 0 the note hides by itself after it, with a progress bar
  // counting down; 0 or less keeps it until it is closed or removed. The
  // result is the note (nullptr for none). The controller must be on a window.
  virtual OmbrixAlert* Add(std::unique_ptr<OmbrixAlert> note, int64_t displayTime);
  // The note at the index (0 the oldest), nullptr outside 0 ... LastIndex().
  virtual OmbrixAlert* AlertAt(int index) const;
  virtual int IndexOf(const OmbrixAlert* note) const;  // -1 when not in the stack
  virtual int LastIndex() const { return static_cast<int>(notes.size()) - 1; }
  // Slides the note out as its close box does; nothing for a note not in
  // the stack.
  virtual void Remove(OmbrixAlert* note);
  // Slides out every note in the stack now, together.
  virtual void RemoveAll();
  // Remove(AlertAt(index)) within 0 ... LastIndex(), through a subclass's
  // own versions of the two where it has them.
  virtual void RemoveAt(int index);
  // Lays the stack out again (after the window's size changed).
  virtual void Resize();

  int64_t AnimationTime = 500;  // ms of every slide, not shortened by reduced motion
  int Easing = graffiti::Easings::easeLinear;
  int Margin = 10;
  bool ShowCountInDock = true;

  std::function<void(OmbrixAlert& note)> onNoteHidden, onNotePressed, onNoteShown;

 protected:
  virtual void Event_NoteHidden(OmbrixAlert& note);
  virtual void Event_NotePressed(OmbrixAlert& note);
  virtual void Event_NoteShown(OmbrixAlert& note);

 private:
  struct Record {
    OmbrixAlert* n = nullptr;
    std::unique_ptr<fw::Timer> t;
    std::unique_ptr<graffiti::GraffitiAnimatorControl> a;
    int64_t v = 0;
    int startLeft = 0, startTop = 0;
    OmbrixProgressBar* p = nullptr;
    std::unique_ptr<fw::Timer> pt;
    bool isAnimating = false;
    double progressStart = 0;
  };

  void onClick(OmbrixAlert& note);
  bool onCloseClick(OmbrixAlert* note);
  void onHeightChanged();
  void onTimer(fw::Timer& timer);
  void onProgressTimer(fw::Timer& timer);
  void onAnimationProgress(graffiti::GraffitiAnimatorControl& animator);
  void showComplete(graffiti::GraffitiAnimatorControl& animator);
  void hideComplete(graffiti::GraffitiAnimatorControl& animator);
  void positionNotes();
  void destroyNote(Record* record);
  void setDockBadge();
  void hideDockBadge();
  Record* findTarget(const OmbrixAlert* note) const;
  Record* findTargetByAnimator(const graffiti::GraffitiAnimatorControl* animator) const;
  Record* findTargetByProgressTimer(const fw::Timer* timer) const;
  Record* findTargetByTimer(const fw::Timer* timer) const;

  std::vector<std::unique_ptr<Record>> notes;
};

}  // namespace TavrelUI
