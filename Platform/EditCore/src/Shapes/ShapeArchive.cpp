/*
 * Saves the shape tables of a list of steps into a serializer node and rebuilds them from it. Save
 * writes a shared record, table or picture once and then refers to it by number or name. Load
 * reads records, then tables, then steps, because each stage looks things up in the one before.
 * Frames travel outside the node, in a map keyed by picture name. Steps are stored by their place
 * in the id list, so Load needs its ids in the order Save was given.
 */
#include "Shapes/ShapeArchive.h"

#include "Render/FrameTools.h"

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <set>

namespace Zelbor {
namespace DovizIded {
namespace {

const std::string KEY_RECORDS = "records";
// Used in two places: for the shape object inside the record list, and for the number of a record
// inside a table entry.
const std::string KEY_RECORD = "record";
const std::string KEY_TABLES = "tables";
const std::string KEY_ENTRIES = "entries";
const std::string KEY_PICTURE = "picture";
const std::string KEY_REVISION = "revision";
const std::string KEY_STEPS = "steps";
const std::string KEY_STEP = "step";
const std::string KEY_TABLE = "table";
const std::string KEY_CLEARS = "clearsCustomFrames";
const std::string KEY_NEXT_ID = "nextId";
const std::string KEY_NEXT_REVISION = "nextRevision";

// Does not return, so the code after a failed check can rely on the checked value.
[[noreturn]] void FailShapes(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane("The saved shapes are damaged: " + description))
                          << TagDovizIdedErrorCode(OpenFileError));
}

}  // namespace

// Collects the distinct frames of the given steps, in step order, with a stamp for those that have
// a usable revision. Frames are told apart by address, not by content.
std::vector<ShapeArchive::Picture> ShapeArchive::Pictures(const std::vector<std::uint64_t>& stepIds,
                                                          const Steps& steps)
{
    std::vector<Picture> pictures;
    std::set<const Proc::IDataVideo*> seen;
    // A stamp names one picture only, whatever a restored store says of its revisions.
    std::map<std::string, const Proc::IDataVideo*> stamped;
    std::set<const ShapeTable*> tables;
    for (const std::uint64_t id : stepIds) {
        const auto own = steps.find(id);
        // Skips an id without a step, a step without a table, and a table already visited through
        // an earlier step.
        if (own == steps.end() || !own->second.table || !tables.insert(own->second.table.get()).second)
            continue;
        for (const ShapeEntry& entry : *own->second.table) {
            if (!entry.frame || !seen.insert(entry.frame.get()).second)
                continue;
            // Revision 7 gives "shape7"; a revision of 0 or less gives no stamp.
            std::string stamp = entry.revision > 0 ? "shape" + std::to_string(entry.revision) : std::string();
            // When two frames carry the same revision, the first keeps the stamp and the later one
            // is listed without it.
            if (!stamp.empty() && !stamped.emplace(stamp, entry.frame.get()).second)
                stamp.clear();
            pictures.push_back({entry.frame, stamp});
        }
    }
    return pictures;
}

// Adds pictures and stamps to the caller's maps under names such as "shape-0", replacing entries
// with the same name and leaving others alone. Entries must hold a record, since it is
// dereferenced.
void ShapeArchive::Save(const SP<RudidUtil::ISerializer>& node,
                        std::map<std::string, SP<Proc::IDataVideo>>& frames,
                        std::map<std::string, std::string>& stamps, const std::vector<std::uint64_t>& stepIds,
                        const Steps& steps, std::int32_t nextId, int nextRevision)
{
    std::map<const Proc::IDataVideo*, std::string> pictureStamps;
    for (const Picture& picture : Pictures(stepIds, steps)) {
        if (!picture.stamp.empty())
            pictureStamps[picture.frame.get()] = picture.stamp;
    }
    // These maps go from an object's address to the number or name it was given, which is how
    // shared objects are recognised.
    std::map<const ShapeInfoBase*, int> records;
    std::map<const Proc::IDataVideo*, std::string> pictures;
    std::map<const ShapeTable*, int> tables;
    const SP<RudidUtil::ISerializerCollection> recordList = node->CreateCollection(KEY_RECORDS);
    const SP<RudidUtil::ISerializerCollection> tableList = node->CreateCollection(KEY_TABLES);
    const SP<RudidUtil::ISerializerCollection> stepList = node->CreateCollection(KEY_STEPS);
    for (std::size_t index = 0; index < stepIds.size(); ++index) {
        const auto own = steps.find(stepIds[index]);
        if (own == steps.end() || !own->second.table)
            continue;
        const ShapeTable& table = *own->second.table;
        auto known = tables.find(&table);
        if (known == tables.end()) {
            // The size is taken before the insertion, so the first table gets 0, the same as its
            // place in the stored list. Load depends on that match.
            known = tables.emplace(&table, static_cast<int>(tables.size())).first;
            const SP<RudidUtil::ISerializerCollection> entries =
                tableList->AddElement()->CreateCollection(KEY_ENTRIES);
            for (const ShapeEntry& entry : table) {
                const SP<RudidUtil::ISerializer> element = entries->AddElement();
                auto record = records.find(entry.record.get());
                if (record == records.end()) {
                    // Records are numbered across all tables, so a shape that stays the same from
                    // one step to the next is stored once.
                    record = records.emplace(entry.record.get(), static_cast<int>(records.size())).first;
                    recordList->AddElement()->WriteObject(KEY_RECORD, ShapeInfo(*entry.record));
                }
                element->WriteInt(KEY_RECORD, record->second);
                element->WriteInt(KEY_REVISION, entry.revision);
                if (entry.frame) {
                    auto picture = pictures.find(entry.frame.get());
                    if (picture == pictures.end()) {
                        picture =
                            pictures.emplace(entry.frame.get(), "shape-" + std::to_string(pictures.size()))
                                .first;
                        frames[picture->second] = entry.frame;
                        const auto stamp = pictureStamps.find(entry.frame.get());
                        // A picture without a stamp gets no entry in stamps, instead of an empty
                        // one.
                        if (stamp != pictureStamps.end())
                            stamps[picture->second] = stamp->second;
                    }
                    element->WriteString(KEY_PICTURE, picture->second);
                }
            }
        }
        const SP<RudidUtil::ISerializer> step = stepList->AddElement();
        // The place in stepIds is written, not the id, so the steps may have other ids when
        // loaded. Skipped steps leave gaps: with a table for the first and third id, 0 and 2 are
        // stored.
        step->WriteInt(KEY_STEP, static_cast<int>(index));
        step->WriteInt(KEY_TABLE, known->second);
        step->WriteBool(KEY_CLEARS, own->second.clearsCustomFrames);
    }
    node->WriteInt(KEY_NEXT_ID, nextId);
    node->WriteInt(KEY_NEXT_REVISION, nextRevision);
}

