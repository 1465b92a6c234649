/*
 * Serves the document's input and output: saves, encodings to memory, and selection masks read
 * from and written to files. Save runs a SaveJob from start to end, while Encode normally gives a
 * request its own thread, which posts the result through the document. RememberSaved moves the
 * file name, the save target and the saved step on together. m_mutex guards the file name and the
 * saved step, m_jobsMutex the list of encoding threads. Shutdown must join those threads before
 * the engine is destroyed.
 */
#include "Document/IOEngineImpl.h"

#include "Document/AtomicFileWriter.h"
#include "Document/EncodeRequest.h"
#include "Document/IDocumentCore.h"
#include "Document/ImageEncoder.h"
#include "Document/PngHeader.h"
#include "Document/SaveJob.h"
#include "Paint/MaskOps.h"
#include "Paint/MaskPng.h"

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <MediaCore/Frames/Blob.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace Zelbor {
namespace DovizIded {
namespace {

const std::string PROJECTS_NOT_HERE = "Projects are saved by the project writer";

// The bytes of a PNG file's signature, and the largest selection file read: twice the bytes of the
// image's mask and a megabyte (an 8-bit grey PNG that stores its rows uncompressed is a little larger than
// the mask).
constexpr std::uint64_t SELECTION_FILE_MARGIN = 1 << 20;

// Thrown for settings that are not in encode mode, before the frame is processed. The target
// travels in the exception as its file name, so a handler can tell which request failed.
[[noreturn]] void FailProject(const std::string& target)
{
    BOOST_THROW_EXCEPTION(AddStack(SaveFileExceptionTirvane(PROJECTS_NOT_HERE))
                          << TagFilename(target) << TagDovizIdedErrorCode(CannotSaveFile)
                          << TagLevelID(MessageLevelError));
}

// Errors of the file itself, from a failed open to a picture that does not decode, carry
// OpenFileError; a mask of the wrong dimensions goes to FailSelectionSize, whose code a handler
// can tell apart.
[[noreturn]] void FailSelection(const std::string& path, const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane(description))
                          << TagFilename(path) << TagDovizIdedErrorCode(OpenFileError)
                          << TagLevelID(MessageLevelError));
}

// Shared by reading and writing. Both sizes go into the message, as in "The selection is 640 x 480
// pixels, the image 800 x 600".
[[noreturn]] void FailSelectionSize(const std::string& path, std::uint64_t width, std::uint64_t height,
                                    std::uint32_t imageWidth, std::uint32_t imageHeight)
{
    BOOST_THROW_EXCEPTION(
        AddStack(DovizIdedException("The selection is " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels, the image " +
                                    std::to_string(imageWidth) + " x " + std::to_string(imageHeight)))
        << TagFilename(path) << TagDovizIdedErrorCode(IncorrectSizeSelection)
        << TagLevelID(MessageLevelError));
}

// The codec of the file by its extension; none for a picture.
SP<Conf::IFormatCodecVideo> CodecDescriptionOf(const ioPath& path, ImageSource source)
{
    std::string codec;
    if (source == ImageSourceFile)
        codec = RudidUtil::FormatHelper::GetFormatDescriptionForExtension(
                    QFileInfo(path.innerTo<QString>()).suffix().toStdString(), true)
                    .second.codec;
    SP<Conf::IFormatCodecVideo> description = Conf::IFormatCodecVideo::Create();
    // The tag is set in either case: an empty name, from a picture or from an extension without a
    // codec, becomes CODEC_ID_NONE.
    description->SetTag(Conf::IFormatCodec::TAG_CODEC_ID,
                        codec.empty() ? Conf::IFormatCodec::CODEC_ID_NONE : codec);
    return description;
}

}  // namespace

// The order of the members in the class matters here: sourcePath is moved into m_sourcePath, which
// m_sourceCodec and m_fileName then read, and m_metadata needs m_sourceCodec. Moving one of them
// above what it reads would use a member that is not yet built.
IOEngineImpl::IOEngineImpl(IDocumentCore& document, std::string sessionId, ioPath sessionFolder,
                           ioPath sourcePath, ImageSource source, SP<Proc::IImageMetadata> metadata,
                           std::function<std::uint64_t()> currentStep)
    : m_document(document),
      m_sessionId(std::move(sessionId)),
      m_sessionFolder(std::move(sessionFolder)),
      m_sourcePath(std::move(sourcePath)),
      m_source(source),
      m_sourceCodec(CodecDescriptionOf(m_sourcePath, m_source)),
      m_currentStep(std::move(currentStep)),
      m_metadata(metadata, m_sourceCodec->GetCodecId()),
      m_fileName(m_sourcePath)
{
    // The default target is the opened file itself, until RememberSaved or a change of the save
    // settings moves it.
    SetSaveTarget(m_sourcePath.utf8string());
    m_settingsSave.metadata = m_metadata;
}

