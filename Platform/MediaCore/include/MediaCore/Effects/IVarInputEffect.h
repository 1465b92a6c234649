#pragma once

#include <MediaCore/Effects/IEffect.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

// An effect of any number of inputs giving one result.
class MEDIACORE_EXPORT IVarInputEffect : public virtual IEffect
{
public:
    // At least one element; returns what Process gives.
    SP<IData> ProcessData(const std::vector<SP<IData>>& data) override
    {
        if (data.empty())
            BOOST_THROW_EXCEPTION(AddStack(std::logic_error("invalid data count")));
        return Process(data);
    }

    virtual SP<IData> Process(const std::vector<SP<IData>>& data) = 0;

    ~IVarInputEffect() override;
};

}  // namespace Proc
}  // namespace Zelbor