ShapeArchive::Loaded ShapeArchive::Load(const SP<const RudidUtil::ISerializer>& node,
                                        const std::map<std::string, SP<Proc::IDataVideo>>& frames,
                                        const std::vector<std::uint64_t>& stepIds)
{
    const SP<const RudidUtil::ISerializerCollection> recordList = node->GetCollection(KEY_RECORDS);
    const SP<const RudidUtil::ISerializerCollection> tableList = node->GetCollection(KEY_TABLES);
    const SP<const RudidUtil::ISerializerCollection> stepList = node->GetCollection(KEY_STEPS);
    // At most 65536 elements are accepted per list, checked before reading starts.
    const std::size_t limit = 1u << 16;
    if ((recordList && recordList->Count() > limit) || (tableList && tableList->Count() > limit) ||
        (stepList && stepList->Count() > limit))
        FailShapes("too many records");

    std::vector<ShapeInfoBase::ConstPtr> records;
    // A missing list is treated as empty, here and for the tables and steps below.
    for (std::size_t i = 0; recordList && i < recordList->Count(); ++i) {
        ShapeInfo record;
        if (!recordList->At(i)->ReadObject(KEY_RECORD, record) || record.IsEmpty())
            FailShapes("record " + std::to_string(i) + " is missing");
        records.push_back(record.GetImpl());
    }
    std::vector<ShapeTablePtr> tables;
    for (std::size_t i = 0; tableList && i < tableList->Count(); ++i) {
        auto table = std::make_shared<ShapeTable>();
        const SP<const RudidUtil::ISerializerCollection> entries =
            tableList->At(i)->GetCollection(KEY_ENTRIES);
        if (entries && entries->Count() > limit)
            FailShapes("a table is too long");
        for (std::size_t e = 0; entries && e < entries->Count(); ++e) {
            const SP<const RudidUtil::ISerializer> element = entries->At(e);
            // The fallback of -1 sends a missing number into the same failure as one out of range.
            const int record = element->ReadInt(KEY_RECORD, -1);
            if (record < 0 || record >= static_cast<int>(records.size()))
                FailShapes("a table names a record it does not have");
            ShapeEntry entry;
            entry.record = records[static_cast<std::size_t>(record)];
            entry.revision = element->ReadInt(KEY_REVISION, 0);
            // An entry without a picture is valid and keeps an empty frame; a name that is not in
            // the map is an error.
            if (element->Has(KEY_PICTURE)) {
                const auto picture = frames.find(element->ReadString(KEY_PICTURE, std::string()));
                if (picture == frames.end())
                    FailShapes("a picture is missing");
                entry.frame = FrameTools::ToWorkingFormat(picture->second);
            }
            table->push_back(entry);
        }
        tables.push_back(table);
    }
    Loaded loaded;
    for (std::size_t i = 0; stepList && i < stepList->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> element = stepList->At(i);
        const int step = element->ReadInt(KEY_STEP, -1);
        const int table = element->ReadInt(KEY_TABLE, -1);
        // Both numbers are checked before use: with 3 ids, a step of 3 fails, as 2 is the last
        // place.
        if (step < 0 || step >= static_cast<int>(stepIds.size()) || table < 0 ||
            table >= static_cast<int>(tables.size()))
            FailShapes("a table belongs to no step");
        ShapeStep shapes;
        // Steps that name the same table share one object again, as they did when saved.
        shapes.table = tables[static_cast<std::size_t>(table)];
        shapes.clearsCustomFrames = element->ReadBool(KEY_CLEARS, false);
        // If two elements name the same step, the later one wins.
        loaded.steps[stepIds[static_cast<std::size_t>(step)]] = shapes;
    }
    loaded.nextId = node->ReadInt(KEY_NEXT_ID, 0);
    // The fallback is 1 because revision 0 stands for a picture without a stamp.
    loaded.nextRevision = node->ReadInt(KEY_NEXT_REVISION, 1);
    return loaded;
}

}  // namespace DovizIded
}  // namespace Zelbor
