/*
 * Joins the IFormatCodecVideo interface to FormatCodecBase's storage. The description data lives
 * in the bases; this class adds the video media type, cloning and a reference count.
 */
#pragma once

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include "Codecs/FormatCodecBase.h"

namespace Zelbor {
namespace Conf {

class FormatCodecVideo : public virtual IFormatCodecVideo, public FormatCodecBase
{
public:
    FormatCodecVideo() = default;
    FormatCodecVideo(const FormatCodecVideo& other) = default;
    ~FormatCodecVideo() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    int GetMediaType() const override { return MEDIA_TYPE_VIDEO; }
    SP<IFormatCodecVideo> Clone() const override;

private:
    RefCountImpl m_refCount;
};

}  // namespace Conf
}  // namespace Zelbor
