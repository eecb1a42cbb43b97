// Update texts through the styled text's link finder and page: the bytes as
// a text shown as they are, and as a software-update document whose offer
// reasons are shown. The links found lie inside the text, in order and
// apart; the page is made of any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classiccontrols/StyledStaticText.h"
#include "fw/exceptions.h"
#include "online/SoftwareUpdateDocument.h"

namespace {

void Show(const std::string& text) {
  size_t end = 0;
  for (const StyledStaticText::Run& run : StyledStaticText::FindLinks(text)) {
    if (run.start < end || run.length == 0 || run.length > text.size() - run.start) std::abort();
    end = run.start + run.length;
  }
  const fw::Color black = fw::RGB(0, 0, 0), white = fw::RGB(255, 255, 255), blue = fw::RGB(0, 0, 255);
  (void)StyledStaticText::Markup(text, black, white, blue, blue, "https://example.invalid/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  Show(body);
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
    softwareupdate::Offer offer;
    if (softwareupdate::ReadOffer(platform, name, "ENU", offer)) Show(offer.reason);
  }
  return 0;
}
