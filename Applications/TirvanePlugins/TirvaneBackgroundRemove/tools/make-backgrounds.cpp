// Makes the background library's images (one soft two-colour gradient per entry, 960 x 640 JPEG), their
// 76 x 50 PNG previews and the built-in configuration with each image's CRC-32.
// Build: g++ -fPIC make-backgrounds.cpp $(pkg-config --cflags --libs Qt5Gui) -lz -o make-backgrounds
// Run from src/resources of the plug-in.
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <zlib.h>

#include <cmath>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Each name is both the file stem of the image and preview and the name in the configuration.
    // It is paired by index with the colours below, so an entry must be added to or removed from
    // both arrays at the same position.
    const char* names[] = {"eiffel_tower", "beach", "italy_street", "city", "sunset", "green_forest",
                           "wooden_road", "bell", "cliff", "red_forest", "bench", "stage", "space", "cosmonaut",
                           "new_year_tree", "new_year_card", "snowflakes", "roses", "blurred_street", "blur",
                           "beige", "gray", "brick_wall", "pink_blue", "grunge", "blue_painting", "carpet"};
    const char* colours[][2] = {
        {"#8fb8de", "#f2e6c9"}, {"#4fc3f7", "#f4d58d"}, {"#d7a86e", "#6d4c41"}, {"#37474f", "#90a4ae"},
        {"#ff7043", "#5e35b1"}, {"#1b5e20", "#a5d6a7"}, {"#8d6e63", "#d7ccc8"}, {"#fbc02d", "#5d4037"},
        {"#546e7a", "#cfd8dc"}, {"#b71c1c", "#ff8a65"}, {"#689f38", "#dcedc8"}, {"#311b92", "#e040fb"},
        {"#000022", "#1a237e"}, {"#0d47a1", "#eceff1"}, {"#2e7d32", "#c62828"}, {"#c62828", "#fff8e1"},
        {"#b3e5fc", "#ffffff"}, {"#ad1457", "#f8bbd0"}, {"#455a64", "#ffcc80"}, {"#80cbc4", "#ce93d8"},
        {"#efe6d5", "#d9c7a7"}, {"#9e9e9e", "#e0e0e0"}, {"#8d3b2b", "#c0705a"}, {"#f48fb1", "#81d4fa"},
        {"#3e2723", "#8d8d8d"}, {"#1565c0", "#90caf9"}, {"#6a1b1b", "#d4a373"}};
    QFile config("configs/Images-utf8-rudid.json");
    // The path is relative and QFile creates no folders, so a start from another directory ends
    // here with exit code 1, before any image is drawn. Opening empties an existing configuration.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QTextStream out(&config);
    out << "{\n    \"config\": {\n        \"schemaVersion\": 0,\n        \"items\": [\n";
    const int count = int(sizeof(names) / sizeof(names[0]));
    for (int i = 0; i < count; ++i) {
        QImage image(960, 640, QImage::Format_RGB32);
        QPainter painter(&image);
        // Steps of 37 degrees turn neighbouring entries in clearly different directions; entry 10
        // gives 370 % 360 = 10 degrees.
        const double angle = (i * 37 % 360) * M_PI / 180.0;
        // Both ends lie opposite each other on an ellipse around the centre (480, 320). At angle 0
        // the gradient runs from (0, 320) to (960, 320), left to right.
        QLinearGradient gradient(480 - 480 * std::cos(angle), 320 - 320 * std::sin(angle),
                                 480 + 480 * std::cos(angle), 320 + 320 * std::sin(angle));
        gradient.setColorAt(0, QColor(colours[i][0]));
        gradient.setColorAt(1, QColor(colours[i][1]));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        const QString file = QString("backgrounds/%1.jpg").arg(names[i]);
        image.save(file, "JPG", 80);
        // 76 x 50 is not exactly the 3:2 shape of the image, so the aspect is ignored to fill the
        // preview size.
        image.scaled(76, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(QString("Background/ImageLibraryWidget/previews/%1.png").arg(names[i]), "PNG");
        // The checksum covers the encoded JPEG bytes read back from disk, not the pixels, so
        // saving an image again with another quality or encoder changes its hash.
        QFile saved(file);
        saved.open(QIODevice::ReadOnly);
        const QByteArray bytes = saved.readAll();
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
        // The hash is padded to eight upper-case hex digits: 0x1a2b3c is written as 001A2B3C.
        out << "            {\"name\": \"" << names[i] << "\", \"hash\": \""
            << QString("%1").arg(qulonglong(crc), 8, 16, QChar('0')).toUpper() << "\"";
        // This goes by position, so a name appended after the last one takes over the hidden mark
        // and the locale.
        if (i == count - 1)
            out << ", \"hidden\": true, \"locale\": \"ru_RU\"";
        out << "}" << (i == count - 1 ? "\n" : ",\n");
    }
    out << "        ]\n    }\n}\n";
    return 0;
}
