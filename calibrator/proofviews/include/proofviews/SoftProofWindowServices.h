// What the proof views (the image list, and the canvases later) ask of the
// soft-proof window that holds them, so that they need not know its class.
#pragma once

#include <vector>

#include "fw/files.h"

class SoftProofWindowServices {
 public:
  virtual ~SoftProofWindowServices() = default;
  // Adds every dropped file and folder to the image list, filters the list
  // and selects the last image.
  virtual void DoDragAndDrop(const std::vector<fw::FolderItem>& items) = 0;
};
