/*
 * Defines the string keys and values that settings, configuration files and save options are read
 * and written with. Readers and writers share these constants, so both sides agree on the
 * spelling. Changing a literal changes the stored format: data written under the old key would no
 * longer be found.
 */
#include <FormatInfo/Settings/SettingsKeys.h>

namespace Zelbor {
namespace RudidUtil {
namespace Settings {

const std::string TEMP_DIR_PATH = "TempDirPath";
const std::string KEY_DOWNLOAD_BACKGROUND_UPDATE = "DownloadBackgroundUpdate";
const bool DEFAULT_DOWNLOAD_BACKGROUND_UPDATE = true;
const std::string WRITE_EXTENDED_LOG = "WriteExtendedLog";
const std::string FORMAT_SAVE_SETTINGS = "FormatSaveSettings";

namespace EffectInfo {
const std::string KEY_NAME = "name";
const std::string KEY_GROUP = "group";
const std::string TAG_SETTINGS = "settings";
const std::string TAG_SETTINGS_PREVIEW = "settings_preview";
}  // namespace EffectInfo

namespace ConfigData {
// The array or keyed object that holds a configuration's elements; the parsers in the tests look
// it up by this key.
const std::string ITEMS = "items";
const std::string CONTROLLER = "controller";
const std::string INTENSITY = "intensity";
const std::string EDITABLE = "editable";
}  // namespace ConfigData

namespace SaveOptions {
namespace Tiff {
const std::string TAG_COMPRESSION_ALGORITHM = "compressionAlgorithm";
// The four compression values must stay distinct, which the format settings test checks by
// counting them in a set.
const std::string VAL_COMPRESSION_ALGORITHM_RAW = "none";
const std::string VAL_COMPRESSION_ALGORITHM_PACKBITS = "packbits";
const std::string VAL_COMPRESSION_ALGORITHM_LZW = "lzw";
const std::string VAL_COMPRESSION_ALGORITHM_DEFLATE = "deflate";
}  // namespace Tiff
}  // namespace SaveOptions

}  // namespace Settings
}  // namespace RudidUtil
}  // namespace Zelbor
