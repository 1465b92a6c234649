#include "Document/DocumentSession.h"

#include "History/FrameCache.h"
#include "History/History.h"
#include "History/HistoryArchive.h"
#include "Shapes/ShapeStore.h"

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Metadata/ImageMetadata.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <algorithm>
#include <new>
#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string SESSION_KEY_SOURCE_PATH = "sourcePath";
const std::string SESSION_KEY_FILE_NAME = "fileName";
const std::string SESSION_KEY_IMAGE_SOURCE = "imageSource";
const std::string SESSION_KEY_CURRENT = "current";
const std::string SESSION_KEY_SAVED = "saved";
const std::string SESSION_KEY_TOOL = "tool";
const std::string SESSION_KEY_SHAPES = "shapes";

// A session keeps the image's tags, not what its file was like: the document's file is described again
// as it is now, as when the document was opened from it; the size of the picture as opened stands in for
// that of a file that is gone. A picture that was never saved has a bare name and no file.
void DescribeSessionFile(Proc::IImageMetadata& metadata, const ioPath& file, const Conf::FrameInfo& opened)
{
    if (!file.is_absolute())
        return;
    try {
        metadata.SetFileInfo(file, opened.width, opened.height);
    } catch (...) {
        LOG(WARNING) << "The restored document's file cannot be described: " << DescribeCurrentException();
    }
}

}  // namespace

DocumentSession::DocumentSession(IDocumentCore& document, const IDovizIded::Initializer& init, Parts parts)
    : m_document(document), m_init(init), m_parts(std::move(parts))
{
}

void DocumentSession::Open(bool project)
{
    const IDovizIded::Initializer& init = m_init;
    const std::string name =
        project ? init.filePath
                : (init.tempFolder / ioPath(init.sessionId + Settings::SAVE_PROPERTY_EXTENTION)).utf8string();
    try {
        Core::CoreManager::Instance().GetEffectFactory();
        const SessionArchive::Content content =
            project ? SessionArchive::ReadProject(ioPath(init.filePath))
                    : SessionArchive::ReadFolder(init.tempFolder,
                                                 init.sessionId + Settings::SAVE_PROPERTY_EXTENTION);
        SessionArchive::CheckVersion(content.tree, init.appVersion);
        Restore(content, project);
    } catch (const Core::MemoryException&) {
        throw;
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot open " + name, 0)));
    } catch (...) {
        const std::string reason = DescribeCurrentException();
        LOG(WARNING) << "Cannot restore " << name << ": " << reason;
        BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane("Cannot restore the saved document: " + reason))
                              << TagDovizIdedErrorCode(OpenFileError) << TagFilename(name));
    }
    LOG(INFO) << "Restored " << name;
}

SessionArchive::Content DocumentSession::Capture(bool project, std::uint64_t& currentId)
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    SessionArchive::Content content;
    const SP<RudidUtil::SerializerProperty> root = RudidUtil::SerializerProperty::Create(content.tree);
    root->WriteString(Settings::VERSION_NUMBER, m_init.appVersion);
    root->WriteInt(SessionArchive::FORMAT_KEY, SessionArchive::FORMAT);
    root->WriteString(SESSION_KEY_SOURCE_PATH, m_parts.io->GetSourcePath().utf8string());
    root->WriteString(SESSION_KEY_FILE_NAME, m_parts.io->GetFileName().utf8string());
    root->WriteInt(SESSION_KEY_IMAGE_SOURCE, static_cast<int>(m_parts.io->GetImageSource()));
    const int current = m_parts.history.Current();
    currentId = m_parts.history.At(current).id;
    int saved = project ? current : -1;
    root->WriteInt(SESSION_KEY_CURRENT, current);
    m_parts.tool.SerializeToolsId(root->CreateChild(SESSION_KEY_TOOL));
    const int savedIndex = HistoryArchive::Save(
        m_parts.history, m_parts.frames, [this](int index) { return m_document.SelectionRecordOf(index); },
        m_parts.io->GetSavedStep(), *root->CreateCollection(SessionArchive::STEPS), content);
    if (!project)
        saved = savedIndex;
    // The history's stamps are unique within this document; the prefix sets them apart from other runs'.
    for (auto* stamps : {&content.frameStamps, &content.maskStamps}) {
        for (auto& stamp : *stamps)
            stamp.second = m_stampPrefix + "-" + stamp.second;
    }
    root->WriteInt(SESSION_KEY_SAVED, saved);
    // The shapes' pictures with stamps are written under them, as the history's frames are, so that a
    // picture written before (ahead, or by the save before) is taken as it is.
    std::map<std::string, std::string> shapeStamps;
    m_parts.shapes.Save(root->CreateChild(SESSION_KEY_SHAPES), content.frames, shapeStamps);
    for (const auto& stamp : shapeStamps) {
        const auto picture = content.frames.find(stamp.first);
        if (picture == content.frames.end())
            continue;
        content.frameSources[stamp.first] = [frame = picture->second] { return frame; };
        content.frameStamps[stamp.first] = m_stampPrefix + "-" + stamp.second;
        content.frames.erase(picture);
    }
    try {
        content.metadata = m_parts.io->GetImageMetadata()->WriteToMemory();
    } catch (...) {
        // The pictures and the history are worth more than their tags.
        LOG(WARNING) << "The session is saved without the image's metadata: " << DescribeCurrentException();
    }
    Core::Property tree = m_parts.serializer->GetProperty();
    tree.SetName(SessionArchive::SERIALIZER);
    content.tree.Add(tree);
    return content;
}

