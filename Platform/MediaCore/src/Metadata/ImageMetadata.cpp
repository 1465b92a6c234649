/*
 * Forwards metadata calls to an object made by a separately loaded module. Inner() loads the
 * module and creates that object on first need, and later calls on the same wrapper reuse it. A
 * wrapper nobody has used yet can be copied, or asked for its profile or preview, without the
 * module. The calls that go through Inner() throw a CoreException when the module cannot be
 * loaded.
 */
#include <MediaCore/Metadata/ImageMetadata.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace Proc {

namespace {

using CreateMetadataEntry = IImageMetadata*();

// The module's maker; null when the module cannot be loaded. Opened once; a module that does not open is
// not tried again.
CreateMetadataEntry* FindMetadataMaker()
{
    // A static local is initialised once even when several threads arrive together, so the load
    // and its error message happen once; a null result is remembered too.
    static CreateMetadataEntry* const maker = [] {
        CreateMetadataEntry* found = Core::PluginLoader::Instance().Load<CreateMetadataEntry>(
            ImageMetadata::MODULE_NAME, "MediaCoreMetadataCreate",
            Core::GetLibraryPath(Core::SysPathLibraries));
        if (!found)
            LOG(ERROR) << "The image metadata module (" << ImageMetadata::MODULE_NAME << ") cannot be loaded";
        return found;
    }();
    return maker;
}

}  // namespace

// A plain literal needs no construction at run time, so it is ready for static initialisers
// elsewhere.
const char* const ImageMetadata::MODULE_NAME = "MediaCoreMetadata";

ImageMetadata::ImageMetadata() = default;

// Cloned and not shared, so that the two wrappers do not write to one inner object.
ImageMetadata::ImageMetadata(const ImageMetadata& other)
    : m_inner(other.m_inner ? other.m_inner->Clone() : SP<IImageMetadata>())
{
}

ImageMetadata::~ImageMetadata() = default;

// Const, yet it fills m_inner on the first call, so reading calls can create the object too.
// Nothing here locks: the first use of one wrapper must not happen on two threads at once.
IImageMetadata& ImageMetadata::Inner() const
{
    if (!m_inner) {
        CreateMetadataEntry* const make = FindMetadataMaker();
        if (!make)
            BOOST_THROW_EXCEPTION(AddStack(Core::CoreException(std::string("The image metadata module ") +
                                                               MODULE_NAME + " cannot be loaded")));
        // The module hands over a raw pointer, and the shared pointer takes ownership of it.
        m_inner = SP<IImageMetadata>(make());
    }
    return *m_inner;
}

void ImageMetadata::ReadFromFile(const ioPath& path)
{
    Inner().ReadFromFile(path);
}

void ImageMetadata::ReadFromMemory(const std::uint8_t* data, std::size_t size)
{
    Inner().ReadFromMemory(data, size);
}

void ImageMetadata::WriteToFile(const ioPath& path) const
{
    Inner().WriteToFile(path);
}

std::vector<std::uint8_t> ImageMetadata::WriteToMemory() const
{
    return Inner().WriteToMemory();
}

std::vector<std::uint8_t> ImageMetadata::GetIccProfile() const
{
    // Nothing read or set yet: no profile, without opening the module.
    if (!m_inner)
        return std::vector<std::uint8_t>();
    return m_inner->GetIccProfile();
}

void ImageMetadata::SetIccProfile(std::vector<std::uint8_t> profile)
{
    Inner().SetIccProfile(std::move(profile));
}

// The clone is again a wrapper, so it keeps the late loading when nothing has been read or set.
SP<IImageMetadata> ImageMetadata::Clone() const
{
    return SP<IImageMetadata>(new ImageMetadata(*this));
}

Core::Property ImageMetadata::GetTag(const std::string& block, const std::string& subBlock,
                                     const std::string& tag) const
{
    return Inner().GetTag(block, subBlock, tag);
}

void ImageMetadata::SetTag(const std::string& block, const std::string& subBlock, const std::string& tag,
                           const std::string& value)
{
    Inner().SetTag(block, subBlock, tag, value);
}

void ImageMetadata::RemoveTags(const std::string& block, const std::string& subBlock, const std::string& tag,
                               const std::vector<std::string>& keep)
{
    Inner().RemoveTags(block, subBlock, tag, keep);
}

void ImageMetadata::RemoveGPSInfo()
{
    Inner().RemoveGPSInfo();
}

// Unlike GetPreviewImage, this opens the module even on an unused wrapper, and so can throw.
Core::Property ImageMetadata::GetFileInfo() const
{
    return Inner().GetFileInfo();
}

void ImageMetadata::SetFileInfo(const ioPath& path, std::uint32_t width, std::uint32_t height)
{
    Inner().SetFileInfo(path, width, height);
}

SP<IBlob> ImageMetadata::GetPreviewImage() const
{
    // Nothing read yet: no preview, without opening the module.
    if (!m_inner)
        return SP<IBlob>();
    return m_inner->GetPreviewImage();
}

}  // namespace Proc
}  // namespace Zelbor
