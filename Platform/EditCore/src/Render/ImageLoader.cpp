/*
 * Reads a picture file into an upright frame in the working format and, on request, hands out a
 * reduced JPEG picture before the full one is ready. The full path tries the reader
 * implementations in turn until one gives a frame, then converts that frame and turns it by its
 * stored orientation. The early path maps the file into memory, decodes it reduced, turns it and
 * passes it to the preview handler, while the full read runs on another thread or comes from a
 * read-ahead. Failures of the early path outside the read-ahead's own decoding are logged and do
 * not stop the full load.
 */
#include "Render/ImageLoader.h"

#include "Render/FrameTools.h"
#include "Render/ReadAheadJob.h"

#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <MediaCore/Jpeg/JpegDecoder.h>

#include <glog/logging.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <future>
#include <memory>
#include <new>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Memory for the bytes of a file whose pages are all had at once when it is made, rather than one page
// fault at a time as the read fills them (which costs more than the read itself for a photo of
// megabytes). The bytes of a photo of megabytes lie in huge pages where the system gives them: the read
// fills them several times faster and the decoder reads them without a miss of the address cache every
// few kilobytes.
class PhotoBytes
{
public:
    // Sizes from 2 MiB up try the huge-page mapping first; smaller ones, and those for which it
    // fails, get an ordinary mapping populated by the same call. The size must not be 0, because
    // mmap refuses an empty mapping and this would end in bad_alloc.
    explicit PhotoBytes(std::size_t size) : m_size(size)
    {
        if (size >= HUGE_PAGE && MapHuge())
            return;
        void* memory =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        m_mapping = memory;
        m_mapped = size;
        m_data = static_cast<std::uint8_t*>(memory);
    }
    ~PhotoBytes() { munmap(m_mapping, m_mapped); }
    // The destructor unmaps the memory, so a copy would unmap the same range twice.
    PhotoBytes(const PhotoBytes&) = delete;
    PhotoBytes& operator=(const PhotoBytes&) = delete;

    std::uint8_t* get() const { return m_data; }

private:
    static constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

    // Maps whole huge pages on a huge page's boundary and asks for them; false when nothing is mapped.
    bool MapHuge()
    {
        // Rounds up to whole huge pages, for example 5 MiB to 6 MiB.
        const std::size_t rounded = (m_size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        // The system may place the mapping on any small-page boundary. One huge page more than
        // needed ensures that an aligned run of the rounded size fits inside it.
        const std::size_t mapped = rounded + HUGE_PAGE;
        void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        const auto start = reinterpret_cast<std::uintptr_t>(memory);
        // Say 8 MiB were mapped for a rounded size of 6 MiB and start lies 1 MiB past a boundary.
        // The aligned start is then 1 MiB further on, and 1 MiB is given back at the front and 1
        // MiB at the end.
        const std::uintptr_t aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        // The ends outside the aligned pages go back at once.
        if (aligned > start)
            munmap(memory, aligned - start);
        if (start + mapped > aligned + rounded)
            munmap(reinterpret_cast<void*>(aligned + rounded), start + mapped - (aligned + rounded));
        // Just the trimmed middle is recorded, since the ends are already unmapped and the
        // destructor must release exactly what is left.
        m_mapping = reinterpret_cast<void*>(aligned);
        m_mapped = rounded;
        m_data = static_cast<std::uint8_t*>(m_mapping);
#ifdef MADV_HUGEPAGE
        madvise(m_mapping, m_mapped, MADV_HUGEPAGE);  // only a hint
#endif
#ifdef MADV_POPULATE_WRITE
        // Where the system cannot populate ahead, the read has the pages as it fills them.
        madvise(m_mapping, m_mapped, MADV_POPULATE_WRITE);
#endif
        return true;
    }

    std::size_t m_size;
    void* m_mapping = nullptr;
    // Length of the mapping, which can exceed m_size after rounding; munmap needs this one.
    std::size_t m_mapped = 0;
    std::uint8_t* m_data = nullptr;
};

}  // namespace

ImageLoader::Result ImageLoader::Load(const ioPath& path)
{
    return LoadFull(path);
}

// Without a handler there is nobody to show an early picture to, so the reduced decode is skipped
// and the file is read on the calling thread.
ImageLoader::Result ImageLoader::Load(const ioPath& path, const Preview& preview)
{
    if (!preview.handler)
        return LoadFull(path);
    // The async policy forces a separate thread, so both decodes overlap. Capturing path by
    // reference holds because full.get(), or the future's destructor if something throws, waits
    // for that thread before this function is left.
    std::future<Result> full = std::async(std::launch::async, [&path] { return LoadFull(path); });
    ReducedPicture picture;
    try {
        picture = DecodeReducedPicture(path, preview.width, preview.height);
    } catch (...) {
        LOG(WARNING) << "No early picture of " << path.utf8string() << ": " << DescribeCurrentException();
    }
    SendPreview(path, preview, picture);
    // Rethrows here whatever the full load threw, so the caller sees the same exceptions as
    // without a preview.
    return full.get();
}

