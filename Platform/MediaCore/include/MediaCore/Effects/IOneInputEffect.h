#pragma once

#include <MediaCore/Effects/IEffect.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

// An effect of one input, changed in place or replaced.
class MEDIACORE_EXPORT IOneInputEffect : public virtual IEffect
{
public:
    using IEffect::ProcessData;

    virtual void ProcessData(SP<IData>& data) = 0;

    // Exactly one element; the (possibly replaced) element is returned.
    SP<IData> ProcessData(const std::vector<SP<IData>>& data) override
    {
        if (data.size() != 1)
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("incorrect data count")));
        SP<IData> result = data.front();
        ProcessData(result);
        return result;
    }

    ~IOneInputEffect() override;
};

}  // namespace Proc
}  // namespace Zelbor
