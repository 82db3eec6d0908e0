#pragma once
// The setup file (".lmn"): one device's configuration as XML. The names, comment texts and
// limits here are what files on disk hold and what both the writer and the reader use.
#include <cstddef>
#include <cstdint>

namespace lumo::setupfile {

inline constexpr char kExtension[] = "lmn";

inline constexpr char kDeclaration[] = R"(xml version="1.0" encoding="UTF-8" standalone="yes")";
inline constexpr char kFileComment[] = "LUMOedit Setup File";
inline constexpr char kCreatedWithPrefix[] = "Created with ";
inline constexpr char kBuildDatePrefix[] = "Build Date:  "; // two blanks, as files always had

inline constexpr char kDeviceComment[] = "LUMO Device Setup";
inline constexpr char kPassThroughComment[] = "LUMO Pass-Through Configuration";
inline constexpr char kGpioComment[] = "LUMO GPIO Configuration";
inline constexpr char kChannelComment[] = "LUMO Channel Setup";
inline constexpr char kAuthenticationComment[] = "LUMO Authentication Table";
inline constexpr char kUserComment[] = "LUMO User Setup";
inline constexpr char kSnmpComment[] = "LUMO SNMP Configuration";

inline constexpr char kAttrId[] = "ID";

// Top level.
inline constexpr char kDevice[] = "DEVICE";

// Children of DEVICE, in the order the writer puts them.
inline constexpr char kDevType[] = "DEV_TYPE";
inline constexpr char kDescription[] = "DESCRIPTION";
inline constexpr char kIpAddress[] = "IPADDRESS";
inline constexpr char kNetmask[] = "NETMASK";
inline constexpr char kGateway[] = "GATEWAY";
inline constexpr char kAutoNegotiate[] = "AUTONEGOTIATE";
inline constexpr char kEthernetSpeed[] = "ETHERNET_SPEED";
inline constexpr char kEthernetDuplex[] = "ETHERNET_DUPLEX";
inline constexpr char kNumChannels[] = "NUM_CHANNELS";
inline constexpr char kNumGpio[] = "NUM_GPIO";
inline constexpr char kNumPassThroughPorts[] = "NUM_PASS_THROUGH_PORTS";
inline constexpr char kPassThrough[] = "PASS_THROUGH";
inline constexpr char kGpio[] = "GPIO";
inline constexpr char kCapabilities[] = "CAPABILITIES";
inline constexpr char kChannel[] = "CHANNEL";
inline constexpr char kAuthentication[] = "AUTHENTICATION";
inline constexpr char kSnmpConfig[] = "SNMP_CONFIG";

// PASS_THROUGH (IPADDRESS as above).
inline constexpr char kDestPort[] = "DESTPORT";
inline constexpr char kBaudRate[] = "BAUDRATE";

// GPIO (IPADDRESS as above).
inline constexpr char kMode[] = "MODE";
inline constexpr char kKeypanel[] = "KEYPANEL";

// CHANNEL (DESCRIPTION as above).
inline constexpr char kDestIpAddress[] = "DEST_IPADDRESS";
inline constexpr char kDestType[] = "DEST_TYPE";
inline constexpr char kDestChannel[] = "DEST_CHANNEL";
inline constexpr char kCodingProfile[] = "CODING_PROFILE";
inline constexpr char kVadThreshold[] = "VAD_THRESHOLD";
inline constexpr char kInputGain[] = "INPUT_GAIN";
inline constexpr char kOutputGain[] = "OUTPUT_GAIN";
inline constexpr char kPollingId[] = "POLLING_ID";
inline constexpr char kPollingBaudRate[] = "POLLING_BAUDRATE";

// AUTHENTICATION.
inline constexpr char kUser[] = "USER";
inline constexpr char kKey[] = "KEY";

// SNMP_CONFIG.
inline constexpr char kSysName[] = "SYS_NAME";
inline constexpr char kSysLocation[] = "SYS_LOCATION";
inline constexpr char kContactInfo[] = "CONTACT_INFO";
inline constexpr char kReadCommunity[] = "READ_COMMUNITY";
inline constexpr char kWriteCommunity[] = "WRITE_COMMUNITY";
inline constexpr char kTrapCommunity[] = "TRAP_COMMUNITY";
inline constexpr char kUseHostList[] = "USE_HOST_LIST";
inline constexpr char kValidHost[] = "VALID_HOST";
inline constexpr char kTrapTarget[] = "TRAP_TARGET";

// Value texts.
inline constexpr char kFalse[] = "0";
inline constexpr char kTrue[] = "1";
inline constexpr char kDuplexFull[] = "FULL";
inline constexpr char kDuplexHalf[] = "HALF";
inline constexpr char kAdaptive[] = "ADAPTIVE";
inline constexpr int kSpeed10 = 10;
inline constexpr int kSpeed100 = 100;

// Limits the reader enforces beyond the device's own: the text lengths (textlimits.h), the
// counts of CLUMDevice, the gains and thresholds of CLUMChannel and the polling ids
// (devicetypes.h) are the model's.
inline constexpr int kMaxGpio = 8;
inline constexpr int kMaxCodingProfile = 27;
inline constexpr int kMaxDestChannel = 15;

// Files larger than this are not setup files; refusing them bounds what a read allocates.
inline constexpr std::size_t kMaxFileSize = 4u << 20;

} // namespace lumo::setupfile
