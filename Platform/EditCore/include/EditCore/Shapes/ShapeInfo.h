#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ROI.h>
#include <EditCore/Shapes/ShapeInfoBase.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <FormatInfo/Serialization/ISerializableBase.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The handle shape records travel in between the drawer, the tools and the scene items. Copies of a
// handle share the record (Clone gives a handle to a record of its own); a handle made from a record
// holds a copy of it. An empty handle holds no record.
//
// As a serializable object the handle is its record: written with WriteObject it stands as
// {"name": class id, "data": fields}, and reading such a node makes a record of the class it names.
class EDITCORE_EXPORT ShapeInfo : public RudidUtil::ISerializableBase
{
public:
    // An empty handle.
    ShapeInfo();
    // A handle to a copy of record.
    explicit ShapeInfo(const ShapeInfoBase& record);
    // A handle to record itself.
    explicit ShapeInfo(const ShapeInfoBase::Ptr& record);
    ShapeInfo(const ShapeInfo& other);
    ShapeInfo& operator=(const ShapeInfo& other);
    ~ShapeInfo() override;

    bool IsEmpty() const { return !m_record; }
    explicit operator bool() const { return static_cast<bool>(m_record); }
    const ShapeInfoBase::Ptr& GetImpl() const { return m_record; }

    // The record; DovizIdedException for an empty handle.
    ShapeInfoBase* operator->() const;
    ShapeInfoBase& operator*() const;

    // A handle to a copy of the record; empty for an empty handle.
    ShapeInfo Clone() const;
    // A handle to a copy of the record as it shows in the region roi of the frame; empty for an empty
    // handle.
    ShapeInfo Crop(const Conf::FrameInfo& frame, const ROI& roi) const;

    // Both empty, or records that compare equal.
    bool operator==(const ShapeInfo& other) const;
    bool operator!=(const ShapeInfo& other) const { return !(*this == other); }

    // The record's class id; empty for an empty handle.
    const std::string& GetClassId() const override;
    // The record's fields; nothing for an empty handle.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    // A node named by a class id gets a new record of that class, read from the node; a node without a
    // name is read into the record held (nothing for an empty handle); a null node changes nothing.
    // DovizIdedException for a name of no record class.
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    // The class ids of the record classes, in the order of their kinds.
    static const std::vector<std::string>& GetSerializableClassIdList();
    // A new default record of a class; DovizIdedException for a class id of no record class.
    static ShapeInfoBase::Ptr CreateRecord(const std::string& classId);

private:
    ShapeInfoBase::Ptr m_record;
};

}  // namespace DovizIded
}  // namespace Zelbor
