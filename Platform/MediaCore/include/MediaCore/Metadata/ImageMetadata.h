#pragma once

#include <MediaCore/MediaCoreExport.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {

// Image metadata read and written with exiv2. Starts empty; one object serves one thread at a time,
// clones are independent of each other. exiv2 works in the metadata module (libMediaCoreMetadata in the
// library folder), opened the first time an object is used rather than made, so that a program maps exiv2
// only once it reads or writes metadata. A module that cannot be opened fails the use with a
// CoreException.
class MEDIACORE_EXPORT ImageMetadata : public IImageMetadata
{
public:
    ImageMetadata();
    ImageMetadata& operator=(const ImageMetadata&) = delete;
    ~ImageMetadata() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void ReadFromFile(const ioPath& path) override;
    void ReadFromMemory(const std::uint8_t* data, std::size_t size) override;
    void WriteToFile(const ioPath& path) const override;
    std::vector<std::uint8_t> WriteToMemory() const override;
    std::vector<std::uint8_t> GetIccProfile() const override;
    void SetIccProfile(std::vector<std::uint8_t> profile) override;

    SP<IImageMetadata> Clone() const override;

    Core::Property GetTag(const std::string& block, const std::string& subBlock,
                          const std::string& tag) const override;
    void SetTag(const std::string& block, const std::string& subBlock, const std::string& tag,
                const std::string& value) override;
    void RemoveTags(const std::string& block, const std::string& subBlock, const std::string& tag,
                    const std::vector<std::string>& keep) override;
    void RemoveGPSInfo() override;

    Core::Property GetFileInfo() const override;
    void SetFileInfo(const ioPath& path, std::uint32_t width, std::uint32_t height) override;
    SP<IBlob> GetPreviewImage() const override;

    static const char* const MODULE_NAME;

private:
    ImageMetadata(const ImageMetadata& other);

    // The module's object, made at the first use.
    IImageMetadata& Inner() const;

    mutable SP<IImageMetadata> m_inner;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
