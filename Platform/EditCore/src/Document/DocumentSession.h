#pragma once

#include "Document/IDocumentCore.h"
#include "Document/IOEngineImpl.h"
#include "Document/SessionArchive.h"
#include "Memory/KeyframeWriter.h"

#include <EditCore/Document/IDovizIded.h>

#include <FormatInfo/Serialization/SerializerProperty.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class FrameCache;
class History;
class ShapeStore;

// The document as a saved session (in its session folder) or a project file: what it is captured into
// and rebuilt from (history, frames, selections, shapes, tool, position, saved state, the serializer's
// tree, the image's source and metadata).
class DocumentSession
{
public:
    // The document's parts a session holds, as the document keeps them.
    struct Parts
    {
        History& history;
        FrameCache& frames;
        ShapeStore& shapes;
        ToolsId& tool;
        SP<RudidUtil::SerializerProperty>& serializer;
        std::unique_ptr<IOEngineImpl>& io;
        // The document's input and output engine for a document rebuilt from its source.
        std::function<std::unique_ptr<IOEngineImpl>(const ioPath& source, ImageSource imageSource,
                                                    const SP<Proc::IImageMetadata>& metadata)>
            makeIO;
    };

    DocumentSession(IDocumentCore& document, const IDovizIded::Initializer& init, Parts parts);

    // Opens the saved session of the initializer (project false) or its project file instead of an
    // image; OpenExceptionTirvane (MemoryException) when it cannot.
    void Open(bool project);
    // Drops the frame files written ahead that no session save took.
    ~DocumentSession();

    // Begins writing, in the background, the files of the pictures the history keeps (the image as
    // opened, frames given by painters, selection masks, the shapes' pictures) that no save has written
    // yet, so that the session save that follows (at the latest when the program ends) takes them as they
    // are instead of making them: it is left with the settings file.
    void WriteAhead();
    // Once writing ahead has begun, begins writing the pictures of the steps added since (WriteAhead);
    // else does nothing.
    void WriteNewFramesAhead();
    // Writes the session into the session folder, replacing the one written before as a whole. A file
    // being written ahead is finished with every core and taken; those whose write has not begun are
    // dropped and written here.
    void Save();
    // Writes the document as a project file and makes the step saved current.
    void SaveProject(const ioPath& target);

private:
    // What rebuilds the document (a project: saved as the current step), with the id of the current
    // step.
    SessionArchive::Content Capture(bool project, std::uint64_t& currentId);
    // Rebuilds history, frames, selections, position, saved state and serializer tree from what Capture
    // gave; OpenExceptionTirvane for content that does not hold together.
    void Restore(const SessionArchive::Content& content, bool project);

    IDocumentCore& m_document;
    const IDovizIded::Initializer& m_init;
    Parts m_parts;
    // The entry files of the last session saved or restored (removed by the next session save).
    std::vector<std::string> m_files;
    // Names the frame files of this document's steps (with the step's id), so that a frame an earlier
    // save wrote is not written again: new to every document, so that no other run's file matches.
    const std::string m_stampPrefix = SessionArchive::NewGeneration();
    // Frame files written ahead since the last save, by their file names.
    std::map<std::string, KeyframeWriter::Ticket> m_ahead;
    // Writes ahead that a save dropped, by their file names, until they are done: one under way goes on
    // until it sees the drop and then removes its file, so no save writes a file of that name meanwhile.
    // The writer goes in order: the last write dropped under a name is the last to end.
    std::map<std::string, KeyframeWriter::Ticket> m_dropped;
    std::unique_ptr<KeyframeWriter> m_writer;
};

}  // namespace DovizIded
}  // namespace Zelbor
