#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <memory>

class QGraphicsItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace detail {
class UnrenderableImpl;
}  // namespace detail

// Hides a graphics item while the document renders (RENDERING_STARTED true) and shows it again afterwards
// when it was visible as the run began.
class TIRVANEDRAWINGTOOLS_EXPORT Unrenderable
{
public:
    explicit Unrenderable(QGraphicsItem* item);
    ~Unrenderable();

    Unrenderable(const Unrenderable&) = delete;
    Unrenderable& operator=(const Unrenderable&) = delete;

private:
    std::unique_ptr<detail::UnrenderableImpl> m_impl;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
