// What every drop target of the soft-proof window takes: folders and the
// image files its list adds (JPEG, TIFF, PNG, HEIC and camera raw, by their
// name extensions).
#pragma once

#include <string>

#include "prefs/FileTypes.h"

template <class Target>
void AcceptSoftProofDrops(Target& target) {
  target.AcceptFolderDrop();
  for (const FileType* type : {&FileTypeImages::ImageJpeg(), &FileTypeImages::ImageTiff(), &FileTypeImages::ImagePNG(),
                               &FileTypeImages::ImageHEIC(), &FileTypeImages::ImageRAW()})
    for (const std::string& extension : type->ExtensionList()) target.AcceptFileDrop(extension);
}
