#pragma once

// What the operation-effect tests share: the runtime with this plug-in registered as the runtime
// registers it, and frames made from OpenCV images and read back into them.

#include <RuntimeFxOps/Registrator.h>

#include <MediaRuntime/Effects/ApplySettings.h>
#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/ImplNames.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace OperationTests {

using namespace Zelbor;
using namespace Zelbor::Proc;

inline const std::string OPENCV = "OPENCV_IMPL";
inline const std::string IMAGEMAGICK = "IMAGEMAGICK_IMPL";

// The effect registry with this plug-in's Registrator run through the registrar of the runtime's own
// plug-in, and the effect factory over it.
struct Runtime
{
    SP<EffectRegistry> registry{new EffectRegistry()};
    SP<const IFactoryDataVideo> frames{new FactoryDataVideo()};
    SP<EffectFactory> factory{new EffectFactory(registry, frames)};

    Runtime()
    {
        const SP<IEffectRegistry> registrar =
            registry->CreateRegistrar(EffectRegistry::RUNTIME_OPERATIONS_PLUGIN);
        Registrator(registrar.get());
    }

    SP<IOneInputEffectVideo> One(const std::string& classId,
                                 const std::string& impl = ImplNames::DEFAULT) const
    {
        return factory->CreateOneInputEffect(classId, impl, nullptr);
    }

    SP<ITwoInputEffectVideo> Two(const std::string& classId,
                                 const std::string& impl = ImplNames::DEFAULT) const
    {
        return factory->CreateTwoInputEffect(classId, impl, nullptr);
    }

    // A one-input effect given its settings as callers give them.
    SP<IOneInputEffectVideo> One(const Settings& settings, const std::string& impl = ImplNames::DEFAULT) const
    {
        SP<IOneInputEffectVideo> effect = One(settings.GetClassId(), impl);
        ApplySettings(*effect, settings);
        return effect;
    }

    SP<ITwoInputEffectVideo> Two(const Settings& settings, const std::string& impl = ImplNames::DEFAULT) const
    {
        SP<ITwoInputEffectVideo> effect = Two(settings.GetClassId(), impl);
        ApplySettings(*effect, settings);
        return effect;
    }

    SP<IDataVideo> NewFrame(int format, int width, int height) const
    {
        Conf::FrameInfo info;
        info.width = static_cast<std::uint32_t>(width);
        info.height = static_cast<std::uint32_t>(height);
        return frames->CreateDataVideo(format, &info);
    }
};

// Plane index of a frame as a cv::Mat over the frame's pixels.
inline cv::Mat PlaneOf(const IDataVideo& frame, int index)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    const ConstPlane plane = frame.GetPlane(index);
    const int bytes = description->bytesPerPixel[static_cast<std::size_t>(index)];
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes) / bytes, CV_8UC(bytes),
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

// Every plane of the frame, copied.
inline std::vector<cv::Mat> PlanesOf(const IDataVideo& frame)
{
    std::vector<cv::Mat> planes;
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    for (int i = 0; i < description->planes; ++i)
        planes.push_back(PlaneOf(frame, i).clone());
    return planes;
}

inline bool SamePixels(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

inline bool SamePlanes(const std::vector<cv::Mat>& a, const std::vector<cv::Mat>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SamePixels(a[i], b[i]))
            return false;
    }
    return true;
}

// A frame of a single-plane format (GRAY8 or packed) holding the image's bytes.
inline SP<IDataVideo> FrameFrom(const Runtime& runtime, int format, const cv::Mat& image)
{
    SP<IDataVideo> frame = runtime.NewFrame(format, image.cols, image.rows);
    cv::Mat plane = PlaneOf(*frame, 0);
    image.copyTo(plane);
    return frame;
}

// A picture of smooth colours with some texture, w x h, blue-green-red.
inline cv::Mat TestPicture(int width, int height)
{
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<std::uint8_t>(40 + (x * 160) / width),
                                                    static_cast<std::uint8_t>(30 + ((x + y) * 7) % 90),
                                                    static_cast<std::uint8_t>(200 - (y * 150) / height));
        }
    }
    return picture;
}

