// The application's picture factory: where new large pictures come from.
// Start-up makes one and registers it (PictureFactoryMBS::SetFactory) with
// the image kit, which then asks it for each new in-memory picture
// (image::NewLargePicture). The
// factory makes every picture in memory; on creation it removes the folder
// "Picture Factory VM" an earlier run may have left in the application's
// preference folder.
#pragma once

#include <cstdint>
#include <memory>

#include "fw/files.h"
#include "image/large_picture.h"

class PictureFactoryMBS {
 public:
  virtual ~PictureFactoryMBS() = default;
  // The image kit asks for a new picture of width × height pixels in this
  // image format.
  virtual std::shared_ptr<image::LargePicture> Event_NewPictureMBS(int64_t width, int64_t height, int64_t format) = 0;

  // The factory the image kit's new pictures come from; nullptr until one
  // is registered. Registering nullptr lets the kit make them itself.
  static void SetFactory(std::shared_ptr<PictureFactoryMBS> factory);
  static PictureFactoryMBS* Factory();
};

class MyPictureFactoryMBS : public PictureFactoryMBS {
 public:
  // `vmFolder` is the application's preference folder (App.fVMFolder); its
  // child "Picture Factory VM" is deleted when it exists, a link as a link.
  explicit MyPictureFactoryMBS(const fw::FolderItem& vmFolder);
  // An in-memory picture of the size asked; every picture holds 3-byte RGB.
  // Raises image::AllocationError when the size is refused or memory is short.
  std::shared_ptr<image::LargePicture> Event_NewPictureMBS(int64_t width, int64_t height, int64_t format) override;

  fw::FolderItem fTempVMFolderItem;
};
