/*
 * Implements a handle that may hold a shape record or be empty, and the table that creates records
 * by class id. Copies of a handle refer to the same record, while Clone and Crop produce a handle
 * with a record of its own. Loading takes the serializer's name as the class id, looks up its
 * creator and lets the new record read itself.
 */
#include <EditCore/Shapes/ShapeInfo.h>

#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <functional>
#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace {

using Creator = std::function<ShapeInfoBase::Ptr()>;

// R needs a CLASS_ID and a default constructor; its contents come later from Deserialize.
template <class R>
std::pair<std::string, Creator> Entry()
{
    return {R::CLASS_ID, [] { return ShapeInfoBase::Ptr(new R()); }};
}

// A record class has to be listed here to be loaded, as CreateRecord throws for other ids. The
// table is built on the first call.
const std::vector<std::pair<std::string, Creator>>& Creators()
{
    static const std::vector<std::pair<std::string, Creator>> creators = {
        Entry<TextInfo>(),    Entry<PixmapInfo>(),  Entry<ForegroundInfo>(),
        Entry<BalloonInfo>(), Entry<LassoInfo>(),   Entry<GroupInfo>(),
        Entry<BorderInfo>(),  Entry<CollageInfo>(), Entry<TranscalableImageInfo>(),
    };
    return creators;
}

}  // namespace

ShapeInfo::ShapeInfo() = default;

// Clones, so later changes to the caller's record do not reach the handle; the constructor from a
// Ptr below keeps the given record itself.
ShapeInfo::ShapeInfo(const ShapeInfoBase& record) : m_record(record.Clone()) {}

ShapeInfo::ShapeInfo(const ShapeInfoBase::Ptr& record) : m_record(record) {}

ShapeInfo::ShapeInfo(const ShapeInfo& other) = default;

ShapeInfo& ShapeInfo::operator=(const ShapeInfo& other) = default;

ShapeInfo::~ShapeInfo() = default;

// A const handle still gives a record that can be changed, and the change shows in the handles
// sharing it. Throws on an empty handle.
ShapeInfoBase* ShapeInfo::operator->() const
{
    if (!m_record)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The shape handle holds no record")));
    return m_record.get();
}

ShapeInfoBase& ShapeInfo::operator*() const
{
    return *operator->();
}

ShapeInfo ShapeInfo::Clone() const
{
    return m_record ? ShapeInfo(m_record->Clone()) : ShapeInfo();
}

ShapeInfo ShapeInfo::Crop(const Conf::FrameInfo& frame, const ROI& roi) const
{
    ShapeInfo copy = Clone();
    if (copy.m_record)
        copy.m_record->Crop(frame, roi);
    return copy;
}

// Compares the records' contents, not their identity. Two empty handles are equal; an empty and a
// filled one are not.
bool ShapeInfo::operator==(const ShapeInfo& other) const
{
    if (!m_record || !other.m_record)
        return !m_record && !other.m_record;
    return *m_record == *other.m_record;
}

const std::string& ShapeInfo::GetClassId() const
{
    // Static, because the result is returned by reference and must outlive the call.
    static const std::string none;
    return m_record ? m_record->GetClassId() : none;
}

void ShapeInfo::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    if (m_record)
        m_record->Serialize(serializer);
}

void ShapeInfo::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    if (!serializer)
        return;
    const std::string classId = serializer->GetName();
    if (!classId.empty()) {
        // The record is assigned after it has been read completely, so an exception from an
        // unknown class or from reading leaves the handle as it was.
        ShapeInfoBase::Ptr record = CreateRecord(classId);
        record->Deserialize(serializer);
        m_record = record;
    } else if (m_record) {
        // Without a name the held record is read in place, which handles sharing it also see.
        m_record->Deserialize(serializer);
    }
}

const std::vector<std::string>& ShapeInfo::GetSerializableClassIdList()
{
    // Derived from the creators, so the listed ids are exactly those CreateRecord accepts.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list;
        for (const auto& entry : Creators())
            list.push_back(entry.first);
        return list;
    }();
    return ids;
}

ShapeInfoBase::Ptr ShapeInfo::CreateRecord(const std::string& classId)
{
    for (const auto& entry : Creators()) {
        if (entry.first == classId)
            return entry.second();
    }
    BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("No shape record of the class " + classId)));
}

}  // namespace DovizIded
}  // namespace Zelbor
