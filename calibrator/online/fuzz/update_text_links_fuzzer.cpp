// Update texts through the styled text's link finder, its runs of known
// links and page: the bytes as a text shown as they are, and as a
// software-update document whose offer reasons are shown. The links found
// and the runs shown lie inside the text, in order and apart; the page is
// made of any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "classiccontrols/StyledStaticText.h"
#include "fw/exceptions.h"
#include "online/SoftwareUpdateDocument.h"

namespace {

// Runs in order, apart (touching ones being one run when `apart`) and inside the text.
void Check(const std::string& text, const std::vector<StyledStaticText::Run>& runs, bool apart) {
  size_t end = 0;
  for (const StyledStaticText::Run& run : runs) {
    if (run.start < end || (apart && end > 0 && run.start == end) || run.length == 0 ||
        run.length > text.size() - run.start)
      std::abort();
    end = run.start + run.length;
  }
}

void Show(const std::string& text) {
  const std::vector<StyledStaticText::Run> found = StyledStaticText::FindLinks(text);
  Check(text, found, false);
  // The runs the control shows: every occurrence of the links it found.
  std::vector<std::string> links;
  for (const StyledStaticText::Run& run : found) links.push_back(text.substr(run.start, run.length));
  Check(text, StyledStaticText::LinkRuns(text, links), true);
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
