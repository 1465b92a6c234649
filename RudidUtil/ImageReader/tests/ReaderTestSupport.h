#pragma once

// What the image reader tests share: starting the processing runtime, catching warning lines, metadata
// with a chosen orientation text, and small pictures.

#include <Testing/CatchAs.h>
#include <Testing/LogCapture.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/ImageMetadata.h>

#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>
#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// Warning lines logged while it exists.
class WarningCapture : public LogCapture
{
public:
    std::vector<std::string> Lines() const { return LogCapture::Lines(google::GLOG_WARNING); }
};

// Starts the runtime with the named effect plug-ins (from the library folder) for the life of the
// object.
class RuntimeScope
{
public:
    explicit RuntimeScope(std::vector<std::string> plugins)
    {
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] =
            std::move(plugins);
        Core::CoreManager::Instance().Initialize(nullptr, config, nullptr);
        Core::CoreManager::Instance().WaitUntilInitialized();
    }
    ~RuntimeScope() { Core::CoreManager::Instance().Uninitialize(); }
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;
};

// Metadata whose Exif orientation reads as the given text (or is missing); every other tag is stored
// as usual.
class OrientationMetadata : public Proc::ImageMetadata
{
public:
    explicit OrientationMetadata(std::optional<std::string> text) : m_text(std::move(text)) {}

    Core::Property GetTag(const std::string& block, const std::string& subBlock,
                          const std::string& tag) const override
    {
        if (block != EXIF || subBlock != BLOCK_IMAGE || tag != TAG_ORIENTATION)
            return ImageMetadata::GetTag(block, subBlock, tag);
        if (!m_text)
            return Core::Property();
        Core::Property entry(TAG_ORIENTATION);
        entry.MakeContainer();
        entry.SetChildT(TAG_NAME, TAG_ORIENTATION);
        entry.SetChildT(BLOCK_NAME, BLOCK_IMAGE);
        entry.SetChildT(TEXT_VALUE, *m_text);
        return entry;
    }

private:
    std::optional<std::string> m_text;
};

inline std::string DescriptionOf(const boost::exception& e)
{
    const std::string* description = boost::get_error_info<TagDescription>(e);
    return description ? *description : std::string();
}

// The text value of an Exif image tag, or nothing when the tag is missing.
inline std::optional<std::string> ExifImageTag(const Proc::IImageMetadata& metadata, const std::string& tag)
{
    using Proc::IImageMetadata;
    const Core::Property entry = metadata.GetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, tag);
    if (entry.GetType() == Core::Property::Empty || !entry.ChildExists(IImageMetadata::TEXT_VALUE))
        return std::nullopt;
    return entry[IImageMetadata::TEXT_VALUE].GetString();
}

inline QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

inline QImage ToImage(const SP<Proc::IDataVideo>& frame)
{
    return Util::ImageUtils::FrameToImage(frame).convertToFormat(QImage::Format_RGB32);
}

}  // namespace Testing
}  // namespace Zelbor
