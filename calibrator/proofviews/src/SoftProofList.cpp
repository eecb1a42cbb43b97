/*
 * Gives the proof list its file drops and fills the records for its items. The listbox registers
 * for drops when built and passes dropped files to its owner, or ignores them without one. A
 * record's constructor and Assign share one path, so a reused record ends up like a new one.
 */
#include <utility>

#include "proofviews/SoftProofDrops.h"
#include "proofviews/SoftProofItemRecord.h"
#include "proofviews/SoftProofListbox.h"

SoftProofListbox::SoftProofListbox() { AcceptSoftProofDrops(*this); }

void SoftProofListbox::Event_DropObject(const std::vector<fw::FolderItem>& items) {
  if (fOwner) fOwner->DoDragAndDrop(items);
}

SoftProofItemRecord::SoftProofItemRecord(fw::FolderItem imageFile, bool calibrated, bool ezImagePrep,
                                         fw::Picture thumb, std::string contrast, std::string saturation) {
  Assign(std::move(imageFile), calibrated, ezImagePrep, std::move(thumb), std::move(contrast), std::move(saturation));
}

void SoftProofItemRecord::Assign(fw::FolderItem imageFile, bool calibrated, bool ezImagePrep,
                                 fw::Picture thumb, std::string contrast, std::string saturation) {
  imageFileFolderItem = std::move(imageFile);
  isCalibrated = calibrated;
  isEZImagePrep = ezImagePrep;
  thumbnail = std::move(thumb);
  contrastValue = std::move(contrast);
  saturationValue = std::move(saturation);
}
