// The implementations behind DeviceSupport (same arguments and results), the
// mean-level check of a table before it is loaded, and the texts with which
// built-in displays are named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <array>

#include "devicesupport/STRUCTs.h"

namespace DeviceSupportMac {

std::string GetMonitorName_Mac(uint32_t displayID);
// The name a display goes by when its screen has this localised name: the
// name itself, except that the built-in Retina screen is "iMac" on a machine
// whose model identifier begins with that text and "Color LCD" elsewhere.
std::string NameForScreen(const std::string& screenName);
int32_t GetMonitorRect_Mac(uint32_t displayID, STRUCTs::MyRect& rect);
int32_t GetWorkingRect_Mac(uint32_t displayID, STRUCTs::MyRect& rect);

// The active displays, at most 32, in the system's order: `count` and the
// first `count` elements of `ids` are set. On an error (returned unchanged)
// both are left alone.
uint32_t GetDisplayList_Mac(int64_t& count, std::array<uint32_t, 65>& ids);

int64_t GetLUT_Mac(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                   std::vector<uint32_t>& blue, int64_t& entryCount);
int64_t GetLUT_Mac_16bit(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                         std::vector<uint32_t>& blue, int64_t& entryCount);
int64_t SetLUT_Mac(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                   const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck);
int64_t SetLUT_Mac_16bit(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                         const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck);
int64_t GetWhitepointLUT_Mac(uint32_t displayID, int64_t& red, int64_t& green, int64_t& blue);
int64_t SetWhitepointLUT_Mac(uint32_t displayID, int64_t red, int64_t green, int64_t blue);

// True when the mean of each channel's first entryCount entries is above
// (n ÷ 8) ÷ (n − 1); otherwise shows "SanityCheckLUT FAILED " and the three
// means, and answers false.
bool SanityCheckLUT_Mac(const std::vector<float>& red, const std::vector<float>& green,
                        const std::vector<float>& blue, int64_t entryCount);

// Texts looked up as "DeviceSupportMac." + name with these English defaults;
// language "" is the running language.
std::string kColorLCD(std::string_view language = {});                 // "Color LCD"
std::string kBuiltInRetinaDisplay(std::string_view language = {});     // "Built-in Retina Display"
std::string kiMac(std::string_view language = {});                     // "iMac"
std::string kBuiltInRetinaXDRDisplay(std::string_view language = {});  // "Built-in Liquid Retina XDR Display"
std::string kProDisplay(std::string_view language = {});               // "Pro Display"
std::string kStudioDisplay(std::string_view language = {});            // "Studio Display"
std::string kBuiltInDisplayEnglish(std::string_view language = {});    // "Built-in Display"
std::string kColorLCDEnglish(std::string_view language = {});          // "Color LCD"
std::string kiMacEnglish(std::string_view language = {});              // "iMac"
std::string kProDisplayEnglish(std::string_view language = {});        // "Pro Display"
std::string kStudioDisplayEnglish(std::string_view language = {});     // "Studio Display"

}  // namespace DeviceSupportMac
