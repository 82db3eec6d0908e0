#pragma once
// Writes one device's configuration as a setup file.
#include <string>

#include "model/setupfileoptions.h"
#include "platform/atomicfile.h"

namespace tinyxml2 {
class XMLNode;
}

namespace lumo {

class CLUMDevice;

// The whole document as the file holds it.
std::string FormatSetupFile(const CLUMDevice& device, const SetupFileOptions& options,
                            const SetupFileStamp& stamp);

// Writes the document through a temporary file that replaces path only once it is complete,
// after the look every save takes (platform/atomicfile.h): false when anything failed, and then
// an older file at path, or whatever stands there, is untouched; failure, when given, receives
// what failed.
bool SaveSetupFile(const CLUMDevice& device, const std::string& path,
                   const SetupFileOptions& options, const SetupFileStamp& stamp,
                   FileSaveFailure* failure = nullptr);

// Appends the DEVICE element with all its sections to parent (a document or an element).
void WriteDeviceXml(tinyxml2::XMLNode& parent, const CLUMDevice& device,
                    const SetupFileOptions& options);

// How many CHANNEL elements the device gets: the channel count bounded by the records that
// exist, less the keypanel's auxiliary channel when it is hidden; never below 0.
int SetupChannelCount(const CLUMDevice& device, const SetupFileOptions& options);

} // namespace lumo
