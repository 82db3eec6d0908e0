#pragma once
// Applies a setup file to a device.
#include <string>
#include <string_view>

#include "model/setupfileoptions.h"
#include "platform/readfile.h"

namespace lumo {

class CLUMDevice;

// Reads the file at path and applies it to device. mark decides the change flags of the
// applied configuration values: set (pending changes) or cleared; user entries named in the
// file are always marked changed. False when the file is missing, unreadable, not well-formed
// XML or holds no DEVICE element; then the device is untouched. The device's identity address
// becomes the file's IPADDRESS when that was accepted.
bool LoadSetupFile(CLUMDevice& device, const std::string& path, bool mark,
                   const SetupFileOptions& options);

// The bytes of the file at path, for ReadSetupText: Done, or why not (missing, unreadable,
// larger than any setup file can be, or a FIFO or device, which is never opened).
ReadFileResult ReadSetupFileText(const std::string& path, std::string& contents);

// The same as LoadSetupFile for a document already in memory.
bool ReadSetupText(CLUMDevice& device, std::string_view text, bool mark,
                   const SetupFileOptions& options);

} // namespace lumo
