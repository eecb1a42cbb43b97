// The classic wizard's page sheet and its pages, in least form: the sheet
// shows one numbered page at a time and keeps the indices it came from on a
// return stack. A move to another page (WizardPage::WP_Go) asks the page
// being left first (OnKillActive), then activates the new one
// (OnSetActive). The wizard's own pages derive from WizardPage once they are
// built; until then a page that was never given is a plain one, made on
// first reference, that agrees to every move and does nothing when shown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class WizardSheet;

class WizardPage {
 public:
  WizardPage(WizardSheet& sheet, int64_t index) : sheet_(sheet), index_(index) {}
  virtual ~WizardPage() = default;

  int64_t Index() const { return index_; }
  WizardSheet& Sheet() const { return sheet_; }

  // Moves the wizard to the page at `page` when this page's OnKillActive
  // agrees: the current index goes on the return stack, the sheet changes
  // to the page and the page's OnSetActive runs. Nothing when it refuses.
  void WP_Go(int64_t page);

  // Whether the page may be left (True unless onKillActive answers False).
  virtual bool OnKillActive() { return onKillActive ? onKillActive() : true; }
  // The page has become the current page.
  virtual void OnSetActive() {
    if (onSetActive) onSetActive();
  }

  // Whether the user changed the display being worked on while on this
  // page (False unless onIsMonitorChanged answers True).
  virtual bool IsMonitorChanged() { return onIsMonitorChanged ? onIsMonitorChanged() : false; }

  // For pages that are not classes of their own yet.
  std::function<bool()> onKillActive;
  std::function<void()> onSetActive;
  std::function<bool()> onIsMonitorChanged;

 private:
  WizardSheet& sheet_;
  int64_t index_;
};

class WizardSheet {
 public:
  WizardSheet();
  WizardSheet(const WizardSheet&) = delete;
  WizardSheet& operator=(const WizardSheet&) = delete;

  // The page shown at the sheet's current index.
  WizardPage* CurrentPage() { return &Page(currentIndex_); }
  int64_t CurrentIndex() const { return currentIndex_; }
  // The page at the index, made plain on first reference.
  WizardPage& Page(int64_t index);
  // Puts a page of its own class at its index (replacing a plain one).
  void SetPage(std::unique_ptr<WizardPage> page);
  // The indices the sheet came from, the last one at the back.
  const std::vector<int64_t>& ReturnStack() const { return returnStack_; }

 private:
  friend class WizardPage;
  void ChangeTo(int64_t index);

  std::map<int64_t, std::unique_ptr<WizardPage>> pages_;
  std::vector<int64_t> returnStack_;
  int64_t currentIndex_ = 0;
};
