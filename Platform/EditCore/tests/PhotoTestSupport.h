#pragma once

// The camera tags of the tests' photos.

#include <exiv2/exiv2.hpp>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {
namespace Testing {

// An author, a camera, a date, the colour space, the pixel size, a location and the orientation.
inline void AddCameraTags(Exiv2::ExifData& exif, int orientation, std::uint32_t width, std::uint32_t height)
{
    exif["Exif.Image.Artist"] = "Ada";
    exif["Exif.Image.Make"] = "Camera Works";
    exif["Exif.Image.Model"] = "Box 1";
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    exif["Exif.Photo.DateTimeOriginal"] = "2021:06:01 10:20:30";
    exif["Exif.Photo.ColorSpace"] = static_cast<std::uint16_t>(1);
    exif["Exif.Photo.PixelXDimension"] = width;
    exif["Exif.Photo.PixelYDimension"] = height;
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 0/1";
}

}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
