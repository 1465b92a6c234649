#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Settings {

// Preference holding the temporary folder the user chose (UTF-8, with a trailing separator).
FORMATINFO_EXPORT extern const std::string TEMP_DIR_PATH;
// Preference: whether updates are downloaded in the background (bool), and its value at the first start.
FORMATINFO_EXPORT extern const std::string KEY_DOWNLOAD_BACKGROUND_UPDATE;
FORMATINFO_EXPORT extern const bool DEFAULT_DOWNLOAD_BACKGROUND_UPDATE;
// Preference: the local moment ("yyyyMMddhhmmss") extended logging was switched on, empty when off.
FORMATINFO_EXPORT extern const std::string WRITE_EXTENDED_LOG;
// Prefix of the preference keys under which the last save settings of each format are kept.
FORMATINFO_EXPORT extern const std::string FORMAT_SAVE_SETTINGS;

// Keys of effect and preset records.
namespace EffectInfo {
FORMATINFO_EXPORT extern const std::string KEY_NAME;              // "name"
FORMATINFO_EXPORT extern const std::string KEY_GROUP;             // a favourite's group name
FORMATINFO_EXPORT extern const std::string TAG_SETTINGS;          // "settings"
FORMATINFO_EXPORT extern const std::string TAG_SETTINGS_PREVIEW;  // "settings_preview"
}  // namespace EffectInfo

// Keys of configuration files.
namespace ConfigData {
FORMATINFO_EXPORT extern const std::string ITEMS;       // "items"
FORMATINFO_EXPORT extern const std::string CONTROLLER;  // "controller"
FORMATINFO_EXPORT extern const std::string INTENSITY;   // "intensity"
FORMATINFO_EXPORT extern const std::string EDITABLE;    // a preset group holds user presets
}  // namespace ConfigData

// Save options of the formats that have them.
namespace SaveOptions {
namespace Tiff {
FORMATINFO_EXPORT extern const std::string TAG_COMPRESSION_ALGORITHM;
FORMATINFO_EXPORT extern const std::string VAL_COMPRESSION_ALGORITHM_RAW;  // no compression
FORMATINFO_EXPORT extern const std::string VAL_COMPRESSION_ALGORITHM_PACKBITS;
FORMATINFO_EXPORT extern const std::string VAL_COMPRESSION_ALGORITHM_LZW;
FORMATINFO_EXPORT extern const std::string VAL_COMPRESSION_ALGORITHM_DEFLATE;  // ZIP
}  // namespace Tiff
}  // namespace SaveOptions

}  // namespace Settings
}  // namespace RudidUtil
}  // namespace Zelbor