void DocumentSession::Restore(const SessionArchive::Content& content, bool project)
{
    Core::Property tree = content.tree;
    const SP<const RudidUtil::ISerializer> root = RudidUtil::SerializerProperty::Create(tree);
    HistoryArchive::Steps steps = HistoryArchive::Read(root->GetCollection(SessionArchive::STEPS), content);
    const int count = static_cast<int>(steps.steps.size());
    const int current = root->ReadInt(SESSION_KEY_CURRENT, -1);
    const int saved = root->ReadInt(SESSION_KEY_SAVED, -2);
    if (current < 0 || current >= count || saved < -1 || saved >= count)
        HistoryArchive::Damaged("the position is out of the history");
    const int imageSource = root->ReadInt(SESSION_KEY_IMAGE_SOURCE, ImageSourceFile);
    if (imageSource < ImageSourceFile || imageSource > ImageSourcePaste)
        HistoryArchive::Damaged("the image source is unknown");
    ToolsId tool;
    if (const SP<const RudidUtil::ISerializer> toolNode = root->GetChild(SESSION_KEY_TOOL))
        tool.DeserializeToolsId(toolNode);
    SP<Proc::IImageMetadata> metadata(new Proc::ImageMetadata());
    if (!content.metadata.empty()) {
        try {
            metadata->ReadFromMemory(content.metadata.data(), content.metadata.size());
        } catch (...) {
            LOG(WARNING) << "The saved document's metadata cannot be read; it opens without: "
                         << DescribeCurrentException();
        }
    }
    Core::Property serializer("project");
    if (tree.ChildExists(SessionArchive::SERIALIZER)) {
        serializer = tree[SessionArchive::SERIALIZER];
        serializer.SetName("project");
    }

    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    HistoryArchive::Rebuild(std::move(steps), current, m_parts.history, m_parts.frames);
    m_parts.shapes.Load(root->GetChild(SESSION_KEY_SHAPES), content.frames);
    m_parts.tool = tool;
    m_parts.serializer = RudidUtil::SerializerProperty::Create(std::move(serializer));
    const ioPath source(root->ReadString(SESSION_KEY_SOURCE_PATH, m_init.filePath));
    const std::string fileName = root->ReadString(SESSION_KEY_FILE_NAME, std::string());
    if (!project)
        DescribeSessionFile(*metadata, fileName.empty() ? source : ioPath(fileName),
                            m_parts.history.At(0).frameInfo);
    m_parts.io = m_parts.makeIO(source, static_cast<ImageSource>(imageSource), metadata);
    if (project)
        m_parts.io->SetFileName(ioPath(m_init.filePath));
    else if (!fileName.empty()) {
        m_parts.io->SetFileName(ioPath(fileName));
        // The file it was saved as is the one it saves to again, as before it was stored.
        m_parts.io->SetSaveTarget(fileName);
    }
    // Step ids start at 1: 0 is a saved step the history no longer holds.
    m_parts.io->SetSavedStep(saved >= 0 ? m_parts.history.At(saved).id : 0);
    if (!project)
        m_files = SessionArchive::FilesOf(content.tree);
}

DocumentSession::~DocumentSession()
{
    for (const auto& ahead : m_ahead)
        ahead.second->Drop();
}

