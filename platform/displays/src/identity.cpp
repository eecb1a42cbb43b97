/*
 * Turns raw EDID blocks into identity fields and derives UUIDs and ids for displays whose backend
 * gave none. CompleteIdentities drives the work: it parses the EDID, settles the visible name,
 * hashes a key into a UUID and takes the id from that UUID, in this order because later steps use
 * what earlier ones filled in. Nothing is kept between calls, so the same list gives the same
 * identities again. Table resampling is separate and works on plain arrays.
 */
#include "identity.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace displays::internal {

namespace {
constexpr uint8_t kEdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
// Namespace of our display UUIDs (a fixed random UUID).
constexpr uint8_t kNamespace[16] = {0x5B, 0x1E, 0x7A, 0x43, 0x0C, 0x9D, 0x4E, 0x21,
                                    0x8F, 0x36, 0xA2, 0xD4, 0x71, 0xE9, 0x0B, 0x58};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}
}  // namespace

EdidIdentity ParseEdid(const std::vector<uint8_t>& e) {
  EdidIdentity id;
  // 128 bytes cover the fixed offsets read below, the highest being 108 + 17 = 125. The checksum
  // byte is not examined.
  if (e.size() < 128 || !std::equal(kEdidHeader, kEdidHeader + 8, e.begin())) return id;
  id.valid = true;
  id.vendorNumber = static_cast<uint32_t>(e[8]) << 8 | e[9];
  id.productNumber = static_cast<uint32_t>(e[10]) | static_cast<uint32_t>(e[11]) << 8;
  id.serialNumber = static_cast<uint32_t>(e[12]) | static_cast<uint32_t>(e[13]) << 8 |
                    static_cast<uint32_t>(e[14]) << 16 | static_cast<uint32_t>(e[15]) << 24;
  // The first descriptor of each text kind counts.
  for (size_t off : {54u, 72u, 90u, 108u}) {
    // Three zero bytes mark a display descriptor; a detailed timing has its non-zero pixel clock
    // there and is skipped.
    if (e[off] != 0 || e[off + 1] != 0 || e[off + 2] != 0) continue;
    std::string* field = e[off + 3] == 0xFC ? &id.productName : e[off + 3] == 0xFF ? &id.serialText : nullptr;
    // A descriptor whose text trims to nothing leaves the field empty, so a later one of the same
    // kind can still fill it.
    if (!field || !field->empty()) continue;
    std::string text;
    for (size_t i = off + 5; i < off + 18; ++i) {
      uint8_t c = e[i];
      if (c == 0 || c == 0x0A) break;
      if (c >= 0x20 && c <= 0x7E) text.push_back(static_cast<char>(c));
    }
    *field = Trim(text);
  }
  return id;
}

// Hashes the namespace followed by the name with SHA-1 and keeps 16 of the 20 bytes, so equal
// names give equal UUIDs. Changing the namespace would change each derived UUID. Gives "" when
// hashing fails.
std::string NameUuid(const std::string& name) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
            EVP_DigestUpdate(ctx, kNamespace, sizeof kNamespace) == 1 &&
            EVP_DigestUpdate(ctx, name.data(), name.size()) == 1 &&
            EVP_DigestFinal_ex(ctx, digest, &len) == 1 && len >= 16;
  EVP_MD_CTX_free(ctx);
  if (!ok) return "";
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0F) | 0x50);  // version 5
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3F) | 0x80);  // RFC 4122 variant
  char out[37];
  std::snprintf(out, sizeof out,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                digest[0], digest[1], digest[2], digest[3], digest[4], digest[5], digest[6],
                digest[7], digest[8], digest[9], digest[10], digest[11], digest[12],
                digest[13], digest[14], digest[15]);
  return out;
}

// Collects the first eight hex digits of either case and skips other characters such as hyphens:
// "0000002A-..." gives 42. A result of 0 becomes 1, because 0 means no display.
DisplayID IdFromUuid(const std::string& uuid) {
  DisplayID id = 0;
  int digits = 0;
  for (char c : uuid) {
    if (digits == 8) break;
    int v = c >= '0' && c <= '9' ? c - '0'
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                   : -1;
    if (v < 0) continue;
    id = id << 4 | static_cast<DisplayID>(v);
    ++digits;
  }
  return id == 0 ? 1 : id;
}

void CompleteIdentities(std::vector<DisplayInfo>& list) {
  std::set<std::string> uuids;
  std::set<DisplayID> ids;
  // Ids and UUIDs given by the backend come first; derived ones avoid them.
  for (const DisplayInfo& d : list) {
    if (!d.uuid.empty()) uuids.insert(d.uuid);
    if (d.id != 0) ids.insert(d.id);
  }
  for (DisplayInfo& d : list) {
    EdidIdentity e = ParseEdid(d.edid);
    if (e.valid) {
      d.vendorNumber = e.vendorNumber;
      d.productNumber = e.productNumber;
      d.serialNumber = e.serialNumber;
      d.productName = e.productName;
      d.serialText = e.serialText;
    }
    if (d.localizedName.empty()) {
      d.localizedName = !d.productName.empty() ? d.productName
                        : d.builtIn            ? "Built-in Display"
                                               : d.connector;
    }
    if (d.uuid.empty()) {
      char key[64];
      // Vendor 0x0443, product 7 and serial 0 give "EDID:0443:0007:00000000". With a valid EDID
      // the UUID does not depend on the connector unless it is already taken; without one the
      // connector name alone decides it.
      std::snprintf(key, sizeof key, "EDID:%04X:%04X:%08X", d.vendorNumber, d.productNumber,
                    d.serialNumber);
      std::string name = e.valid ? key : "CONNECTOR:" + d.connector;
      d.uuid = NameUuid(name);
      // Two identical monitors without serial numbers: tell them apart by
      // where they are connected.
      if (uuids.count(d.uuid)) d.uuid = NameUuid(name + ":CONNECTOR:" + d.connector);
      uuids.insert(d.uuid);
    }
    if (d.id == 0) {
      // Counting up steps past ids already taken, and past 0 should the value wrap around.
      d.id = IdFromUuid(d.uuid);
      while (ids.count(d.id) || d.id == 0) ++d.id;
      ids.insert(d.id);
    }
  }
}

std::vector<float> Resample(const float* in, size_t inCount, size_t count) {
  if (inCount == count) return std::vector<float>(in, in + inCount);
  std::vector<float> out(count);
  if (inCount == 0) return out;
  if (inCount == 1 || count == 1) {
    std::fill(out.begin(), out.end(), in[0]);
    return out;
  }
  for (size_t i = 0; i < count; ++i) {
    double pos = static_cast<double>(i) * static_cast<double>(inCount - 1) /
                 static_cast<double>(count - 1);
    // The last position equals inCount - 1, so j is held at inCount - 2 to keep in[j + 1] inside
    // the table; f is then 1 and the last entry is reproduced. Example: 0, 0.5, 1 resampled to 5
    // entries has pos = 0.5 at i = 1, giving 0.25.
    size_t j = std::min(static_cast<size_t>(pos), inCount - 2);
    double f = pos - static_cast<double>(j);
    out[i] = static_cast<float>(in[j] + (static_cast<double>(in[j + 1]) - in[j]) * f);
  }
  return out;
}

std::vector<float> Resample(const std::vector<float>& in, size_t count) {
  return Resample(in.data(), in.size(), count);
}

}  // namespace displays::internal
