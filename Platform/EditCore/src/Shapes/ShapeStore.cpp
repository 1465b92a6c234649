/*
 * Keeps a table of shape records and their pictures per history step, keyed by the step's id, so
 * that shapes follow the image through undo and redo. A change copies the current table, edits the
 * copy and parks it in m_pending while a history step is appended inside a transaction. When the
 * frame event of that step is queued, OnFrameQueued attaches the table to the step and posts
 * events for what differs from m_reported, the table last announced; steps appended by other code
 * get an inherited or moved table there. So m_pending must be set before the append and cleared
 * after the run. Rendering, flattening, background removal and archiving are left to helpers.
 */
#include "Shapes/ShapeStore.h"

#include "Document/IDocumentCore.h"
#include "Document/StepTransaction.h"
#include "History/FrameCache.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Render/BackgroundRemovalStage.h"
#include "Render/FrameTools.h"
#include "Render/RenderCancelled.h"
#include "Shapes/ShapeArchive.h"
#include "Shapes/ShapeFlattening.h"
#include "Shapes/ShapeFollowing.h"
#include "Shapes/ShapePictures.h"
#include "Shapes/ShapeRendering.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/LassoInfo.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>

#include <algorithm>
#include <set>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

// The limit is inclusive: a side of 32767 is accepted and 32768 is refused.
constexpr std::int64_t MAX_CUSTOM_FRAME_SIDE = 32767;

using Lock = std::unique_lock<std::recursive_mutex>;

// The function name and line come from the caller, because __func__ and __LINE__ written here
// would name this helper instead.
IDrawerEventHandler::DrawerEventShapeItem ShapeEvent(const char* function, int line)
{
    IDrawerEventHandler::DrawerEventShapeItem event;
    event.file = __FILE__;
    event.function = function;
    event.line = line;
    return event;
}

}  // namespace

// The two callbacks read the table when they are called, so the helpers see the table of that
// moment. m_rendering takes *m_removal, so m_removal must be initialised first; that order follows
// the declarations in the class, not this list.
ShapeStore::ShapeStore(IDocumentCore& document)
    : m_document(document),
      m_reported(std::make_shared<const Table>()),
      m_removal(std::make_unique<BackgroundRemovalStage>(document)),
      m_rendering(std::make_unique<ShapeRendering>(document, *m_removal, [this] { return CurrentTable(); })),
      m_flattening(std::make_unique<ShapeFlattening>(document, [this] { return CurrentTable(); }))
{
}

// Defined here, where the included headers make the helper classes complete, as std::unique_ptr
// needs to delete them.
ShapeStore::~ShapeStore() = default;

// Tables

ShapeStore::TablePtr ShapeStore::TableAt(int index) const
{
    // One shared empty table answers for steps before any shape was stored, so callers never get a
    // null table.
    static const TablePtr empty = std::make_shared<const Table>();
    const History& history = m_document.GetHistory();
    // A step without a table of its own has the shapes of the step it came from, so the search
    // goes back until it meets a stored table or an opened image.
    for (int i = index; i >= 0;) {
        const HistoryStep& step = history.At(i);
        const auto own = m_steps.find(step.id);
        if (own != m_steps.end())
            return own->second.table;
        if (step.kind == HistoryStep::Kind::Opened)
            return empty;
        // A reset goes on from the step it returned to. The minimum makes the index fall on each
        // pass, so the loop ends: at step 5 a source of 2 leads to 2, while a source of 8 leads to
        // 4.
        i = step.kind == HistoryStep::Kind::Reset ? std::min(step.source, i - 1) : i - 1;
    }
    return empty;
}

// Takes no lock itself; the queries below lock the document's mutex first and keep the returned
// pointer, so the table outlives a change of step.
ShapeStore::TablePtr ShapeStore::CurrentTable() const
{
    return TableAt(m_document.GetHistory().Current());
}

// Gives the position in store order, or -1. Removed records are found too, since they stay in the
// table marked as not saved.
int ShapeStore::Find(const Table& table, std::int32_t id)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].record->id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Pictures are compared by pointer and revision, not by pixels, so storing an equal picture again
// counts as a change. Records that are the same object skip the comparison by value.
bool ShapeStore::SameEntry(const Entry& a, const Entry& b)
{
    return a.frame.get() == b.frame.get() && a.revision == b.revision &&
           (a.record.get() == b.record.get() || *a.record == *b.record);
}

// Order counts: the same entries in other positions make a different table.
bool ShapeStore::SameTable(const Table& a, const Table& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].record->id != b[i].record->id || !SameEntry(a[i], b[i]))
            return false;
    }
    return true;
}