// Path, extension and codec are set together so that they cannot name different formats. suffix()
// takes what follows the last dot: "photo.final.png" gives "png" and the codec of that format.
void IOEngineImpl::SetSaveTarget(const std::string& path)
{
    const std::string extension = QFileInfo(QString::fromStdString(path)).suffix().toStdString();
    m_settingsSave.path = path;
    m_settingsSave.extension = extension;
    m_settingsSave.codec =
        RudidUtil::FormatHelper::GetFormatDescriptionForExtension(extension, true).second.codec;
}

IOEngineImpl::~IOEngineImpl() = default;

const std::string& IOEngineImpl::GetSessionId() const
{
    return m_sessionId;
}

ioPath IOEngineImpl::GetSessionFolder() const
{
    return m_sessionFolder;
}

void IOEngineImpl::SaveSession()
{
    m_document.SaveSession();
}

void IOEngineImpl::WriteSessionAhead()
{
    m_document.WriteSessionAhead();
}

const ioPath& IOEngineImpl::GetSourcePath() const
{
    return m_sourcePath;
}

SP<const Conf::IFormatCodecVideo> IOEngineImpl::GetSourceCodec() const
{
    return m_sourceCodec;
}

ioPath IOEngineImpl::GetFileName() const
{
    // Returned by value under the lock, since SetFileName may change the path on another thread.
    // m_sourcePath is const, so GetSourcePath can give out a reference without locking.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileName;
}

void IOEngineImpl::SetFileName(const ioPath& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fileName = path;
}

bool IOEngineImpl::IsSaved() const
{
    // IsSavedLocked expects the document's mutex to be held. It is recursive, so a thread that
    // already holds it can ask too.
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    return m_document.IsSavedLocked();
}

bool IOEngineImpl::HasChanged() const
{
    return !IsSaved();
}

ImageSource IOEngineImpl::GetImageSource() const
{
    return m_source;
}

bool IOEngineImpl::IsImageReduced() const
{
    return false;
}

const MetadataSettings& IOEngineImpl::GetMetadataSettings() const
{
    return m_metadata;
}

MetadataSettings& IOEngineImpl::MetadataSettings()
{
    return m_metadata;
}

SP<Proc::IImageMetadata> IOEngineImpl::GetImageMetadata() const
{
    return m_metadata.GetImageMetadata();
}

const SettingsSave& IOEngineImpl::GetSettingsSave() const
{
    return m_settingsSave;
}

SettingsSave& IOEngineImpl::GetSettingsSave()
{
    return m_settingsSave;
}

void IOEngineImpl::SetSettingsSave(const SettingsSave& settings)
{
    m_settingsSave = settings;
}

// Relies on this class overriding BeginSave. The interface's default job calls Save from End, so
// without the override the two would call each other without end.
int IOEngineImpl::Save(const SettingsSave& settings)
{
    const std::shared_ptr<ISaveJob> job = BeginSave(settings);
    job->Write();
    return job->End();
}

std::shared_ptr<ISaveJob> IOEngineImpl::BeginSave(const SettingsSave& settings)
{
    return std::make_shared<SaveJob>(m_document, *this, settings);
}

// The step is passed in, not read from CurrentStep, because the document may have moved on while
// the file was written; edits made since then must still count as unsaved. Only the path,
// extension and codec are taken over, so the other save settings stay as they were.
void IOEngineImpl::RememberSaved(const SettingsSave& settings, std::uint64_t step)
{
    SetFileName(ioPath(settings.path));
    m_settingsSave.path = settings.path;
    m_settingsSave.extension = settings.extension;
    m_settingsSave.codec = settings.codec;
    // Comes last, so that anything it sets off already finds the new file name and target.
    m_document.MarkSaved(step);
}

std::uint64_t IOEngineImpl::CurrentStep() const
{
    return m_currentStep();
}

SP<IEncodeRequest> IOEngineImpl::Encode(const SP<const Proc::IDataVideo>& frame, const SettingsSave& settings)
{
    const SP<IEncodeRequest> request(new EncodeRequest(settings));
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    // Finished threads are joined here, which keeps the list from growing with every encoding. A
    // thread sets done as its last step, so the join hardly waits; threads still at work are
    // passed over.
    m_jobs.remove_if([](Job& job) {
        if (!job.done->load())
            return false;
        job.thread.join();
        return true;
    });
    Job job;
    job.done = std::make_shared<std::atomic<bool>>(false);
    try {
        // The thread holds its own references to the frame, the request and the flag, so they last
        // until it ends. The frame's pixels are shared until Process copies them, so the caller
        // must not change them meanwhile. The engine is a plain pointer here, which is why
        // Shutdown has to wait.
        job.thread = std::thread([this, frame, request, done = job.done] {
            RunEncoding(frame, request);
            *done = true;
        });
    } catch (const std::system_error& e) {
        LOG(WARNING) << "No thread for an encoding: " << e.what() << "; it runs now";
        // Runs on the calling thread with m_jobsMutex still held: Encode returns only after the
        // result is posted, and a concurrent Shutdown waits at the mutex. No job is listed, as
        // there is no thread to join.
        RunEncoding(frame, request);
        return request;
    }
    m_jobs.push_back(std::move(job));
    return request;
}

