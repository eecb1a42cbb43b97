#include "proofviews/MyPictureFactoryMBS.h"

namespace {

std::shared_ptr<PictureFactoryMBS>& Registered() {
  static std::shared_ptr<PictureFactoryMBS> factory;
  return factory;
}

}  // namespace

void PictureFactoryMBS::SetFactory(std::shared_ptr<PictureFactoryMBS> factory) {
  Registered() = std::move(factory);
}

PictureFactoryMBS* PictureFactoryMBS::Factory() { return Registered().get(); }

MyPictureFactoryMBS::MyPictureFactoryMBS(const fw::FolderItem& vmFolder)
    : workingFolder_(vmFolder.Child("Picture Factory VM")) {}

fw::Picture MyPictureFactoryMBS::NewPicture(int width, int height, int depth) {
  return fw::Picture(width, height, depth);
}