// Falls back to the ordinary overload when there is no read-ahead or Take declines the path.
// Otherwise the two futures are filled by Take, and whole may still be invalid afterwards.
ImageLoader::Result ImageLoader::Load(const ioPath& path, const Preview& preview, ReadAheadJob* readAhead)
{
    std::future<ReducedPicture> early;
    std::future<Result> whole;
    if (readAhead == nullptr || !readAhead->Take(path, early, whole))
        return Load(path, preview);
    // The early picture was read while the caller was busy elsewhere: it goes out first, then the whole
    // picture, read meanwhile too when the runtime was up, else read now with every core to itself.
    VLOG(30) << "Opening " << path.utf8string() << " after its early picture";
    ReducedPicture picture = early.get();
    try {
        MakeUpright(picture);
    } catch (...) {
        LOG(WARNING) << "No early picture of " << path.utf8string() << ": " << DescribeCurrentException();
        // A failure between the flip and the turn could leave the frame half oriented. Clearing
        // the picture makes SendPreview pass nothing on.
        picture = ReducedPicture();
    }
    SendPreview(path, preview, picture);
    if (whole.valid())
        return whole.get();
    return LoadFull(path);
}

// The handler gets the size of the whole upright image, not of the reduced frame. Its exceptions
// end here, so that a failing preview cannot cost the caller the full picture.
void ImageLoader::SendPreview(const ioPath& path, const Preview& preview, const ReducedPicture& picture)
{
    if (!preview.handler || !picture.frame)
        return;
    VLOG(30) << "Early picture " << picture.frame->GetFrameInfo()->width << "x"
             << picture.frame->GetFrameInfo()->height << " of " << path.utf8string();
    try {
        preview.handler(picture.frame, picture.width, picture.height);
    } catch (...) {
        LOG(WARNING) << "No early picture of " << path.utf8string() << ": " << DescribeCurrentException();
    }
}

// Joins the decode and the turn for callers that have the runtime up: the frame comes from the
// runtime's own factory and the turn runs the runtime's effects.
ImageLoader::ReducedPicture ImageLoader::DecodeReducedPicture(const ioPath& path, std::uint32_t width,
                                                              std::uint32_t height)
{
    ReducedPicture picture =
        DecodeStoredPicture(path, width, height, *Core::CoreManager::Instance().GetDataVideoFFFactory());
    MakeUpright(picture);
    return picture;
}

void ImageLoader::MakeUpright(ReducedPicture& picture)
{
    if (picture.frame)
        Orient(picture.frame, picture.orientation);
    // Clearing the orientation makes a second call harmless, because Orient does nothing for 0.
    picture.orientation = 0;
}

// Whatever the file cannot give is answered by a picture without a frame rather than by an
// exception. Only a failed allocation or the decoder itself can throw from here.
ImageLoader::ReducedPicture ImageLoader::DecodeStoredPicture(const ioPath& path, std::uint32_t width,
                                                             std::uint32_t height,
                                                             const Proc::IFactoryDataVideo& frames)
{
    ReducedPicture picture;
    std::ifstream file(path.utf8string(), std::ios::binary);
    std::uint8_t head[3] = {};
    // Three bytes decide whether the file is a JPEG before megabytes of it are read. A file
    // shorter than that fails the read and is refused the same way.
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) ||
        !Proc::JpegDecoder::IsJpeg(head, sizeof head))
        return picture;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure, so the first test catches that as well as an empty file, and
    // PhotoBytes is never asked for 0 bytes.
    if (size <= 0 || static_cast<std::uint64_t>(size) > Proc::JpegDecoder::MAX_FILE_BYTES)
        return picture;
    const PhotoBytes bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.get()), size))
        return picture;

    Proc::JpegDecoder::Header header;
    if (!Proc::JpegDecoder::ReadHeader(bytes.get(), static_cast<std::size_t>(size), header))
        return picture;
    // The wanted size is upright; the decoder reduces the picture as stored.
    const bool turned = header.orientation >= 5;
    // Orientations 5 to 8 exchange width and height. For a wanted 800x600 and orientation 6 the
    // decoder is asked for 600x800, which covers 800x600 once turned.
    SP<Proc::IDataVideo> frame =
        Proc::JpegDecoder::DecodeReduced(bytes.get(), static_cast<std::size_t>(size), frames,
                                         turned ? height : width, turned ? width : height);
    if (!frame)
        return picture;
    picture.frame = frame;
    picture.orientation = header.orientation;
    // The reported size is already the upright one although the frame is still as stored: a stored
    // 4000x3000 with orientation 6 is reported as 3000x4000.
    picture.width = turned ? header.height : header.width;
    picture.height = turned ? header.width : header.height;
    return picture;
}

