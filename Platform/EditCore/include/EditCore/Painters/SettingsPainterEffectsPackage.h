#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <array>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The part of the painters of an effects-package run: the package of the document the run edits, the
// preset being edited and the run flag, which the panels set before they hand the painter over (the
// run's effects go into the named package). Of the two further flags the second is the reset flag: a run
// under a painter that has it begins its package anew on the current image, even when the current step
// is of that package. The first further flag and the four further values belong to the drawer; the panels
// leave them at false and 0. All of them are copied, compared and written with the rest.
class EDITCORE_EXPORT SettingsPainterEffectsPackage : public virtual SettingsPainter
{
public:
    static constexpr std::size_t FURTHER_FLAG_COUNT = 2;
    static constexpr std::size_t FURTHER_VALUE_COUNT = 4;

    const std::string& GetPackageName() const { return m_packageName; }
    void SetPackageName(const std::string& name) { m_packageName = name; }
    const std::string& GetPresetId() const { return m_presetId; }
    void SetPresetId(const std::string& presetId) { m_presetId = presetId; }
    bool GetRunFlag() const { return m_runFlag; }
    void SetRunFlag(bool run) { m_runFlag = run; }

    // The reset flag is the further flag of this index (it keeps that place when written).
    static constexpr std::size_t RESET_BASIC_FRAME_FLAG = 1;
    bool GetResetBasicFrame() const { return m_furtherFlags[RESET_BASIC_FRAME_FLAG]; }
    void SetResetBasicFrame(bool reset) { m_furtherFlags[RESET_BASIC_FRAME_FLAG] = reset; }

    // index below FURTHER_FLAG_COUNT and FURTHER_VALUE_COUNT (std::out_of_range otherwise).
    bool GetFurtherFlag(std::size_t index) const { return m_furtherFlags.at(index); }
    void SetFurtherFlag(std::size_t index, bool value) { m_furtherFlags.at(index) = value; }
    std::int32_t GetFurtherValue(std::size_t index) const { return m_furtherValues.at(index); }
    void SetFurtherValue(std::size_t index, std::int32_t value) { m_furtherValues.at(index) = value; }

protected:
    SettingsPainterEffectsPackage() = default;
    SettingsPainterEffectsPackage(const SettingsPainterEffectsPackage& other) = default;
    ~SettingsPainterEffectsPackage() override;

    void SerializePackage(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializePackage(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsPackage(const SettingsPainterEffectsPackage& other) const;

private:
    std::string m_packageName;
    std::string m_presetId;
    bool m_runFlag = false;
    std::array<bool, FURTHER_FLAG_COUNT> m_furtherFlags{};
    std::array<std::int32_t, FURTHER_VALUE_COUNT> m_furtherValues{};
};

}  // namespace DovizIded
}  // namespace Zelbor
