#pragma once

#include "Document/ImageEncoder.h"

#include <EditCore/Document/ISaveJob.h>
#include <EditCore/Document/SettingsSave.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/RefCount/SP.h>

#include <boost/exception_ptr.hpp>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;
class IOEngineImpl;

// One save of the input and output engine (IDovizIdedIOEngine::BeginSave). Made on the scene's thread, it
// takes there what the save reads of the document: the flattened frame, the current step, the metadata
// prepared for the format (a project is written whole at once). Write touches nothing of the document.
class SaveJob : public ISaveJob
{
public:
    SaveJob(IDocumentCore& document, IOEngineImpl& engine, const SettingsSave& settings);

    void Write() override;
    int End() override;

    // The exception being handled as a save reports it: the core's own exceptions as they are, memory
    // shortages as NotEnoughMemory, anything else as a SaveFileExceptionTirvane (CannotSaveFile) naming the
    // target. Only inside a catch block.
    static boost::exception_ptr Failure(const std::string& target);

private:
    IDocumentCore& m_document;
    IOEngineImpl& m_engine;
    const SettingsSave m_settings;
    // The step the image shows.
    std::uint64_t m_step = 0;
    ImageEncoder::Format m_format;
    SP<Proc::IDataVideo> m_frame;
    SP<Proc::IImageMetadata> m_metadata;
    boost::exception_ptr m_error;
    bool m_project = false;
    bool m_written = false;
};

}  // namespace DovizIded
}  // namespace Zelbor
