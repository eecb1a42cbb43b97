// One image of the soft-proof window's list: its file, two flags kept with
// it, and an optional thumbnail and contrast and saturation texts.
#pragma once

#include <string>

#include "fw/files.h"
#include "fw/picture.h"

class SoftProofItemRecord {
 public:
  // No file (an invalid item), both flags false, no thumbnail, both texts empty.
  SoftProofItemRecord() = default;
  SoftProofItemRecord(fw::FolderItem imageFile, bool calibrated, bool ezImagePrep,
                      fw::Picture thumb, std::string contrast, std::string saturation);

  // Replaces all six properties.
  void Assign(fw::FolderItem imageFile, bool calibrated, bool ezImagePrep, fw::Picture thumb,
              std::string contrast, std::string saturation);

  fw::FolderItem imageFileFolderItem;
  bool isCalibrated = false;
  bool isEZImagePrep = false;
  fw::Picture thumbnail;
  std::string contrastValue;
  std::string saturationValue;
};