ImageLoader::Result ImageLoader::LoadFull(const ioPath& path)
{
    const SP<Proc::IEffectFactory> factory = Core::CoreManager::Instance().GetEffectFactory();
    // The default implementation goes first, and the check below keeps it from being tried twice
    // when the factory lists it too.
    std::vector<std::string> names{Proc::ImplNames::DEFAULT};
    for (const std::string& name : factory->GetImplementationNames(Proc::SettingsEffectVideoIO::CLASS_ID)) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }

    Result result;
    SP<Conf::IFormatCodecVideo> codec;
    for (std::size_t i = 0; i < names.size() && !result.frame; ++i) {
        try {
            SP<Proc::IOneInputEffectVideo> effect =
                factory->CreateOneInputEffect(Proc::SettingsEffectVideoIO::CLASS_ID, names[i], nullptr);
            Proc::IEffectVideoIO* reader = dynamic_cast<Proc::IEffectVideoIO*>(effect.get());
            if (reader == nullptr)
                continue;
            // Each attempt gets a metadata object of its own, so tags left by a reader that failed
            // do not end up in the result.
            SP<Proc::IImageMetadata> metadata(new Proc::ImageMetadata());
            reader->SetMetadata(metadata);
            reader->SetSettings(
                Proc::SettingsEffectVideoIO(Proc::SettingsEffectVideoIO::OPERATION_READ, path.utf8string()));
            SP<Proc::IDataVideo> frame;
            reader->Process(frame);
            if (!frame)
                continue;
            codec = Conf::IFormatCodecVideo::Create();
            reader->UpdateFormatCodec(codec);
            // Set only after the codec was updated without an exception. The loop ends on a
            // non-null frame, so an earlier failure lets the next implementation try.
            result.frame = frame;
            result.metadata = metadata;
        } catch (const Core::MemoryException&) {
            // Running out of memory ends the search, whereas other failures are logged and the
            // next implementation has its turn.
            throw;
        } catch (const std::bad_alloc&) {
            BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot decode " + path.utf8string(), 0)));
        } catch (...) {
            LOG(WARNING) << path.utf8string() << ": " << DescribeCurrentException();
        }
    }
    if (!result.frame)
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException("Cannot load frame from \"" + path.utf8string() + "\"")));

    // The resolution is optional: a missing tag, a value of 0 or below, or one that cannot be read
    // leaves it at -1 and the picture still loads.
    if (codec && codec->HasTag(Conf::IFormatCodecVideo::TAG_DPI_X)) {
        try {
            const std::int64_t dpi = codec->GetProperty()[Conf::IFormatCodecVideo::TAG_DPI_X].GetInt();
            if (dpi > 0)
                result.resolution = static_cast<double>(dpi);
        } catch (...) {
            result.resolution = -1.0;
        }
    }
    try {
        result.frame = FrameTools::ToWorkingFormat(result.frame);
        // The tag in the metadata stays as stored, so whoever uses the result must not apply it to
        // this frame again.
        Orient(result.frame, GetOrientation(*result.metadata));
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot convert " + path.utf8string(), 0)));
    }
    return result;
}

int ImageLoader::GetOrientation(const Proc::IImageMetadata& metadata)
{
    try {
        const Core::Property tag =
            metadata.GetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_IMAGE,
                            Proc::IImageMetadata::TAG_ORIENTATION);
        if (tag.GetType() == Core::Property::Empty || !tag.ChildExists(Proc::IImageMetadata::TEXT_VALUE))
            return 0;
        // The tag is read as text; stoi throws on text without a number, which the handler turns
        // into 0. The range is not checked here, as Orient ignores numbers it does not know.
        return std::stoi(tag[Proc::IImageMetadata::TEXT_VALUE].GetString());
    } catch (...) {
        return 0;
    }
}

// The flip must run before the turn. The other way round, the vertical flip would act on the other
// axis of the stored picture, and orientations 5 and 7 would give each other's result.
void ImageLoader::Orient(SP<Proc::IDataVideo>& frame, int orientation)
{
    Proc::SettingsEffectFlip flip;
    Proc::SettingsEffectTranspose turn;
    switch (orientation) {
        case 2:
            flip.Horizontal = true;
            break;
        case 3:
            // Two quarter turns add up to the half turn that orientation 3 needs.
            turn.AddAngle90();
            turn.AddAngle90();
            break;
        case 4:
            flip.Vertical = true;
            break;
        case 5:
            flip.Vertical = true;
            turn.AddAngle90();
            break;
        case 6:
            turn.AddAngle90();
            break;
        case 7:
            flip.Vertical = true;
            turn.SubAngle90();
            break;
        case 8:
            turn.SubAngle90();
            break;
        default:
            // Orientation 1 is already upright; 0 and unknown numbers are treated alike, and no
            // effect runs.
            return;
    }
    if (!flip.IsEmpty())
        FrameTools::RunEffect(flip, frame);
    if (!turn.IsEmpty())
        FrameTools::RunEffect(turn, frame);
}

}  // namespace DovizIded
}  // namespace Zelbor