// Tells whether the selection has to be drawn again: changes to other kinds of shape, or to lassos
// that are not saved, leave the result true.
bool ShapeStore::SameLassos(const Table& a, const Table& b)
{
    const auto lassos = [](const Table& table) {
        std::vector<ShapeInfoBase::ConstPtr> records;
        for (const Entry& entry : table) {
            if (entry.record->IsSaved() && IsShapeKind(*entry.record, ShapeTypeLasso))
                records.push_back(entry.record);
        }
        return records;
    };
    const std::vector<ShapeInfoBase::ConstPtr> first = lassos(a);
    const std::vector<ShapeInfoBase::ConstPtr> second = lassos(b);
    // This form of std::equal takes both ends, so lists of different lengths compare as unequal
    // without reading past the shorter one.
    return std::equal(
        first.begin(), first.end(), second.begin(), second.end(),
        [](const ShapeInfoBase::ConstPtr& x, const ShapeInfoBase::ConstPtr& y) { return *x == *y; });
}

// Queries

std::vector<ShapeInfo> ShapeStore::GetShapes(std::int32_t mask, bool removedToo) const
{
    Lock lock(m_document.Mutex());
    std::vector<ShapeInfo> shapes;
    const TablePtr table = CurrentTable();
    for (const Entry& entry : *table) {
        // Records are shared by the tables of several steps, so callers get clones and cannot
        // alter the history through them.
        if (IsShapeKind(*entry.record, mask) && (removedToo || entry.record->IsSaved()))
            shapes.emplace_back(entry.record->Clone());
    }
    return shapes;
}

int ShapeStore::GetShapeCount(std::int32_t mask) const
{
    Lock lock(m_document.Mutex());
    const TablePtr table = CurrentTable();
    return static_cast<int>(std::count_if(table->begin(), table->end(), [mask](const Entry& entry) {
        return entry.record->IsSaved() && IsShapeKind(*entry.record, mask);
    }));
}

ShapeInfoBase::Ptr ShapeStore::FindShape(std::int32_t mask) const
{
    Lock lock(m_document.Mutex());
    const TablePtr table = CurrentTable();
    for (const Entry& entry : *table) {
        if (entry.record->IsSaved() && IsShapeKind(*entry.record, mask))
            return entry.record->Clone();
    }
    return nullptr;
}

// Does not check IsSaved, so a removed record is returned as well; an id missing from the table
// gives an empty ShapeInfo.
ShapeInfo ShapeStore::GetShape(std::int32_t id, int step) const
{
    Lock lock(m_document.Mutex());
    const TablePtr table = TableAt(m_document.GetHistory().Resolve(step));
    const int at = Find(*table, id);
    return at < 0 ? ShapeInfo() : ShapeInfo((*table)[static_cast<std::size_t>(at)].record->Clone());
}

// Lists the distinct records an id had from step 0 to last. Table copies share the record pointer
// until a change replaces it, so a new pointer marks a new revision: steps holding none, A, A, B
// give A and B.
std::vector<ShapeInfoBase::ConstPtr> ShapeStore::Revisions(std::int32_t imageId, int last) const
{
    std::vector<ShapeInfoBase::ConstPtr> revisions;
    const ShapeInfoBase* previous = nullptr;
    for (int i = 0; i <= last; ++i) {
        const TablePtr table = TableAt(i);
        const int at = Find(*table, imageId);
        const ShapeInfoBase::ConstPtr record =
            at < 0 ? nullptr : (*table)[static_cast<std::size_t>(at)].record;
        if (record && record.get() != previous)
            revisions.push_back(record);
        // Becomes null where the id is absent, so a record that comes back after a gap is listed
        // again.
        previous = record.get();
    }
    return revisions;
}

int ShapeStore::GetShapeRevisionCount(std::int32_t imageId) const
{
    Lock lock(m_document.Mutex());
    // Counts up to the current step, whereas GetShapeRevision searches up to the last one and can
    // therefore answer numbers above this count after an undo.
    return static_cast<int>(Revisions(imageId, m_document.GetHistory().Current()).size());
}

ShapeInfo ShapeStore::GetShapeRevision(std::int32_t imageId, int n) const
{
    Lock lock(m_document.Mutex());
    const std::vector<ShapeInfoBase::ConstPtr> revisions = Revisions(imageId, m_document.GetHistory().Last());
    // n counts from 1: with two revisions, 1 and 2 are answered, and 0 or 3 give an empty
    // ShapeInfo.
    if (n < 1 || n > static_cast<int>(revisions.size()))
        return ShapeInfo();
    return ShapeInfo(revisions[static_cast<std::size_t>(n - 1)]->Clone());
}