// A frame of any format holding the picture: packed and grey formats by their byte order, planar
// formats through BT.601 YCbCr (limited range unless YUVJ) or as G, B, R planes; alpha planes and
// alpha bytes 200.
inline SP<IDataVideo> FrameOfFormat(const Runtime& runtime, int format, const cv::Mat& bgr)
{
    SP<IDataVideo> frame = runtime.NewFrame(format, bgr.cols, bgr.rows);
    const PixFmtDescription* description = PixFmtDescription::Find(format);
    frame->Fill(Color(0, 0, 0, 200));
    if (format == PIX_FMT_GRAY8) {
        cv::Mat plane = PlaneOf(*frame, 0);
        cv::cvtColor(bgr, plane, cv::COLOR_BGR2GRAY);
        return frame;
    }
    if ((description->flags & PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
        for (int y = 0; y < bgr.rows; ++y) {
            for (int x = 0; x < bgr.cols; ++x) {
                const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
                const double r = p[2];
                const double g = p[1];
                const double b = p[0];
                const bool full = format == PIX_FMT_YUVJ420P || format == PIX_FMT_YUVJ444P;
                const double luma = full ? 0.299 * r + 0.587 * g + 0.114 * b
                                         : 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
                PlaneOf(*frame, 0).at<std::uint8_t>(y, x) = cv::saturate_cast<std::uint8_t>(luma);
                const int cx = x >> description->log2ChromaW;
                const int cy = y >> description->log2ChromaH;
                if ((x & ((1 << description->log2ChromaW) - 1)) == 0 &&
                    (y & ((1 << description->log2ChromaH) - 1)) == 0) {
                    const double cb = full ? 128.0 - 0.168736 * r - 0.331264 * g + 0.5 * b
                                           : 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
                    const double cr = full ? 128.0 + 0.5 * r - 0.418688 * g - 0.081312 * b
                                           : 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
                    PlaneOf(*frame, 1).at<std::uint8_t>(cy, cx) = cv::saturate_cast<std::uint8_t>(cb);
                    PlaneOf(*frame, 2).at<std::uint8_t>(cy, cx) = cv::saturate_cast<std::uint8_t>(cr);
                }
            }
        }
        return frame;
    }
    if (format == PIX_FMT_GBRP) {
        std::vector<cv::Mat> channels;
        cv::split(bgr, channels);
        cv::Mat g = PlaneOf(*frame, 0);
        cv::Mat b = PlaneOf(*frame, 1);
        cv::Mat r = PlaneOf(*frame, 2);
        channels[1].copyTo(g);
        channels[0].copyTo(b);
        channels[2].copyTo(r);
        return frame;
    }
    // Packed: red, green, blue where the format keeps them.
    cv::Mat plane = PlaneOf(*frame, 0);
    const int channels = plane.channels();
    const std::string name = description->name;
    const int red = static_cast<int>(name.find('r'));
    const int green = static_cast<int>(name.find('g'));
    const int blue = static_cast<int>(name.find('b'));
    for (int y = 0; y < bgr.rows; ++y) {
        std::uint8_t* row = plane.ptr<std::uint8_t>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            row[x * channels + red] = p[2];
            row[x * channels + green] = p[1];
            row[x * channels + blue] = p[0];
        }
    }
    return frame;
}

// The alpha samples of a frame (its alpha plane or alpha bytes); empty when it has none.
inline cv::Mat AlphaOf(const IDataVideo& frame)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    if (!description->HasAlpha())
        return cv::Mat();
    if (description->planes > 3)
        return PlaneOf(frame, 3).clone();
    const std::string name = description->name;
    cv::Mat alpha;
    cv::extractChannel(PlaneOf(frame, 0), alpha, static_cast<int>(name.find('a')));
    return alpha;
}

}  // namespace OperationTests
