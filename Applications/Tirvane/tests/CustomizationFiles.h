#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace Zelbor {
namespace Testing {

// Writes a customization file of "key=value" lines into the folder and returns its path.
inline std::string WriteCustomizationFile(const QTemporaryDir& folder, const QString& name,
                                          const std::string& text)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
}

}  // namespace Testing
}  // namespace Zelbor
