#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace ImplNames {

// Implementation names under which effects are registered and asked for. DEFAULT asks the runtime to
// pick the registered implementation.
MEDIACORE_EXPORT extern const std::string DEFAULT;
MEDIACORE_EXPORT extern const std::string ZELBOR;
MEDIACORE_EXPORT extern const std::string STOCK;
MEDIACORE_EXPORT extern const std::string FFMPEG;

}  // namespace ImplNames
}  // namespace Proc
}  // namespace Zelbor
