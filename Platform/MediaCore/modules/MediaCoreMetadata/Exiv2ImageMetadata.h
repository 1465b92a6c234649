/*
 * Declares an IImageMetadata whose state sits behind a forward-declared Impl, so code including
 * this header needs no exiv2 headers. Tags are addressed by block, sub-block and name; content
 * comes in from a path or a memory buffer and goes out the same two ways, the writing calls being
 * const.
 */
#pragma once

#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <memory>

namespace Zelbor {
namespace Proc {

// Image metadata read and written with exiv2, the metadata module's work behind ImageMetadata. Starts
// empty; one object serves one thread at a time, clones are independent of each other.
class Exiv2ImageMetadata : public IImageMetadata
{
public:
    Exiv2ImageMetadata();
    // Assignment is deleted and the copy constructor is private, so outside code duplicates an
    // object through Clone.
    Exiv2ImageMetadata& operator=(const Exiv2ImageMetadata&) = delete;
    // Must be defined in the source file that completes Impl, since unique_ptr cannot delete an
    // incomplete type.
    ~Exiv2ImageMetadata() override;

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

private:
    struct Impl;

    Exiv2ImageMetadata(const Exiv2ImageMetadata& other);

    std::unique_ptr<Impl> m_impl;
    // Counts references to this object itself and sits outside Impl.
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