int ShapeStore::GetShapeImageRevision(std::int32_t id, int step) const
{
    Lock lock(m_document.Mutex());
    const TablePtr table = TableAt(m_document.GetHistory().Resolve(step));
    const int at = Find(*table, id);
    // 0 means no such shape or a shape without a picture, since Changed gives revision 0 to an
    // entry whose picture is taken away.
    return at < 0 ? 0 : (*table)[static_cast<std::size_t>(at)].revision;
}

SP<Proc::IDataVideo> ShapeStore::GetShapeImage(std::int32_t id, int step) const
{
    Lock lock(m_document.Mutex());
    const TablePtr table = TableAt(m_document.GetHistory().Resolve(step));
    const int at = Find(*table, id);
    return at < 0 ? nullptr : m_document.HandOut((*table)[static_cast<std::size_t>(at)].frame);
}

// Storing

std::shared_ptr<ShapeStore::Table> ShapeStore::Changed(const Table& table, const std::vector<Change>& changes,
                                                       std::vector<ShapeInfoBase::Ptr>& stored)
{
    // Tables of earlier steps are shared and must stay as they were, so the edits go to a copy.
    // Its entries still point to the old records until a change replaces them.
    auto changed = std::make_shared<Table>(table);
    // Raises the counter above every id in the table, so a new record cannot take the id of an
    // existing one.
    for (const Entry& entry : table)
        m_nextId = std::max(m_nextId, entry.record->id + 1);
    for (const Change& change : changes) {
        if (change.record.IsEmpty())
            continue;
        ShapeInfoBase::Ptr record = change.record->Clone();
        record->changeRole = 0;
        // An id that is negative or not in the table leads to a new entry, as forceNew does. With
        // m_nextId at 4, a saved record arriving with the unknown id 40 is stored as 4.
        int at = change.forceNew || record->id < 0 ? -1 : Find(*changed, record->id);
        if (at < 0) {
            // A record marked as not saved is a removal, and here there is nothing to remove. When
            // its id is known, it replaces the entry instead and stays in the table as removed.
            if (!record->IsSaved())
                continue;
            record->id = m_nextId++;
            changed->emplace_back();
            at = static_cast<int>(changed->size()) - 1;
        }
        record->imageId = record->id;
        Entry& entry = (*changed)[static_cast<std::size_t>(at)];
        entry.record = record;
        // Without setFrame the entry keeps its picture and revision. With it, a null frame takes
        // the picture away and sets the revision to 0, while any other frame gets a fresh number.
        if (change.setFrame) {
            entry.frame = change.frame ? FrameTools::ToWorkingFormat(change.frame) : nullptr;
            entry.revision = entry.frame ? m_nextRevision++ : 0;
        }
        // The stored record has role 0; the caller's role waits here by id until QueueShapeEvent
        // copies it into the event.
        m_roles[record->id] = change.record->changeRole;
        stored.push_back(record->Clone());
    }
    return changed;
}

// Stores the changes as one history step and gives clones of the stored records with their final
// ids. When nothing differs no step is added, but the records are still returned.
std::vector<ShapeInfoBase::Ptr> ShapeStore::Commit(const std::vector<Change>& changes, bool reportUnchanged)
{
    Lock lock(m_document.Mutex());
    std::vector<ShapeInfoBase::Ptr> stored;
    Transact("Storing shapes", [&](StepTransaction& transaction) {
        const TablePtr current = CurrentTable();
        // Changed fills the roles next, so those of an earlier change must be gone before it runs.
        m_roles.clear();
        const std::shared_ptr<Table> table = Changed(*current, changes, stored);
        if (SameTable(*current, *table)) {
            // No step means no frame event, and so no call of OnFrameQueued to report the shapes;
            // the events are queued here, before the roles they use are cleared.
            if (reportUnchanged) {
                for (const ShapeInfoBase::Ptr& record : stored)
                    QueueShapeEvent(*record, IDrawerEventHandler::ShapeChanged, false);
            }
            m_roles.clear();
            return;
        }
        const ToolsId tool(stored.empty() ? IToolsId::NoTool : stored.front()->GetCurrentToolID());
        AppendShapeStep(transaction, table, tool, !SameLassos(*current, *table));
    });
    return stored;
}