// Posts the Saved event after success and failure alike, so whoever waits for the request gets an
// answer. Errors of the encoding are caught here because an exception that leaves a thread's
// function ends the process. succeeded is set only once data holds the bytes.
void IOEngineImpl::RunEncoding(const SP<const Proc::IDataVideo>& frame, const SP<IEncodeRequest>& request)
{
    const SettingsSave& requested = request->GetSettingsSave();
    ICoreEventHandler::SavedEvent event;
    event.request = request;
    try {
        if (!frame)
            BOOST_THROW_EXCEPTION(AddStack(SaveFileExceptionTirvane("There is no image to encode"))
                                  << TagDovizIdedErrorCode(CannotSaveFile));
        event.data = SP<const Proc::IBlob>(new Proc::Blob(EncodeToMemory(frame, requested)));
        event.succeeded = true;
    } catch (...) {
        // Failure is given only the path, so it has to be called inside the handler, while the
        // exception is still the current one. With reportErrors off, the failure shows only in the
        // log and in the event.
        const boost::exception_ptr error = SaveJob::Failure(requested.path);
        LOG(WARNING) << "Encoding for " << requested.path << " failed: " << DescribeException(error);
        if (requested.reportErrors)
            m_document.PostThrow(error, std::string());
    }
    m_document.PostSaved(event);
}

void IOEngineImpl::Shutdown()
{
    // The list is taken out under the lock and joined without it, so the lock is not held for as
    // long as the encodings take. A job added after the swap would not be waited for: no Encode
    // may follow. A second call finds an empty list and does nothing.
    std::list<Job> jobs;
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        jobs.swap(m_jobs);
    }
    for (Job& job : jobs)
        job.thread.join();
}

