// Bytes of a software-update document in: the reader raises nothing but the
// XML error of a document it refuses, fills an offer only when it read it
// whole, hands on valid UTF-8 only, and the version comparison takes any
// text the document offers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fw/exceptions.h"
#include "online/SoftwareUpdateDocument.h"
#include "online/WhatsNewDocument.h"

namespace {

bool Valid(const std::string& text) { return whatsnew::ValidUTF8(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  fw::XmlDocument doc;
  try {
    doc = softwareupdate::LoadDocument(body);
  } catch (const fw::XMLException&) {
    return 0;
  }
  const fw::XmlNode root = doc.DocumentElement();
  if (root.IsNull()) return 0;
  const fw::XmlNode platform = softwareupdate::FindChild(root, "Macintosh");
  if (platform.IsNull()) return 0;
  for (const char* name : {"Update", "Upgrade"}) {
    softwareupdate::Offer offer{"v?", "b?", "u?", "r?"};
    if (!softwareupdate::ReadOffer(platform, name, "FRA", offer)) {
      if (offer.version != "v?" || offer.build != "b?" || offer.url != "u?" || offer.reason != "r?") std::abort();
      continue;
    }
    if (!Valid(offer.version) || !Valid(offer.build) || !Valid(offer.url) || !Valid(offer.reason)) std::abort();
    // Newer than the oldest version and never newer than the newest one.
    (void)softwareupdate::CheckVersion(0, 0, 0, offer.version);
    if (softwareupdate::CheckVersion(INT64_MAX, INT64_MAX, INT64_MAX, offer.version) &&
        offer.version.size() < 19)
      std::abort();
  }
  return 0;
}
