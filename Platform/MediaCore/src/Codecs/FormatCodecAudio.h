/*
 * Joins the IFormatCodecAudio interface to FormatCodecBase's storage. The description data lives
 * in the bases; this class adds the audio media type, cloning and a reference count.
 */
#pragma once

#include <MediaCore/Codecs/IFormatCodecAudio.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include "Codecs/FormatCodecBase.h"

namespace Zelbor {
namespace Conf {

class FormatCodecAudio : public virtual IFormatCodecAudio, public FormatCodecBase
{
public:
    FormatCodecAudio() = default;
    FormatCodecAudio(const FormatCodecAudio& other) = default;
    ~FormatCodecAudio() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    int GetMediaType() const override { return MEDIA_TYPE_AUDIO; }
    SP<IFormatCodecAudio> Clone() const override;

private:
    RefCountImpl m_refCount;
};

}  // namespace Conf
}  // namespace Zelbor
