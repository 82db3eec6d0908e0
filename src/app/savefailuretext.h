#pragma once
// What the user reads of a save of one of the program's files that wrote nothing: the path, the
// step that failed and the system's reason, and what became of the file: an old file keeps
// what it held; where there was none, or not even its folder, nothing was written; what stands
// in the file's place (a folder, a pipe) is named and left as it is. A path that is a symbolic
// link is named by the file it leads to, which is the one not written. A link that was not
// followed, or a name of a folder, is told as the reason.
#include <cstdint>
#include <string>

#include <QString>

#include "platform/folders.h"
#include "res/stringids.h"

namespace lumo {

// String ids of one kind of file's messages: "%1" the path and "%2" the reason; the folder's
// message has "%2" the folder and "%3" the reason; the message of something in the way has
// "%2" what it is; the message of contents too large has "%2" the size the program reads and
// "%3" the section, that of contents too large for their many keys (no one section to blame)
// "%2" the size. Those of value 0 are left out: a folder that cannot be made is told as
// nothing written, contents too large with the system's reason.
struct SaveFailureTexts
{
    std::uint32_t oldFileKept;
    std::uint32_t nothingWritten;
    std::uint32_t folderNotMade = 0;
    std::uint32_t inTheWay = 0;
    std::uint32_t tooLarge = 0;
    std::uint32_t tooManyKeys = 0;
    // Added where the save held changes that the file lacks.
    std::uint32_t changesLost = 0;
    // Added where the folder cannot be made: where the folder can be changed.
    std::uint32_t folderHint = 0;
};

// The catalog is written at every close, changed or not: only a save that held changes says that
// they are not in the file. Its folder comes from the settings, which may name one that cannot
// be made here (a settings file brought from another home).
inline constexpr SaveFailureTexts kCatalogSaveTexts{.oldFileKept = IDS_CATALOG_NOT_SAVED,
                                                    .nothingWritten = IDS_CATALOG_NOT_WRITTEN,
                                                    .folderNotMade = IDS_CATALOG_FOLDER_NOT_MADE,
                                                    .inTheWay = IDS_CATALOG_IN_THE_WAY,
                                                    .changesLost = IDS_CATALOG_CHANGES_NOT_KEPT,
                                                    .folderHint = IDS_DATA_FOLDER_HINT};
// A setup file goes where the user picked, into a folder that is there: none is made for it.
inline constexpr SaveFailureTexts kSetupFileSaveTexts{.oldFileKept = IDS_SETUP_FILE_NOT_SAVED,
                                                      .nothingWritten = IDS_SETUP_FILE_NOT_WRITTEN,
                                                      .inTheWay = IDS_SETUP_FILE_IN_THE_WAY};
// The settings while a window is open: the program keeps the changes for the session.
inline constexpr SaveFailureTexts kSettingsSaveTexts{
    IDS_SETTINGS_NOT_SAVED,  IDS_SETTINGS_NOT_WRITTEN, IDS_SETTINGS_FOLDER_NOT_MADE,
    IDS_SETTINGS_IN_THE_WAY, IDS_SETTINGS_TOO_LARGE,   IDS_SETTINGS_TOO_MANY_KEYS};
// With no window left, or the last one closing, the program ends: the changes are not kept for
// any session.
inline constexpr SaveFailureTexts kSettingsSaveAtCloseTexts{
    IDS_SETTINGS_NOT_SAVED_AT_CLOSE,       IDS_SETTINGS_NOT_WRITTEN_AT_CLOSE,
    IDS_SETTINGS_FOLDER_NOT_MADE_AT_CLOSE, IDS_SETTINGS_IN_THE_WAY_AT_CLOSE,
    IDS_SETTINGS_TOO_LARGE_AT_CLOSE,       IDS_SETTINGS_TOO_MANY_KEYS_AT_CLOSE};

QString SaveFailureText(const std::string& path, const FileSaveFailure& failure,
                        const SaveFailureTexts& texts);

// "a folder", "a pipe" ... as a message names what stands in a file's place; Nothing and Regular
// name nothing.
QString FileKindText(FileKind kind);

} // namespace lumo
