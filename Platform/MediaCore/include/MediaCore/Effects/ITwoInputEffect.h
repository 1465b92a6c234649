#pragma once

#include <MediaCore/Effects/IEffect.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

// An effect of a frame changed in place (or replaced) and a second, read-only input.
class MEDIACORE_EXPORT ITwoInputEffect : public virtual IEffect
{
public:
    using IEffect::ProcessData;

    virtual void ProcessData(SP<IData>& data, const SP<const IData>& second) = 0;

    // Exactly two elements: the in-and-out frame, then the read-only input; returns the first.
    SP<IData> ProcessData(const std::vector<SP<IData>>& data) override
    {
        if (data.size() != 2)
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("invalid data count")));
        SP<IData> result = data[0];
        ProcessData(result, SP<const IData>(data[1]));
        return result;
    }

    ~ITwoInputEffect() override;
};

}  // namespace Proc
}  // namespace Zelbor
