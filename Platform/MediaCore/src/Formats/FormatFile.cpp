/*
 * Clones a container description through its copy constructor, trees included.
 */
#include "Formats/FormatFile.h"

namespace Zelbor {
namespace Conf {

FormatFile::~FormatFile() = default;

SP<IFormatFile> FormatFile::Clone() const
{
    return SP<IFormatFile>(new FormatFile(*this));
}

}  // namespace Conf
}  // namespace Zelbor
