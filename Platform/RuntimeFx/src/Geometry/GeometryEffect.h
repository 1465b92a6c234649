#pragma once

#include "RuntimeEffect.h"

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <PictureParams/ImplRudidNames.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// The implementation name the geometry, colour, blending and alpha effects are registered under.
inline const std::string& ImplName()
{
    return Proc::ImplRudidNames::OPENCV;
}

// The base of this group's effects (I the effect interface, S the settings class): they start with S's
// defaults and keep the frame factory their frames come from.
template <class I, class S>
class GeometryEffect : public RuntimeEffect<I, S>
{
public:
    explicit GeometryEffect(SP<const Proc::IFactoryDataVideo> frameFactory)
        : RuntimeEffect<I, S>(ImplName(), S()), m_frameFactory(std::move(frameFactory))
    {
    }

protected:
    const SP<const Proc::IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }

private:
    SP<const Proc::IFactoryDataVideo> m_frameFactory;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
