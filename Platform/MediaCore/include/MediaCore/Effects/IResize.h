#pragma once

#include <MediaCore/Effects/IOneInputEffectVideo.h>

#include <string>

namespace Zelbor {
namespace Proc {

// The resizer: scales a frame to the size its settings give.
class MEDIACORE_EXPORT IResize : public virtual IOneInputEffectVideo
{
public:
    // The class identifier the resizer is registered under (that of its settings).
    static const std::string& CLASS_ID;

    ~IResize() override;
};

}  // namespace Proc
}  // namespace Zelbor
