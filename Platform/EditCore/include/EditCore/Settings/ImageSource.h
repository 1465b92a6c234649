#pragma once

namespace Zelbor {
namespace DovizIded {

// Where the image of a new document came from.
enum ImageSource : int
{
    ImageSourceFile = 0,
    ImageSourceDrop = 1,
    ImageSourcePaste = 2,
};

}  // namespace DovizIded
}  // namespace Zelbor