std::vector<std::uint8_t> IOEngineImpl::EncodeToMemory(const SP<const Proc::IDataVideo>& frame,
                                                       const SettingsSave& settings) const
{
    if (!settings.IsEncodeMode())
        FailProject(settings.path);
    const ImageEncoder::Format format = ImageEncoder::FindFormat(settings);
    // The metadata step below gets this processed copy, not the frame passed in, so that the size
    // tags and the thumbnail match the encoded pixels.
    const SP<Proc::IDataVideo> processed = ImageEncoder::Process(frame, settings);
    std::vector<std::uint8_t> bytes = ImageEncoder::EncodePixels(processed, format, settings.formatSettings);
    const SP<Proc::IImageMetadata> metadata =
        ImageEncoder::PrepareMetadata(settings, format, CurrentResolution());
    // Null means that the format takes no metadata: the encoded pixels are already the whole file,
    // and no scratch file is needed.
    if (!metadata)
        return bytes;

    // exiv2 writes into files: the metadata goes in through a scratch file.
    const QString sessionFolder = m_sessionFolder.innerTo<QString>();
    // The session folder may not exist, in which case the system's temporary folder serves.
    // QTemporaryFile replaces the X's to make the name unique, and the format's first extension
    // ends it, as in encode-aB3dE6.png.
    const QString folder = QFileInfo(sessionFolder).isDir() ? sessionFolder : QDir::tempPath();
    QTemporaryFile scratch(
        QDir(folder).filePath("encode-XXXXXX." + QString::fromStdString(format.record.extensions.front())));
    // QFile buffers what it is given, so a full disk may show only at the flush. Without these
    // checks a cut-off file would go on to the metadata writer.
    if (!scratch.open() ||
        scratch.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !scratch.flush())
        BOOST_THROW_EXCEPTION(
            AddStack(IOExceptionTirvane("Cannot write a scratch file in " + folder.toStdString() + ": " +
                                        scratch.errorString().toStdString()))
            << TagFilename(scratch.fileName().toStdString()) << TagDovizIdedErrorCode(CannotSaveFile));
    // Closing lets WriteMetadata open the file by its name. The file itself stays until scratch is
    // destroyed, on a normal return as well as on an exception.
    scratch.close();
    ioPath scratchPath;
    scratchPath.innerFrom(scratch.fileName());
    ImageEncoder::WriteMetadata(scratchPath, *metadata, processed);
    // Opened afresh by name, to read the file as WriteMetadata left it.
    QFile written(scratch.fileName());
    if (!written.open(QIODevice::ReadOnly))
        BOOST_THROW_EXCEPTION(
            AddStack(IOExceptionTirvane("Cannot read the scratch file " + scratch.fileName().toStdString()))
            << TagFilename(scratch.fileName().toStdString()) << TagDovizIdedErrorCode(CannotSaveFile));
    const QByteArray data = written.readAll();
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

double IOEngineImpl::CurrentResolution() const
{
    return m_document.GetSettingsCore(-1).GetPassThroughSettings().GetResolution();
}

void IOEngineImpl::LoadSelection(const ioPath& path)
{
    // ReadSelection throws on a bad file before anything is changed, so the current selection then
    // stays as it was. The record given to the document holds the mask together with its bounding
    // box.
    const SP<Proc::IDataVideo> mask = ReadSelection(path);
    MaskInfo::MaskInfoEx record;
    const MaskInfo box = MaskOps::BoundingBox(MaskOps::View(*mask));
    record.SetXRange(box.GetXRange());
    record.SetYRange(box.GetYRange());
    record.SetMask(mask);
    m_document.SetSelectionMask(mask, record);
}

SP<Proc::IDataVideo> IOEngineImpl::ReadSelection(const ioPath& path) const
{
    const std::string name = path.utf8string();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_document.GetFrameSize(-1, width, height);

    QFile file(path.innerTo<QString>());
    if (!file.open(QIODevice::ReadOnly))
        FailSelection(name,
                      "Cannot open the selection file " + name + ": " + file.errorString().toStdString());
    // Checked before the file is read, so an oversized one never fills memory. For an image of
    // 1000 x 500 the limit is 2 * 500,000 + 1,048,576 = 2,048,576 bytes. The cast makes the
    // product 64-bit, as large sizes would overflow 32 bits.
    const std::uint64_t limit = 2 * static_cast<std::uint64_t>(width) * height + SELECTION_FILE_MARGIN;
    if (static_cast<std::uint64_t>(file.size()) > limit)
        FailSelection(name, "The selection file " + name + " is too large for the image");
    const QByteArray bytes = file.readAll();
    // The signature, then the header chunk: length 13, "IHDR", width, height, bit depth, colour type.
    const PngHeader header(bytes);
    if (!header.IsPng())
        FailSelection(name, "The file " + name + " is no selection (a PNG picture of one grey channel)");
    if (!header.IsGrey8())
        FailSelection(name, "The selection file " + name + " is no 8-bit grey picture");
    const std::uint32_t fileWidth = header.Width();
    const std::uint32_t fileHeight = header.Height();
    // Compared from the header, so a picture of other dimensions is turned away before its pixels
    // are unpacked.
    if (fileWidth != width || fileHeight != height)
        FailSelectionSize(name, fileWidth, fileHeight, width, height);

    const SP<Proc::IDataVideo> mask = MaskPng::Decode(bytes);
    // The header only announces a size; the decoded mask is checked again, because callers rely on
    // it matching the image.
    if (!mask || mask->GetFrameInfo()->width != width || mask->GetFrameInfo()->height != height)
        FailSelection(name, "Cannot read the selection file " + name);
    return mask;
}

// A null mask stands for the document's own selection; having neither is an error. The mask must
// match the image's size, as ReadSelection would refuse the file otherwise.
void IOEngineImpl::WriteSelection(const ioPath& path, const SP<Proc::IDataVideo>& mask)
{
    const std::string name = path.utf8string();
    const SP<Proc::IDataVideo> selection = mask ? mask : m_document.GetSelectionMask(-1);
    if (!selection)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("There is no selection to save"))
                              << TagFilename(name) << TagDovizIdedErrorCode(TooSmallSelection)
                              << TagLevelID(MessageLevelError));
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_document.GetFrameSize(-1, width, height);
    const Conf::FrameInfo& info = *selection->GetFrameInfo();
    if (selection->GetPixelFormat() != Proc::PIX_FMT_GRAY8 || info.width != width || info.height != height)
        FailSelectionSize(name, info.width, info.height, width, height);
    // Encoded completely in memory first, so a failed encoding leaves an existing file at the path
    // untouched.
    std::vector<std::uint8_t> bytes;
    if (!MaskPng::Encode(*selection, bytes))
        BOOST_THROW_EXCEPTION(AddStack(IOExceptionTirvane("Cannot encode the selection for " + name))
                              << TagFilename(name) << TagDovizIdedErrorCode(CannotSaveFile));
    AtomicFileWriter::Write(path, bytes.data(), bytes.size());
}

// Records the id alone; the file name and the save target are changed by RememberSaved.
void IOEngineImpl::SetSavedStep(std::uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_savedStep = id;
}

std::uint64_t IOEngineImpl::GetSavedStep() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_savedStep;
}

}  // namespace DovizIded
}  // namespace Zelbor