void DocumentSession::WriteAhead()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    const auto wanted = [this](const std::string& file) {
        return m_ahead.count(file) == 0 && std::find(m_files.begin(), m_files.end(), file) == m_files.end();
    };
    const auto writer = [this]() -> KeyframeWriter& {
        if (!m_writer)
            m_writer = std::make_unique<KeyframeWriter>(KeyframeStore(m_init.tempFolder));
        return *m_writer;
    };
    const History& history = m_parts.history;
    for (int index = 0; index <= history.Last(); ++index) {
        const HistoryStep& step = history.At(index);
        if (step.kind == HistoryStep::Kind::Opened || step.kind == HistoryStep::Kind::Frame) {
            const std::string stamp = m_stampPrefix + "-" + HistoryArchive::StampOf(step);
            const std::string file = stamp + KeyframeStore::EXTENSION;
            if (wanted(file))
                m_ahead[file] = writer().Write(m_parts.frames.Peek(index), stamp);
        }
        if (step.selectionMask && HistoryArchive::FirstWithMaskOf(history, index) == index) {
            const std::string stamp = m_stampPrefix + "-" + HistoryArchive::MaskStampOf(history, index);
            const std::string file = SessionArchive::MaskFileOf(stamp);
            if (wanted(file)) {
                m_ahead[file] =
                    writer().Write(file, [mask = step.selectionMask, stamp](const KeyframeStore& store,
                                                                            const std::atomic<bool>& stop,
                                                                            const std::atomic<bool>&) {
                        if (stop)
                            BOOST_THROW_EXCEPTION(AddStack(IOExceptionTirvane("The write was dropped")));
                        return SessionArchive::WriteMask(store.GetFolder(), stamp, *mask);
                    });
            }
        }
    }
    for (const ShapeStore::Picture& picture : m_parts.shapes.Pictures()) {
        if (picture.stamp.empty())
            continue;
        const std::string stamp = m_stampPrefix + "-" + picture.stamp;
        const std::string file = stamp + KeyframeStore::EXTENSION;
        if (wanted(file))
            m_ahead[file] = writer().Write(picture.frame, stamp);
    }
}

void DocumentSession::WriteNewFramesAhead()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    if (m_writer)
        WriteAhead();
}

void DocumentSession::Save()
{
    const IDovizIded::Initializer& init = m_init;
    VLOG(30) << "Saving the session " << init.sessionId;
    std::uint64_t currentId = 0;
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    SessionArchive::Content content = Capture(false, currentId);
    // The files written ahead count as the save before's: taken when they are complete. One the writer
    // is making is finished with every core and taken (made again it would cost the whole file instead of
    // what is left of it); one not begun yet is written now (frames with every core) rather than waited
    // for, under a name of this save's, since the write broken off removes its own file when it ends.
    // Those the session does not name go after the save.
    std::vector<std::string> previous = m_files;
    const auto forget = [](std::map<std::string, std::string>& stamps, const std::string& file,
                           const std::function<std::string(const std::string&)>& fileOf) {
        for (auto stamp = stamps.begin(); stamp != stamps.end();) {
            if (fileOf(stamp->second) == file)
                stamp = stamps.erase(stamp);
            else
                ++stamp;
        }
    };
    for (auto dropped = m_dropped.begin(); dropped != m_dropped.end();) {
        if (dropped->second->Done())
            dropped = m_dropped.erase(dropped);
        else
            ++dropped;
    }
    for (const auto& ahead : m_ahead) {
        if (!ahead.second->Done() && ahead.second->Begun()) {
            ahead.second->Hurry();
            ahead.second->Wait();
        }
        if (ahead.second->Done() && ahead.second->Error().empty()) {
            previous.push_back(ahead.first);
            continue;
        }
        ahead.second->Drop();
        m_dropped[ahead.first] = ahead.second;
    }
    m_ahead.clear();
    // A file a dropped write may still be writing, or about to remove, is not written under its stamp:
    // the frame goes under a name of this save's.
    for (const auto& dropped : m_dropped) {
        forget(content.frameStamps, dropped.first,
               [](const std::string& stamp) { return stamp + KeyframeStore::EXTENSION; });
        forget(content.maskStamps, dropped.first, &SessionArchive::MaskFileOf);
    }
    m_files = SessionArchive::WriteFolder(init.tempFolder, init.sessionId + Settings::SAVE_PROPERTY_EXTENTION,
                                          content, previous);
    VLOG(30) << "Saved the session " << init.sessionId;
}

void DocumentSession::SaveProject(const ioPath& target)
{
    std::uint64_t currentId = 0;
    // The history stays as captured until its frames are written.
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    const SessionArchive::Content content = Capture(true, currentId);
    SessionArchive::WriteProject(target, content);
    const bool wasSaved = m_document.IsSavedLocked();
    m_parts.io->SetSavedStep(currentId);
    m_document.QueueChangeToSave(wasSaved);
}

}  // namespace DovizIded
}  // namespace Zelbor