// Drops what an unsuccessful run left behind. A leftover m_pending would be attached to the next
// step, whatever made it, and a renderer that stopped midway could leave m_working set.
void ShapeStore::Abandon()
{
    m_pending.reset();
    m_pendingClears = false;
    m_roles.clear();
    m_working = nullptr;
}

// Adds a step that shows the current frame again and changes just the shapes, so the resolution
// and, unless lassos changed, the selection are carried over from the current step.
void ShapeStore::AppendShapeStep(StepTransaction& transaction, const TablePtr& table, const ToolsId& tool,
                                 bool lassosChanged)
{
    IDocumentCore& document = m_document;
    const History& history = document.GetHistory();
    const int current = history.Current();
    SP<Proc::IDataVideo> frame = transaction.FrameAt(current);
    const HistoryStep& currentStep = history.At(current);
    HistoryStep step;
    step.kind = HistoryStep::Kind::Identity;
    step.source = current;
    step.tool = document.ToolOr(tool);
    step.selectionMask = currentStep.selectionMask;
    step.selectionRecord = document.SelectionRecordOf(current);
    // The selection is drawn from the new table, because the current one still holds the lassos
    // from before the change.
    if (lassosChanged) {
        step.selectionMask = LassoSelection(*table);
        step.selectionRecord = MaskOps::SelectionRecord(step.selectionMask);
    }
    step.settings.GetPassThroughSettings().SetResolution(
        currentStep.settings.GetPassThroughSettings().GetResolution());
    step.settings.GetEffectsSettings().GetPackage().SetIndex(current);
    // Must come before Append: OnFrameQueued reads m_pending when the step's frame event is
    // queued.
    m_pending = table;
    m_pendingClears = false;
    transaction.Append(
        std::move(step), frame,
        lassosChanged ? IDrawerEventHandler::FrameMaskChanged : IDrawerEventHandler::FrameNewStep);
}

// The counterpart of AppendShapeStep for changes that also replace the image, so that one undo
// brings back both the pixels and the shapes.
void ShapeStore::AppendFrameStepWith(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                                     const SettingsCore& settings, const TablePtr& table,
                                     bool clearsCustomFrames)
{
    m_pending = table;
    m_pendingClears = clearsCustomFrames;
    m_document.AppendFrameStep(transaction, frame, settings, ToolsId(IToolsId::NoTool), PaintRecord());
}

// Runs a change that may append a step. CompleteStep and OnFrameQueued treat a set m_pending as
// the mark of the store's own step, so it is cleared after success too, or the next step would be
// taken for one.
void ShapeStore::Transact(const char* what, const std::function<void(StepTransaction&)>& change)
{
    StepTransaction transaction(m_document);
    if (!transaction.Run(what, [&] { change(transaction); }))
        Abandon();
    // What the new step carries is taken when its frame event is queued, inside the run.
    m_pending.reset();
    m_pendingClears = false;
}

// Draws the saved lassos of the table into one mask of the current frame's size. Null stands for
// no selection: either there is no saved lasso, or the lassos leave no mark.
SP<Proc::IDataVideo> ShapeStore::LassoSelection(const Table& table) const
{
    const Conf::FrameInfo& info = m_document.GetHistory().At(m_document.GetHistory().Current()).frameInfo;
    SP<Proc::IDataVideo> mask;
    for (const Entry& entry : table) {
        const ShapeInfoBase::ConstPtr& record = entry.record;
        if (!record->IsSaved() || !IsShapeKind(*record, ShapeTypeLasso))
            continue;
        // Created at the first saved lasso, so a table without one costs no mask.
        if (!mask)
            mask = MaskOps::CreateMask(info.width, info.height);
        cv::Mat view = MaskOps::View(*mask);
        MaskOps::DrawLassos(view, record->ToLassoInfo().RenderingSettings().lassos,
                            BrushConstants::INDEX_SELECT_FOREGROUND);
    }
    if (mask && !MaskOps::HasMarks(MaskOps::View(*mask), {}))
        return nullptr;
    return mask;
}

std::vector<ShapeInfoBase::Ptr> ShapeStore::Store(const std::vector<ShapeInfo>& shapes, bool reportUnchanged)
{
    std::vector<Change> changes;
    for (const ShapeInfo& shape : shapes) {
        Change change;
        change.record = shape;
        changes.push_back(change);
    }
    return Commit(changes, reportUnchanged);
}

