#pragma once

#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvanePresetsUtil/EffectPresets/CustomToolBox.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;

namespace TirvaneRetouch {

// The retouch items in four collapsible groups (skin, eyes, lips, other), one button per item. The list owns
// the item settings, built from its fixed table, and announces the item the user picks.
class TIRVANERETOUCH_EXPORT RetouchList : public TirvanePresets::CustomToolBox, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    struct RetouchGroup
    {
        std::string name;
        std::vector<RetouchSettingPtr> settings;
    };

    explicit RetouchList(QWidget* parent = nullptr);
    ~RetouchList() override;

    // Builds one page per group with the item buttons and initializes every item with the paint tool.
    void Initialize(std::shared_ptr<IPaintTool> paintTool);
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // Reopens the named item for settings found in the document.
    void SetupRetouch(const std::string& name, const DovizIded::EffectsSettings& settings);
    void UpdateNames();

    const std::vector<RetouchGroup>& GetGroups() const { return groups; }
    // The named item, or an empty pointer.
    RetouchSettingPtr FindRetouch(const std::string& name) const;

public slots:
    // Expands the group of the named item; a name no item has expands every group in turn.
    void ActivateGroupForRetouch(std::string retouchName);

signals:
    void openRetouchSettings(RetouchSettingPtr retouchSetting);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::vector<RetouchGroup> groups;
};

// The description shown for an item, looked up by its key ("WrinklesTooltip", "RedeyeTooltip"…);
// std::invalid_argument for a key that has none.
TIRVANERETOUCH_EXPORT IRetouchSetting::ToolTipSetting::StringGetter GetToolTipTextGetter(const QString& key);

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneRetouch::RetouchSettingPtr)
