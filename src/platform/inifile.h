#pragma once
// The settings file as a whole, in the INI form of Qt's QSettings (inivalue.h, inikey.h). A value's
// key is its path from the top, parts joined by '/': in the file its first part names the section
// ("[Settings]") and the rest is the key ("Devices\AutoConnect=1"); keys of the top stand under
// "[General]". Reading takes a file line by line as QSettings does: comments (';'), blank
// lines, blanks around keys and values, quoted values over several lines, lines continued with
// '\', a section named twice; a line it cannot read is passed over, so any bytes read as some
// values. Writing puts sections and keys in QSettings' order, so that a file is written as
// QSettings would write the same values.
// Reading takes time and room in proportion to the file, whatever its bytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/atomicfile.h"
#include "platform/inikey.h"
#include "platform/inivalue.h"
#include "platform/inivalues.h"

namespace lumo {

IniValues ParseIniFile(std::string_view contents);
std::string FormatIniFile(const IniValues& values);
// The same, or nothing where the file would be larger than maxSize: that is found before much
// more than maxSize is built, and before any of it where its keys and values alone pass it. A
// file names a section's parts below its first once for all its keys, where the written form
// names them on every key's line, so a small file's values can come to a file of the square of
// its size. tooLarge, when given, then learns the section whose lines take the most of it
// (FileSaveFailure::tooLargeSection), or that the file would be too large without any one
// section's lines (tooManyKeys).
std::optional<std::string> FormatIniFile(const IniValues& values, std::size_t maxSize,
                                         FileSaveFailure* tooLarge = nullptr);

// Where a written form goes as it is made, a piece at a time.
class IniFileSink
{
public:
    virtual ~IniFileSink() = default;
    virtual void Put(std::string_view piece) = 0;
};
// The same, put to sink in pieces of some tens of kilobytes as it is made, so that the text is
// never held whole; false where the file would be larger than maxSize, found as above, before
// sink has taken more than maxSize of it.
bool FormatIniFile(const IniValues& values, std::size_t maxSize, IniFileSink& sink,
                   FileSaveFailure* tooLarge = nullptr);

// Whether a key read from a file comes back as itself once the file is written and read again.
// The form cannot hold a key with an empty part ("/a", "a//b", "a/"), and QSettings writes a
// section named "general" in any spelling as "General". No profile names such a key; a
// hand-edited file may hold one.
bool IsStableIniKey(std::string_view key);

} // namespace lumo