ShapeInfoBase::Ptr ShapeStore::Apply(const ShapeInfo& shape)
{
    if (shape.IsEmpty())
        return nullptr;
    // A shape the removal stage handles is not stored here; the stage has done the work, and what
    // follows just looks up the resulting record.
    if (m_removal->ApplyRemovalOf(*shape)) {
        Lock lock(m_document.Mutex());
        const TablePtr table = CurrentTable();
        const int at = Find(*table, shape->id);
        // A shape that came without a known id is not found by it, so the first saved foreground
        // shape is returned instead.
        return at < 0 ? FindShape(ShapeTypeForeground)
                      : (*table)[static_cast<std::size_t>(at)].record->Clone();
    }
    const std::vector<ShapeInfoBase::Ptr> stored = Store({shape}, true);
    return stored.empty() ? nullptr : stored.front();
}

// A null frame keeps the picture the shape has, unlike in AddShape, where it means a shape without
// a picture.
void ShapeStore::ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame)
{
    Change change;
    change.record = shape;
    change.setFrame = static_cast<bool>(frame);
    change.frame = frame;
    Commit({change}, true);
}

ShapeInfoBase::Ptr ShapeStore::AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame)
{
    Change change;
    change.record = shape;
    change.setFrame = true;
    change.frame = frame;
    // The id of the given shape is ignored, so adding a copy of an existing shape makes a second
    // entry and leaves the first alone.
    change.forceNew = true;
    const std::vector<ShapeInfoBase::Ptr> stored = Commit({change}, true);
    // Empty when the shape was empty or not marked as saved, since Changed skips both.
    return stored.empty() ? nullptr : stored.front();
}

// Marks the shapes as not saved rather than erasing them, so GetShapes can still list them with
// removedToo. They go in one Commit and so make one history step.
void ShapeStore::RemoveShapes(std::int32_t mask)
{
    // Held from reading the table to storing the changes, so no other thread can change the shapes
    // in between. Commit locks again, which the recursive mutex allows.
    Lock lock(m_document.Mutex());
    std::vector<Change> changes;
    const TablePtr table = CurrentTable();
    for (const Entry& entry : *table) {
        if (!entry.record->IsSaved() || !IsShapeKind(*entry.record, mask))
            continue;
        ShapeInfoBase::Ptr removed = entry.record->Clone();
        removed->SetSaved(false);
        Change change;
        change.record = ShapeInfo(removed);
        changes.push_back(change);
    }
    if (!changes.empty())
        Commit(changes, false);
}

void ShapeStore::RemoveShapeImage(const ShapeInfo& shape)
{
    if (shape.IsEmpty())
        return;
    Lock lock(m_document.Mutex());
    const TablePtr table = CurrentTable();
    const int at = Find(*table, shape->id);
    if (at < 0 || !(*table)[static_cast<std::size_t>(at)].frame)
        return;
    Change change;
    // The record is taken from the table, not from the argument, so other edits in the given shape
    // are not stored.
    change.record = ShapeInfo((*table)[static_cast<std::size_t>(at)].record->Clone());
    change.setFrame = true;
    Commit({change}, false);
}

void ShapeStore::ApplyShapeWithFrames(const ShapeInfo& shape, const std::vector<SP<Proc::IDataVideo>>& frames)
{
    if (shape.IsEmpty() || m_removal->ApplyRemovalOf(*shape))
        return;
    // The first frame becomes the new image; further ones are not used.
    if (frames.empty() || !frames.front())
        return;
    Lock lock(m_document.Mutex());
    Transact("Applying a shape with its frame", [&](StepTransaction& transaction) {
        ShapeInfoBase::Ptr gone = shape->Clone();
        // The frame replaces the shape, so the record is marked as removed in the same step that
        // brings the frame in.
        gone->SetSaved(false);
        Change change;
        change.record = ShapeInfo(gone);
        std::vector<ShapeInfoBase::Ptr> stored;
        m_roles.clear();
        const std::shared_ptr<Table> table = Changed(*CurrentTable(), {change}, stored);
        AppendFrameStepWith(transaction, frames.front(), SettingsCore(), table, false);
    });
}

// Events

void ShapeStore::QueueShapeEvent(const ShapeInfoBase& record, std::int32_t code, bool removed)
{
    IDrawerEventHandler::DrawerEventShapeItem event = ShapeEvent(__func__, __LINE__);
    // The event gets its own copy, so setting the role and the removed mark does not touch the
    // record shared by the tables.
    ShapeInfoBase::Ptr copy = record.Clone();
    if (removed)
        copy->SetSaved(false);
    const auto role = m_roles.find(copy->id);
    if (role != m_roles.end())
        copy->changeRole = role->second;
    event.shapeInfo = ShapeInfo(copy);
    event.changeKind = code;
    // The event is captured by value, so it does not depend on this call's locals when the
    // handlers get it.
    m_document.Post([event](IDrawerEventHandler& handlers) { handlers.HandleChangeShapeItem(event); });
}

