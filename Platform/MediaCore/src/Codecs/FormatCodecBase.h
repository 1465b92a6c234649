#pragma once

#include <MediaCore/Codecs/IFormatCodec.h>

#include "Formats/FormatBase.h"

namespace Zelbor {
namespace Conf {

// The private data of every codec description. Clones share the private data, which is never
// changed in place.
class FormatCodecBase : public virtual IFormatCodec, public FormatBase
{
public:
    SP<const Proc::IBlob> GetPrivateData() const override { return m_privateData; }
    void SetPrivateData(const SP<const Proc::IBlob>& data) override { m_privateData = data; }

    bool IsEqual(const IFormat& other) const override;

protected:
    FormatCodecBase() = default;
    FormatCodecBase(const FormatCodecBase& other) = default;
    ~FormatCodecBase() override;

private:
    SP<const Proc::IBlob> m_privateData;
};

}  // namespace Conf
}  // namespace Zelbor
