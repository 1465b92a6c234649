// Test data: a small animated GIF made in memory.
#pragma once

#include <QByteArray>

namespace Zelbor {
namespace Tirvane {

// A two-frame animated GIF of 2 by 2 pixels: a black and white frame, then its inverse.
inline QByteArray TwoFrameGif()
{
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(2);
    word(2);
    gif.append(char(0x80)).append(char(0)).append(char(0));  // a global table of two colours
    gif.append(QByteArray::fromHex("000000ffffff"));
    gif.append(QByteArray::fromHex("21ff0b"));
    gif.append("NETSCAPE2.0");
    gif.append(QByteArray::fromHex("0301000000"));
    for (int frame = 0; frame < 2; ++frame) {
        gif.append(QByteArray::fromHex("21f904000a000000"));  // 100 ms per frame
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(2);
        word(2);
        gif.append(char(0));
        gif.append(char(2));  // code size 2: clear 4, end 5, codes of 3 bits
        const int a = frame;
        const int b = 1 - frame;
        const int codes[] = {4, a, b, 4, b, a, 5};
        quint32 bits = 0;
        int count = 0;
        for (int code : codes) {
            bits |= quint32(code) << count;
            count += 3;
        }
        gif.append(char(3));
        for (int i = 0; i < 3; ++i)
            gif.append(char((bits >> (8 * i)) & 0xff));
        gif.append(char(0));
    }
    gif.append(char(0x3b));
    return gif;
}

}  // namespace Tirvane
}  // namespace Zelbor