// Queues one event for each entry that differs. With fresh the kind is worked out from the saved
// state before and after; otherwise each event carries code, for example ShapeUndo.
void ShapeStore::QueueDifferences(const Table& before, const Table& after, std::int32_t code, bool fresh)
{
    for (const Entry& entry : after) {
        const int at = Find(before, entry.record->id);
        const Entry* old = at < 0 ? nullptr : &before[static_cast<std::size_t>(at)];
        if (old != nullptr && SameEntry(*old, entry))
            continue;
        std::int32_t kind = code;
        if (fresh) {
            // Saved now and not before is an addition, the reverse is a removal, and an unchanged
            // state is a change. A removed record that is saved again therefore counts as added.
            const bool was = old != nullptr && old->record->IsSaved();
            if (entry.record->IsSaved())
                kind = was ? IDrawerEventHandler::ShapeChanged : IDrawerEventHandler::ShapeAdded;
            else
                kind = was ? IDrawerEventHandler::ShapeRemoved : IDrawerEventHandler::ShapeChanged;
        }
        QueueShapeEvent(*entry.record, kind, false);
    }
    // Entries missing from the new table have no record there to report, so the old one is sent,
    // marked as not saved.
    for (const Entry& entry : before) {
        if (Find(after, entry.record->id) < 0)
            QueueShapeEvent(*entry.record, fresh ? IDrawerEventHandler::ShapeRemoved : code, true);
    }
}

void ShapeStore::CompleteStep(HistoryStep& step, std::int32_t frameKind) const
{
    // A step the store appends itself carries what the store gives it.
    if (m_pending)
        return;
    m_removal->CompleteStep(step, frameKind);
}

// Gives the current step its table if it has none, then announces the shapes that differ from
// those last reported.
void ShapeStore::OnFrameQueued(std::int32_t frameKind)
{
    const History& history = m_document.GetHistory();
    const HistoryStep& current = history.At(history.Current());
    // A step returned to by undo or redo usually has its table already and keeps it; working it
    // out again could give other shapes than the user saw.
    const bool fresh = m_steps.find(current.id) == m_steps.end();
    if (fresh) {
        StepShapes state;
        if (m_pending) {
            state.table = m_pending;
            state.clearsCustomFrames = m_pendingClears;
        } else if (current.kind == HistoryStep::Kind::Opened) {
            state.table = std::make_shared<const Table>();
        } else if (current.kind == HistoryStep::Kind::Reset) {
            state.table = TableAt(current.source);
        } else {
            // Other steps keep the shapes last reported. If their effects move pixels, the table
            // of the source step is used instead, with its shapes moved along.
            state.table = m_reported;
            if ((current.kind == HistoryStep::Kind::Effects || current.kind == HistoryStep::Kind::Frame) &&
                current.source >= 0 && ShapeFollowing::MovesPixels(current.settings.GetEffectsSettings()))
                state.table = Followed(*TableAt(current.source), current);
            if (frameKind == IDrawerEventHandler::FrameNewStep ||
                frameKind == IDrawerEventHandler::FrameMaskChanged) {
                try {
                    // If this throws, the assignment does not happen: the step keeps the table
                    // chosen above and the failure is just logged.
                    state.table = m_removal->Settle(current, state.table, m_nextId, m_nextRevision);
                } catch (const std::exception& e) {
                    LOG(WARNING) << "The cut-out object of step " << history.Current()
                                 << " could not be made: " << e.what();
                }
            }
        }
        m_steps[current.id] = state;
    }
    // Runs after the new table is stored, so the current step's id is among those kept while
    // tables of steps gone from the history are dropped.
    Prune();

    const TablePtr after = m_steps[current.id].table;
    std::int32_t code = IDrawerEventHandler::ShapeChanged;
    bool added = false;
    switch (frameKind) {
        case IDrawerEventHandler::FrameUndo:
            code = IDrawerEventHandler::ShapeUndo;
            break;
        case IDrawerEventHandler::FrameRedo:
            code = IDrawerEventHandler::ShapeRedo;
            break;
        case IDrawerEventHandler::FrameReset:
        case IDrawerEventHandler::FrameRefresh:
            code = IDrawerEventHandler::ShapeReset;
            break;
        default:
            added = true;
            break;
    }
    // Compared with the last reported table, not with the previous step, so a jump over several
    // steps gives one event per shape with the net difference.
    QueueDifferences(*m_reported, *after, code, added);
    m_reported = after;
    // Cleared after the events are queued, since they take their roles from here.
    m_roles.clear();
    m_removal->UpdateCurrentScene(current, *after);
}

