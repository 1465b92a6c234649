/*
 * Defines the text keys for metadata sections, blocks and tags, along with a few ready values, so
 * that callers and implementations share one spelling. They are std::string objects with static
 * storage and may be built at program start, so static initialisers in other source files must not
 * rely on them.
 */
#include <MediaCore/Metadata/IImageMetadata.h>

namespace Zelbor {
namespace Proc {

const std::string IImageMetadata::EXIF = "Exif";
const std::string IImageMetadata::IPTC = "Iptc";
const std::string IImageMetadata::XMP = "Xmp";
const std::string IImageMetadata::BASE_INFO_MAIN = "BaseInfoMain";
const std::string IImageMetadata::BASE_INFO_FILE_TIME = "BaseInfoFileTime";

const std::string IImageMetadata::BLOCK_IMAGE = "Image";
const std::string IImageMetadata::BLOCK_RUDID = "Rudid";
const std::string IImageMetadata::BLOCK_GPS = "GPSInfo";
const std::string IImageMetadata::BASE_INFO = "BaseInfo";

const std::string IImageMetadata::TAG_ORIENTATION = "Orientation";
const std::string IImageMetadata::TAG_XRESOLUTION = "XResolution";
const std::string IImageMetadata::TAG_YRESOLUTION = "YResolution";
const std::string IImageMetadata::TAG_RESOLUTION_UOM = "ResolutionUnit";
const std::string IImageMetadata::TAG_ARTIST = "Artist";
const std::string IImageMetadata::TAG_IMAGE_DESCRIPTION = "ImageDescription";
const std::string IImageMetadata::TAG_SOFTWARE = "Software";
const std::string IImageMetadata::TAG_USER_COMMENT = "UserComment";
const std::string IImageMetadata::TAG_DATE_TIME = "DateTime";

// Values are kept as text, as SetTag takes them. In Exif, orientation 1 means the stored rows are
// already upright, and resolution unit 2 means inches.
const std::string IImageMetadata::VAL_ORIENTATION_NORMAL = "1";
const std::string IImageMetadata::VAL_RESOLUTION_UOM_PPI = "2";

const std::string IImageMetadata::TAG_NAME = "TagName";
const std::string IImageMetadata::BLOCK_NAME = "BlockName";
const std::string IImageMetadata::TEXT_VALUE = "TextValue";
const std::string IImageMetadata::VALUE = "Value";

IImageMetadata::~IImageMetadata() = default;

}  // namespace Proc
}  // namespace Zelbor
