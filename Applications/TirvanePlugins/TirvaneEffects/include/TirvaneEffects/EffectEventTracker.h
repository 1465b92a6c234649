#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QMetaType>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// Sends the gallery's usage events to the open document's statistics handler.
class TIRVANEEFFECTS_EXPORT EffectEventTracker : public virtual IWorkspaceUser
{
public:
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    ~EffectEventTracker() override;

    // Nothing is sent for an empty name or without an open document.
    void TrackEvent(const std::string& name, const std::map<std::string, std::string>& parameters) const;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneEffects::EffectEventTracker*)