// Moves the records from the source step's frame to the new step's frame. Pictures and revisions
// stay, so a moved shape differs by its record alone.
ShapeStore::TablePtr ShapeStore::Followed(const Table& table, const HistoryStep& step) const
{
    const Conf::FrameInfo& from = m_document.GetHistory().At(step.source).frameInfo;
    auto followed = std::make_shared<Table>(table);
    for (Entry& entry : *followed) {
        if (!IsShapeKind(*entry.record, ShapeFollowing::FOLLOWING))
            continue;
        const ShapeInfoBase::Ptr moved =
            ShapeFollowing::Follow(*entry.record, step.settings.GetEffectsSettings(), from, step.frameInfo);
        // Null means there is no moved record, and the entry keeps the one it has.
        if (moved)
            entry.record = moved;
    }
    return followed;
}

void ShapeStore::Prune()
{
    const std::vector<std::uint64_t> ids = StepIds();
    const std::set<std::uint64_t> alive(ids.begin(), ids.end());
    // erase gives the next iterator, so the loop can go on after removing the element it stood on.
    for (auto step = m_steps.begin(); step != m_steps.end();)
        step = alive.count(step->first) != 0 ? std::next(step) : m_steps.erase(step);
    m_removal->Prune(alive);
}

std::uint64_t ShapeStore::MemorySize() const
{
    Lock lock(m_document.Mutex());
    // Tables of many steps share the same picture, so each is counted once by the address of its
    // pixels: a 10 MB picture held by five steps adds 10 MB, not 50.
    std::set<const std::uint8_t*> counted;
    std::uint64_t bytes = 0;
    for (const auto& step : m_steps) {
        for (const Entry& entry : *step.second.table) {
            if (entry.frame && counted.insert(entry.frame->GetPlane(0).data).second)
                bytes += FrameTools::GetFrameBytes(*entry.frame);
        }
    }
    return bytes;
}

// Rendering

IDovizIdedShape::ShapeFrames ShapeStore::RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                      const IEffectSettings::Ptr& settings, bool withShapes)
{
    // Without settings the frames are left as they are and no shapes are returned.
    if (!settings)
        return ShapeFrames();
    return RenderFrames(frames, EffectsSettings{IEffectSettings::ConstPtr(settings)}, withShapes,
                        "Rendering frames");
}

void ShapeStore::ApplyShapeRenderer(const IShapeRenderer& renderer)
{
    Lock lock(m_document.Mutex());
    Transact("Rendering shapes", [&](StepTransaction& transaction) {
        const TablePtr table = CurrentTable();
        // A saved collage is composed first, so the renderer draws over the finished picture
        // rather than the bare canvas.
        const ShapeRendering::Applied applied = ShapeRendering::Apply(
            renderer, *table, ShapeRendering::FinishedFrame(m_document.CurrentFrameLocked(), *table),
            m_working);
        // Without a table no shape was handled, so no step is added and the history stays as it
        // was.
        if (applied.table)
            AppendFrameStepWith(transaction, applied.image, SettingsCore(), applied.table, applied.collage);
    });
}

ShapeStore::ShapeFrames ShapeStore::RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                 const EffectsSettings& effects, bool withShapes,
                                                 const char* what)
{
    return m_rendering->RenderFrames(frames, effects, withShapes, what);
}

ShapeStore::ShapeFrames ShapeStore::RenderedShapes(const EffectsSettings& effects, bool withShapes,
                                                   EffectRunner& runner, const EffectRunner::Context& context)
{
    return m_rendering->RenderedShapes(effects, withShapes, runner, context);
}

// Custom frames

