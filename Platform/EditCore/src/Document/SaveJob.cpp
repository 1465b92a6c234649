/*
 * Carries one save through three calls: the constructor gathers what is needed from the document,
 * Write encodes and writes the image, and End reports the outcome. No step lets its failure out
 * directly; it is kept in m_error, later work is skipped, and End logs it and hands it to the
 * document if the settings ask for that. Projects take a shorter path, being written completely in
 * the constructor.
 */
#include "Document/SaveJob.h"

#include "Document/AtomicFileWriter.h"
#include "Document/IDocumentCore.h"
#include "Document/IOEngineImpl.h"

#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <new>
#include <vector>

namespace Zelbor {
namespace DovizIded {

boost::exception_ptr SaveJob::Failure(const std::string& target)
{
    try {
        // Rethrows the exception being handled to sort it by type; with none being handled this
        // would end the program.
        throw;
    } catch (const DovizIdedException&) {
        // Stands first so that the core's own exceptions keep their type, text and error code.
        return boost::current_exception();
    } catch (const std::bad_alloc&) {
    } catch (const Core::MemoryException&) {
    } catch (const std::exception&) {
        const std::string text = DescribeCurrentException();
        return boost::copy_exception(SaveFileExceptionTirvane("Cannot save " + target + ": " + text)
                                     << TagFilename(target) << TagDovizIdedErrorCode(CannotSaveFile)
                                     << TagLevelID(MessageLevelError) << TagCallStack(CaptureCallStack()));
    } catch (...) {
        return boost::copy_exception(SaveFileExceptionTirvane("Cannot save " + target)
                                     << TagFilename(target) << TagDovizIdedErrorCode(CannotSaveFile)
                                     << TagLevelID(MessageLevelError) << TagCallStack(CaptureCallStack()));
    }
    // Reached from the two empty memory handlers above. They come before the std::exception
    // handler because std::bad_alloc derives from it and would otherwise be reported as
    // CannotSaveFile.
    return boost::copy_exception(DovizIdedException("Not enough memory to save " + target)
                                 << TagFilename(target) << TagDovizIdedErrorCode(NotEnoughMemory)
                                 << TagLevelID(MessageLevelError) << TagCallStack(CaptureCallStack()));
}

SaveJob::SaveJob(IDocumentCore& document, IOEngineImpl& engine, const SettingsSave& settings)
    : m_document(document), m_engine(engine), m_settings(settings)
{
    const std::string& target = m_settings.path;
    VLOG(30) << "Saving " << target;
    try {
        if (target.empty())
            BOOST_THROW_EXCEPTION(AddStack(SaveFileExceptionTirvane("No file to save to"))
                                  << TagDovizIdedErrorCode(CannotSaveFile));
        if (!m_settings.IsEncodeMode()) {
            // Set before the project is written, so Write does nothing even if SaveProject throws.
            // End looks at m_error first and still reports that failure.
            m_project = true;
            m_document.SaveProject(ioPath(target));
            VLOG(30) << "Saved the project " << target;
            return;
        }
        m_format = ImageEncoder::FindFormat(m_settings);
        // Step and frame are taken together here, so the step stays that of the saved image even
        // if the document is edited before End.
        m_step = m_engine.CurrentStep();
        m_frame = m_document.FlattenedFrame();
        m_metadata = ImageEncoder::PrepareMetadata(m_settings, m_format, m_engine.CurrentResolution());
    } catch (...) {
        m_error = Failure(target);
    }
}

void SaveJob::Write()
{
    // Makes a second call harmless, as well as a call after a failed start or for a project.
    if (m_error || m_project || m_written)
        return;
    const std::string& target = m_settings.path;
    try {
        // The processed frame is used for both the pixels and the metadata, so pixel dimensions
        // and thumbnail fit the written image, not the frame before processing.
        const SP<Proc::IDataVideo> frame = ImageEncoder::Process(m_frame, m_settings);
        const std::vector<std::uint8_t> bytes =
            ImageEncoder::EncodePixels(frame, m_format, m_settings.formatSettings);
        AtomicFileWriter::Finish finish;
        if (m_metadata) {
            // Handed to the writer so that the metadata goes into the temporary file rather than
            // the target. It captures locals by reference and is good only during the Write call
            // below. Other standard exceptions become an IOExceptionTirvane naming the target,
            // since the temporary name would tell the user nothing.
            finish = [&](const ioPath& temporary) {
                try {
                    ImageEncoder::WriteMetadata(temporary, *m_metadata, frame);
                } catch (const IOExceptionTirvane&) {
                    throw;
                } catch (const std::exception&) {
                    const std::string text = DescribeCurrentException();
                    BOOST_THROW_EXCEPTION(AddStack(IOExceptionTirvane("Cannot write " + target + ": " + text))
                                          << TagFilename(target) << TagDovizIdedErrorCode(CannotSaveFile)
                                          << TagLevelID(MessageLevelError));
                }
            };
        }
        AtomicFileWriter::Write(ioPath(target), bytes.data(), bytes.size(), finish);
        m_written = true;
    } catch (...) {
        m_error = Failure(target);
    }
    // The image goes as soon as it is written: the job may be kept a while longer.
    m_frame.reset();
}

int SaveJob::End()
{
    const std::string& target = m_settings.path;
    // None of the three marks is set when Write was never called; that counts as a failed save,
    // not a silent success.
    if (!m_error && !m_project && !m_written) {
        try {
            BOOST_THROW_EXCEPTION(
                AddStack(SaveFileExceptionTirvane("The save ended before its file was written"))
                << TagFilename(target) << TagDovizIdedErrorCode(CannotSaveFile));
        } catch (...) {
            m_error = Failure(target);
        }
    }
    if (m_error) {
        LOG(WARNING) << "Saving " << target << " failed: " << DescribeException(m_error);
        // Should ThrowNow return, the caller still gets SAVE_FAILED.
        if (m_settings.reportErrors)
            m_document.ThrowNow(m_error, std::string());
        return IDovizIdedIOEngine::SAVE_FAILED;
    }
    if (m_project)
        return IDovizIdedIOEngine::SAVE_OK;
    // The step passed on is the one from the constructor: made at step 7 and ended at step 9, the
    // save is remembered for step 7. Projects have returned before this point.
    if (m_settings.rememberTarget)
        m_engine.RememberSaved(m_settings, m_step);
    VLOG(30) << "Saved " << target;
    return IDovizIdedIOEngine::SAVE_OK;
}

}  // namespace DovizIded
}  // namespace Zelbor
