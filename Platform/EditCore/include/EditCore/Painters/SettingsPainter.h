#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/ISettingsPainter.h>
#include <EditCore/Statistics/StatisticSettings.h>
#include <EditCore/Tools/ToolsId.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The base of every settings painter, and the plain painter of modes whose strokes the drawer handles
// without settings of their own: the reference count, the drawing-tool name, the statistics event of
// the paint mode and the automatic mark. The tool part starts as no tool (-1); the paint-mode registry
// sets the mode's tool.
//
// The painter classes derive from it virtually. Each class writes its own fields in its serialization
// helpers (SerializePainter here), and every class that can be created puts its parts together in
// Serialize, Deserialize and IsEqualTo, base parts first.
class EDITCORE_EXPORT SettingsPainter : public virtual ISettingsPainter, public virtual ToolsId
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainter> Create();

    SettingsPainter();
    // A fresh count and a copy of every field, the tool part included.
    SettingsPainter(const SettingsPainter& other) = default;
    SettingsPainter& operator=(const SettingsPainter&) = delete;
    ~SettingsPainter() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetDrawingToolName() const override;
    const StatisticSettings& GetStatisticSettings() const override;
    const Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() const override;
    Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() override;
    void SetDrawingToolName(const std::string& name) override;
    void SetStatisticSettings(const StatisticSettings& settings) override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    // The mark of a step painted automatically (the retouch items mark the steps they apply on every
    // detected face); empty for a step painted by hand.
    const std::string& GetAutomaticMark() const { return m_automaticMark; }
    void SetAutomaticMark(const std::string& mark) { m_automaticMark = mark; }

protected:
    // The tool part and the fields of this class.
    void SerializePainter(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializePainter(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsPainter(const SettingsPainter& other) const;

private:
    RefCountImpl m_refCount;
    std::string m_drawingToolName;
    StatisticSettings m_statistics;
    std::string m_automaticMark;
};

}  // namespace DovizIded
}  // namespace Zelbor
