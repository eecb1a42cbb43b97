// Inside the device library: the transport layer, the EEPROM map, the
// process-wide state and the routines the entry points are built from.
// Tests include this header to reach the pieces one by one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mvcmtr/mvcmtr.h"
#include "usb/usb.h"

namespace mvcmtr {

// --- EEPROM map ------------------------------------------------------------------

constexpr uint16_t kEEHardwareWord = 5;
constexpr uint16_t kEESerial = 8;
constexpr uint16_t kEEFlags2 = 16;
constexpr uint16_t kEEDeviceFlags = 17;
constexpr uint16_t kEECalibrationGain = 20;
constexpr uint16_t kEESpectralScale = 21;
constexpr uint16_t kEEQuillCoefficients = 25;
constexpr uint16_t kEETrims = 41;          // gain 64 first; 53 for gain 1
constexpr uint16_t kEELevel2 = 60;         // versions 5, 7, 8, 10
constexpr uint16_t kEEDark = 170;          // gain 64 first; 182 for gain 1
constexpr uint16_t kEEDarkDivisor = 186;
constexpr uint16_t kEESensitivities7 = 170;   // version 7, big-endian hundredths
constexpr uint16_t kEESensitivities4 = 200;   // versions 5, 8, big-endian tenths
constexpr uint16_t kEESensitivities10 = 300;  // version 10, little-endian hundredths
constexpr uint16_t kEELevel1 = 256;           // versions 4, 6
constexpr uint16_t kEELevel2Old = 384;        // versions 4, 6
constexpr uint16_t kEEChecksum = 1020;
constexpr int kPageSize = 1024;
constexpr int kWavelengths = 41;  // 380 nm to 780 nm in 10 nm steps
constexpr uint16_t kOffsetQuill[7] = {240, 244, 248, 252, 364, 368, 372};

// --- transport --------------------------------------------------------------------

constexpr int kBaseTimeout = 5000;  // ms
constexpr int kChunk = 128;         // largest EEPROM read per request

// Vendor requests.
constexpr uint8_t kReqCounts = 0xC1;
constexpr uint8_t kReqReadEEPROM = 0xC4;
constexpr uint8_t kReqReadEnable = 0xD2;
constexpr uint8_t kReqWriteEnable = 0xD3;
constexpr uint8_t kReqWriteRegister = 0xE2;
constexpr uint8_t kReqAmbientCh0 = 0xF0;
constexpr uint8_t kReqAmbientCh1 = 0xF1;
constexpr uint8_t kReqAmbientControl = 0xF3;
constexpr uint8_t kReqAmbientTiming = 0xF4;
constexpr uint8_t kReqLED = 0xF6;

struct VendorRequestSetup {
  uint8_t direction;  // 0 host to device, 1 device to host
  uint8_t type;       // 2, vendor
  uint8_t recipient;  // 0, device
  uint8_t reserved;
  uint8_t request;
  uint16_t value;
  uint16_t index;
};
static_assert(sizeof(VendorRequestSetup) == 10);

inline uint8_t RequestType(const VendorRequestSetup& s) {
  return static_cast<uint8_t>(s.direction << 7 | (s.type & 3) << 5 | (s.recipient & 0x1F));
}

// The one device connection of the process.
struct ExercisePB {
  uint16_t vendorID = kMV_VendorID;
  uint16_t productID = 0;
  usb::DeviceHandle* device = nullptr;
  int interfaceNumber = -1;  // claimed interface, -1 = none
  int configuration = 0;
  int lastEndpoint = -1;     // endpoints of the interface minus 1
  uint8_t bulkPipe = 0;      // address of the bulk IN endpoint, 0 = not found
  int transferred = 0;       // bytes moved by the last transfer
  uint8_t wantedClass = 0xFF, wantedSubClass = 0, wantedProtocol = 0;
  int32_t error = 0;         // the failing status, as a 14-bit code
  bool usbStarted = false;   // usb::Init succeeded and awaits usb::Exit
};
extern ExercisePB myExercisePB;

// The transport's error pair.
extern int32_t _lastError5_;
extern int32_t _sysErr5_;

// A failed transport call as a 14-bit system status: the magnitude of the
// negative result.
inline int32_t SystemStatus(int usbResult) { return (-usbResult) & 0x3FFF; }

// Device handle of the library, fixed at 1.
constexpr int kHandle = 1;

unsigned char LaunchTavrel(unsigned short productID);
unsigned char TavrelShutDown();
unsigned char OpenDevice(unsigned short productID);
unsigned char CloseDevice();
void GetLastDriverError5(int32_t* code, int32_t* sysError);

unsigned char SendVendorRequest(int handle, const VendorRequestSetup* setup, int setupLength,
                                void* data, int length, int timeoutMs, int* transferred);
unsigned char ReadBulkPipe(int handle, void* buffer, int length, int timeoutMs,
                           int* transferred);

unsigned char ReadUINT16(unsigned short address, unsigned short* value);
unsigned char ReadSerialNumber(unsigned short version, uint8_t* buffer);
unsigned char WriteRegister(uint8_t reg, uint8_t value);
unsigned char SetLED(unsigned char mode, unsigned short rate);

inline uint16_t swap16(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }
inline uint16_t swap16II(uint16_t v) { return swap16(v); }
inline uint32_t swap32II(uint32_t v) {
  return v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24;
}
inline uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
// An IEEE single stored big-endian.
float BigEndianFloat(const uint8_t* p);

// --- library state ----------------------------------------------------------------

extern bool gInitialized;
extern uint8_t gHW_Version5;
extern uint8_t gHW_Flags5;
extern int32_t lastError5;
extern int32_t sysError5;
extern int32_t devHandle;

// Sets the library's pair.
inline unsigned char Fail(int32_t code, int32_t sys = 0) {
  lastError5 = code;
  sysError5 = sys;
  return 0;
}
// Copies the transport's pair into the library's and fails.
unsigned char FailWithTransportError();

// --- checksum -------------------------------------------------------------------

uint32_t CRC32_Init();
uint32_t CRC32_Calc(uint32_t crc, const unsigned char* data, int length);
uint32_t CRC32_Fini(uint32_t crc);
unsigned char ValidateChecksum(unsigned char page, unsigned short version,
                               unsigned short hardwareWord);

// --- calibration ------------------------------------------------------------------

extern const double xyz_bar_[3][kWavelengths];
extern const double weight_val_[7][kWavelengths];

extern int coeffTab;
extern std::vector<double> gCoeff1, gCoeff2, gCoeffQuill;

bool HasQuill(int version, int flags);
bool Regress(const double* y, const double* x, const double* w, double* a, int n, int m);
bool SymmetricMatrixInvert(double* A, int n);
void ForgetCoefficients();  // tests: no block loaded, table 2

// --- counts and XYZ -----------------------------------------------------------------

extern uint8_t BREVANE_GAIN;
extern double gDarkCPS[4];

// Output channel k takes raw channel map[k].
const std::array<uint8_t, 8>& ChannelMap(int version);
// Integration time in µs of `value` frames (or µs), limited to 24 bits.
unsigned int IntegrationTime(unsigned int value, bool microseconds);
// Fills counts and times from the 72 data bytes (buffer bytes 1-72).
void DecodeCounts(const uint8_t* data, unsigned int t, int version, unsigned int* counts,
                  unsigned int* times);
int QW_Gain2Index(unsigned char gain);

// --- ambient light ----------------------------------------------------------------

uint16_t CalculateLux(unsigned gain, unsigned integration, unsigned ch0, unsigned ch1,
                      unsigned package);

}  // namespace mvcmtr
