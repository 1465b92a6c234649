// Writes the end-to-end photo to the path given as the only argument.
#include <QuadrantPhoto.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <photo.jpg>\n", argv[0]);
        return 2;
    }
    return Zelbor::Testing::QuadrantPhoto::Write(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
