#pragma once

// Stand-in neural models for tests that run the program's own effects: the tiny ONNX models a
// model-writing script (a Qt resource, run by Testing::RunModelScript) makes, installed under their
// catalogue names in the edition's downloaded-libraries folder. Users link PathHelper and Qt5::Core, and
// FormatInfo when they list the models.

#include <Testing/TestModels.h>

#include <FormatInfo/Checksum/Crc32.h>
#include <PathHelper/ResourcePaths.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Testing {

// The script's model, then the catalogue name it is installed under.
using StandInModel = std::pair<const char*, const char*>;

// Installs the models made in a folder (each as "<model>.dat" there) under their catalogue names; with
// listed, also writes the libraries' configuration "libraries.json" with their CRC-32, as the media server
// lists them (a download then finds them complete). Returns why they could not be installed; empty when
// they were.
inline std::string InstallMadeModels(const QString& made, const std::vector<StandInModel>& models,
                                     bool listed = false)
{
    const QDir folder(made);
    const QString libraries =
        QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    QDir().mkpath(libraries);
    QByteArray list = "{\"config\": {\"schemaVersion\": 0, \"items\": [";
    for (const StandInModel& model : models) {
        QFile made(folder.filePath(QString::fromLatin1(model.first) + ".dat"));
        QFile installed(libraries + "/" + model.second + ".dat");
        if (!made.open(QIODevice::ReadOnly) || !installed.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return std::string("cannot install ") + model.second;
        const QByteArray bytes = made.readAll();
        installed.write(bytes);
        if (!list.endsWith('['))
            list += ", ";
        list += QByteArray("{\"name\": \"") + model.second + "\", \"hash\": \"" +
                QByteArray::number(RudidUtil::crc32(bytes), 16).rightJustified(8, '0').toUpper() + "\"}";
    }
    if (!listed)
        return std::string();
    const QString configs =
        QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Configs));
    QDir().mkpath(configs);
    QFile config(configs + "/libraries.json");
    if (!config.open(QIODevice::WriteOnly))
        return "cannot write the libraries' configuration";
    config.write(list + "]}}");
    return std::string();
}

// The same with the models the script makes.
inline std::string InstallStandInModels(const QString& script, const std::vector<StandInModel>& models,
                                        bool listed = false)
{
    QTemporaryDir folder;
    const std::string unwritten = RunModelScript(script, folder.path());
    if (!unwritten.empty())
        return unwritten;
    return InstallMadeModels(folder.path(), models, listed);
}

}  // namespace Testing
}  // namespace Zelbor