void ShapeStore::PutCustomFrame(const CustomFrameSettings& settings, const std::vector<ShapeInfo>& shapes)
{
    const SettingsEffectCustomFrame& values = settings.GetSettings();
    // Checked before the transaction starts, so a refused size leaves the history and the shapes
    // untouched.
    if (values.FrameInfo.width == 0 || values.FrameInfo.height == 0 ||
        values.FrameInfo.width > MAX_CUSTOM_FRAME_SIDE || values.FrameInfo.height > MAX_CUSTOM_FRAME_SIDE)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("A custom frame needs a size from 1 to 32767 pixels")));
    Lock lock(m_document.Mutex());
    Transact("Putting a custom frame", [&](StepTransaction& transaction) {
        const SP<Proc::IDataVideo> canvas = ShapePictures::Filled(values.FrameInfo, values.Color);
        std::vector<Change> changes;
        for (const ShapeInfo& shape : shapes) {
            Change change;
            change.record = shape;
            changes.push_back(change);
        }
        std::vector<ShapeInfoBase::Ptr> stored;
        m_roles.clear();
        const std::shared_ptr<Table> table = Changed(*CurrentTable(), changes, stored);
        SettingsCore step;
        // The settings stay with the step because GetCustomFrameIndex later finds the frame by the
        // name in them. The clone keeps later edits by the caller out of the history.
        step.GetEffectsSettings().GetEffects().push_back(settings.Clone());
        AppendFrameStepWith(transaction, canvas, step, table, false);
    });
}

int ShapeStore::GetCustomFrameIndex(const std::string& name) const
{
    Lock lock(m_document.Mutex());
    const History& history = m_document.GetHistory();
    for (int index : history.LiveChain()) {
        const HistoryStep& step = history.At(index);
        const auto own = m_steps.find(step.id);
        // A step that rendered a collage ends the search before its own effects are looked at, so
        // custom frames that come later in the chain are not found.
        if (own != m_steps.end() && own->second.clearsCustomFrames)
            return -1;
        for (const IEffectSettings::Ptr& effect : step.settings.GetEffectsSettings().GetEffects()) {
            const auto* custom = dynamic_cast<const CustomFrameSettings*>(effect.get());
            if (custom != nullptr && custom->GetSettings().Name == name)
                return index;
        }
    }
    return -1;
}

// Flattening

void ShapeStore::SetDrawable(IDrawable* drawable)
{
    m_flattening->SetDrawable(drawable);
}

void ShapeStore::ReleaseDrawable(IDrawable* drawable)
{
    m_flattening->ReleaseDrawable(drawable);
}

bool ShapeStore::IsShownFrameToFlatten() const
{
    return m_flattening->IsShownFrameToFlatten();
}

SP<Proc::IDataVideo> ShapeStore::GetFrameToFlatten() const
{
    return m_flattening->GetFrameToFlatten();
}

SP<Proc::IDataVideo> ShapeStore::Flatten(bool force)
{
    return m_flattening->Flatten(force);
}

// The removal of the background

void ShapeStore::ApplySettingsCore(const SettingsCore& settings, const Finisher& finish)
{
    m_removal->ApplySettingsCore(settings, finish);
}

EffectRunner::CoreStage ShapeStore::RemovalStage()
{
    return m_removal->Stage();
}

// Saved documents

std::vector<std::uint64_t> ShapeStore::StepIds() const
{
    const History& history = m_document.GetHistory();
    std::vector<std::uint64_t> ids;
    // Goes up to the last step, not the current one, so Prune keeps the tables that a redo needs.
    for (int index = 0; index <= history.Last(); ++index)
        ids.push_back(history.At(index).id);
    return ids;
}

std::vector<ShapeStore::Picture> ShapeStore::Pictures() const
{
    return ShapeArchive::Pictures(StepIds(), m_steps);
}

void ShapeStore::Save(const SP<RudidUtil::ISerializer>& node,
                      std::map<std::string, SP<Proc::IDataVideo>>& frames,
                      std::map<std::string, std::string>& stamps) const
{
    // Both counters are saved with the tables, so numbering can go on from them after loading.
    ShapeArchive::Save(node, frames, stamps, StepIds(), m_steps, m_nextId, m_nextRevision);
}

void ShapeStore::Load(const SP<const RudidUtil::ISerializer>& node,
                      const std::map<std::string, SP<Proc::IDataVideo>>& frames)
{
    if (!node)
        return;
    // The tables are matched to the ids of the steps now in the history, so the history has to be
    // in place before this call.
    ShapeArchive::Loaded loaded = ShapeArchive::Load(node, frames, StepIds());
    m_steps = std::move(loaded.steps);
    // The larger value wins, so neither an id from the archive nor one already given out here is
    // used again.
    m_nextId = std::max(m_nextId, loaded.nextId);
    m_nextRevision = std::max(m_nextRevision, loaded.nextRevision);
    // What the document shows as opened is what was reported.
    m_reported = CurrentTable();
}

}  // namespace DovizIded
}  // namespace Zelbor
