#pragma once

#include <TirvaneUtil/UI/Tools/IToolWidget.h>

namespace Zelbor {
namespace Tirvane {

// The mix-in every tool plug-in's panel inherits beside its QWidget.
class TIRVANEUTIL_EXPORT ToolWidget : public IToolWidget
{
public:
    ToolWidget(DovizIded::IToolsId::Value id, const std::weak_ptr<IPaintTool>& paintTool);
    ~ToolWidget() override;

    DovizIded::IToolsId::Value GetId() const override;
    std::shared_ptr<IPaintTool> GetPaintTool() const override;

private:
    DovizIded::IToolsId::Value m_id;
    std::weak_ptr<IPaintTool> m_paintTool;
};

}  // namespace Tirvane
}  // namespace Zelbor
