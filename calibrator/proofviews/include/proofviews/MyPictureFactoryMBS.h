// The application's picture factory: where new large pictures come from.
// Pictures are kept in memory; the factory's working folder (the child
// "Picture Factory VM" of the application's preference folder) is where
// they would go when memory runs short, and only its name is kept here.
// Start-up makes one and registers it (PictureFactoryMBS::SetFactory); code
// that makes large pictures asks PictureFactoryMBS::Factory() for them.
#pragma once

#include <memory>

#include "fw/files.h"
#include "fw/picture.h"

class PictureFactoryMBS {
 public:
  virtual ~PictureFactoryMBS() = default;
  // A new picture of this size in points and depth (24 or 32).
  virtual fw::Picture NewPicture(int width, int height, int depth) = 0;

  // The factory new pictures come from; nullptr until one is registered.
  static void SetFactory(std::shared_ptr<PictureFactoryMBS> factory);
  static PictureFactoryMBS* Factory();
};

class MyPictureFactoryMBS : public PictureFactoryMBS {
 public:
  // `vmFolder` is the folder the working folder goes in.
  explicit MyPictureFactoryMBS(const fw::FolderItem& vmFolder);
  const fw::FolderItem& WorkingFolder() const { return workingFolder_; }
  fw::Picture NewPicture(int width, int height, int depth) override;

 private:
  fw::FolderItem workingFolder_;
};
