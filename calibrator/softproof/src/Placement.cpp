// The soft-proof window and its display: which display it belongs to, the
// centring after a move that leaves it straddling two displays, the menu-bar
// allowance, the display profile it adopts, the end of a move, and the crop
// file read back and deleted.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "fw/files.h"
#include "fw/screens.h"
#include "fw/text.h"
#include "softproof/SoftProofDialog.h"

namespace {

template <class T>
T ReadLittleEndian(const std::string& bytes, size_t offset) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, bytes.data() + offset, sizeof(T));
  if constexpr (std::endian::native == std::endian::big)
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  T value;
  std::memcpy(&value, b, sizeof(T));
  return value;
}

constexpr size_t kCropFileSize = 48;

}  // namespace

void SoftProofDialog::DoFindMyScreen(bool opening) {
  const int64_t old = fMyScreen;
  bool found = false;
  const int count = fw::ScreenCount();
  if (count < 2) {
    fMyScreen = 0;
  } else {
    for (int i = 0; i < count; ++i) {
      if (InScreenCompletely(i)) {
        fMyScreen = i;
        found = true;
        break;
      }
    }
    if (!found) {
      int64_t i = -1;
      if (InScreenToLeftPartial(i)) fMyScreen = i;
      else if (InScreenToRightPartial(i)) fMyScreen = i;
    }
  }
  // A display removed while the window stood on it: the first one.
  if (fMyScreen >= count) fMyScreen = 0;
  const bool changed = fMyScreen != old;
  if (count == 0) return;
  if (!opening && changed && !found) DoCenterOnScreen(fMyScreen);
  DoExtraTestFixForMenuBar(fMyScreen);
  if (opening || changed) {
    fDisplayProfileFolderItem = DoGetDisplayProfileFolderItem();
    const bool present = fDisplayProfileFolderItem.IsValid() && fDisplayProfileFolderItem.Exists();
    const bool sameName = present && fLastDisplayProfileFolderItem.IsValid() &&
                          fLastDisplayProfileFolderItem.Exists() &&
                          fw::EqualsIgnoringCase(fLastDisplayProfileFolderItem.Name(), fDisplayProfileFolderItem.Name());
    if (present && !sameName) {
      // A file that does not open leaves the profile adopted before.
      if (auto profile = proofcore::Profile::FromFile(fDisplayProfileFolderItem.Path())) {
        fLastDisplayProfileFolderItem = fDisplayProfileFolderItem;
        fTransformNormalDirty = true;
        fTransformSoftproofDirty = true;
        fDisplayProfile = profile;
        ++fDisplayProfileAdoptions;
        // The window's colour space: the canvas paints through the display
        // profile itself, so the desktop's windows have no space to set.
      }
    }
  }
  const fw::Rect s = fw::ScreenAt(static_cast<int>(fMyScreen)).bounds;
  fLastScreenLeft = s.left;
  fLastScreenWidth = s.width;
}

void SoftProofDialog::DoCenterOnScreen(int64_t d) {
  if (d < 0 || d >= fw::ScreenCount()) return;
  const fw::Rect s = fw::ScreenAt(static_cast<int>(d)).bounds;
  const double top = (static_cast<double>(s.height) - Height()) / 2.0 + s.top;
  const double left = (static_cast<double>(s.width) - Width()) / 2.0 + s.left;
  SetTop(static_cast<int>(std::trunc(top)));
  SetLeft(static_cast<int>(std::trunc(left)));
}

void SoftProofDialog::DoExtraTestFixForMenuBar(int64_t d) {
  if (d < 0 || d >= fw::ScreenCount()) return;
  const fw::Screen s = fw::ScreenAt(static_cast<int>(d));
  const int64_t allowance = std::max<int64_t>(0, s.bounds.height - s.available.height);
  if (allowance < 1) return;
  // The content geometry is the window's: no title bar is part of it.
  const int64_t title = Bounds().height - Height();
  if (Top() - title < s.bounds.top + allowance) SetTop(static_cast<int>(s.bounds.top + allowance + title + 1));
}

void SoftProofDialog::DoMovedEvent() {
  ++fMovedEvents;
  DoFindMyScreen(false);
  DoUpdateTitle();
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.Refresh(false);
  canvas.SetDirty(true);
  canvas.Refresh(true);  // the proof is rebuilt for the display now under the window
}

void SoftProofDialog::DoLoadImageCrop() {
  const fw::FolderItem folder = PreferencesFolder();
  if (!folder.IsValid()) return;
  const fw::FolderItem file = folder.Child(kImageCropFileName);
  if (!file.Exists() || file.IsFolder()) return;
  std::string bytes;
  try {
    auto stream = fw::BinaryStream::Open(file, false);
    if (!stream) return;
    const fw::Bytes read = stream->Read(kCropFileSize + 1);
    bytes.assign(read.begin(), read.end());
    stream->Close();
  } catch (const std::exception&) {
    return;
  }
  // The file is this window's own, yet it is a file: only a view that
  // belongs to the image shown is taken, else the best fit stays.
  if (bytes.size() != kCropFileSize) return;
  if (ReadLittleEndian<double>(bytes, 0) != 1.0) return;
  const double zoom = ReadLittleEndian<double>(bytes, 8);
  const double best = ReadLittleEndian<double>(bytes, 16);
  int64_t v[6];
  for (int i = 0; i < 6; ++i) v[i] = ReadLittleEndian<int32_t>(bytes, 24 + 4 * static_cast<size_t>(i));
  const int64_t sw = v[0], sh = v[1], sx = v[2], sy = v[3], maxX = v[4], maxY = v[5];
  if (!std::isfinite(zoom) || zoom <= 0 || !std::isfinite(best) || best <= 0) return;
  if (maxX != fImageWidth || maxY != fImageHeight) return;
  if (sw <= 0 || sw > maxX || sh <= 0 || sh > maxY) return;
  if (sx < 0 || sx >= maxX || sy < 0 || sy >= maxY) return;
  fSZoomScale = zoom;
  fSImageToCanvasBestFitScale = best;
  fSW = sw;
  fSH = sh;
  fSX = sx;
  fSY = sy;
  fSMaxX = maxX;
  fSMaxY = maxY;
}

void SoftProofDialog::DoFreeImageCrop() {
  const fw::FolderItem folder = PreferencesFolder();
  if (!folder.IsValid()) return;
  const fw::FolderItem file = folder.Child(kImageCropFileName);
  if (file.Exists() && !file.IsFolder()) file.Delete();
}
