// The soft-proof window's image list: a list box that takes drops of
// folders and of the image types the window lists, and hands the dropped
// items, all of one drop at once and in the order dragged, to the window
// that hooked it. Before the hook a drop is ignored.
#pragma once

#include <vector>

#include "fw/controls.h"
#include "proofviews/SoftProofWindowServices.h"

class SoftProofListbox : public fw::ListBox {
 public:
  // The window that receives drops. The window owns the list and outlives
  // it, so the list keeps a plain pointer.
  SoftProofWindowServices* fOwner = nullptr;

  SoftProofListbox();

  void HookInto(SoftProofWindowServices& owner) { fOwner = &owner; }

 protected:
  void Event_DropObject(const std::vector<fw::FolderItem>& items) override;
};
