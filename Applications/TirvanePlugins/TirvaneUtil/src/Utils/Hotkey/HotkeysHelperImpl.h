#pragma once

#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>

#include <FormatInfo/Config/IParserConfigBase.h>

namespace Zelbor {
namespace Tirvane {

// Reads and writes the two hotkey files through the configuration loader.
class HotkeysHelper::HotkeysHelperImpl : public RudidUtil::Config::IParserConfigBase
{
public:
    explicit HotkeysHelperImpl(std::vector<std::string> loadedPlugins);
    ~HotkeysHelperImpl() override;

    // Reads the file; the default table when isDefault. Failures are logged, never thrown: what was read
    // before a failure stays.
    void loadHotkeys(const std::string& file, bool isDefault);

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    HotkeyGroups groups;
    std::vector<std::list<QString>> order;

private:
    // A hotkey of the user's file that the default table does not know (its tool did not load, say):
    // kept as read and written back unchanged.
    struct CarriedEntry
    {
        QString name;
        std::string primary;
        std::string secondary;
    };
    using CarriedGroup = std::pair<std::string, std::vector<CarriedEntry>>;

    void Carry(const std::string& group, CarriedEntry entry);
    bool PluginsLoaded(const SP<const RudidUtil::ISerializer>& sequence) const;

    std::vector<std::string> m_plugins;
    std::string m_file;
    std::vector<CarriedGroup> m_carried;
};

}  // namespace Tirvane
}  // namespace Zelbor
