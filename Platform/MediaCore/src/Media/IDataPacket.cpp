#include <MediaCore/Media/IDataPacket.h>

namespace Zelbor {
namespace Proc {

IDataPacket::~IDataPacket() = default;

}  // namespace Proc
}  // namespace Zelbor
