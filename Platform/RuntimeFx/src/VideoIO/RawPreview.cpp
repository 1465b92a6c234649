/*
 * Forwards both calls to the RAW module's table, so the first call loads the module and throws if
 * that fails.
 */
#include "VideoIO/RawPreview.h"

#include "VideoIO/RawModule.h"

namespace Zelbor {
namespace RuntimeFx {
namespace VideoIO {

SP<Proc::IBlob> RawPreview::FromFile(const ioPath& path)
{
    return RawModule::Get().fromFile(path);
}

SP<Proc::IBlob> RawPreview::FromBlob(const SP<Proc::IBlob>& data)
{
    return RawModule::Get().fromBlob(data);
}

}  // namespace VideoIO
}  // namespace RuntimeFx
}  // namespace Zelbor
