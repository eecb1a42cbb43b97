#include "proofviews/MyPictureFactoryMBS.h"

namespace {

std::shared_ptr<PictureFactoryMBS>& Registered() {
  static std::shared_ptr<PictureFactoryMBS> factory;
  return factory;
}

}  // namespace

void PictureFactoryMBS::SetFactory(std::shared_ptr<PictureFactoryMBS> factory) {
  Registered() = factory;
  if (!factory) {
    image::SetPictureFactory(nullptr);
    return;
  }
  image::SetPictureFactory([factory](int64_t width, int64_t height, int64_t format) {
    return factory->Event_NewPictureMBS(width, height, format);
  });
}

PictureFactoryMBS* PictureFactoryMBS::Factory() { return Registered().get(); }

MyPictureFactoryMBS::MyPictureFactoryMBS(const fw::FolderItem& vmFolder)
    : fTempVMFolderItem(vmFolder.IsValid() ? vmFolder.Child("Picture Factory VM") : fw::FolderItem()) {
  if (!fTempVMFolderItem.Exists()) return;
  // A link or a file of that name goes as itself; a folder with everything
  // below it, its links removed and never followed.
  if (fTempVMFolderItem.IsLink() || !fTempVMFolderItem.IsFolder()) fTempVMFolderItem.Delete();
  else fTempVMFolderItem.DeleteTree();
}

std::shared_ptr<image::LargePicture> MyPictureFactoryMBS::Event_NewPictureMBS(int64_t width, int64_t height,
                                                                        int64_t /*format*/) {
  return std::make_shared<image::LargePicture>(width, height);
}
