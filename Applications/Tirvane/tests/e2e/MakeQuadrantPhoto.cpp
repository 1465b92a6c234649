// Writes the end-to-end photo to the path given as the first argument, upright 3000 x 2000 or of the width
// and height given after it.
#include <QuadrantPhoto.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <photo.jpg> [<width> <height>]\n", argv[0]);
        return 2;
    }
    using Zelbor::Testing::QuadrantPhoto;
    const int width = argc == 4 ? std::atoi(argv[2]) : QuadrantPhoto::uprightWidth;
    const int height = argc == 4 ? std::atoi(argv[3]) : QuadrantPhoto::uprightHeight;
    if (width < 10 || height < 10) {
        std::fprintf(stderr, "the photo's sides must be at least 10 pixels\n");
        return 2;
    }
    return QuadrantPhoto::Write(QString::fromLocal8Bit(argv[1]), width, height) ? 0 : 1;
}
