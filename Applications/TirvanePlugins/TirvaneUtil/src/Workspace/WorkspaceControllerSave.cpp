#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/Settings/CropInfo.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>

#include <cmath>
#include <exception>
#include <set>

namespace Zelbor {
namespace Tirvane {

namespace {

using SaveStatistics = DovizIded::IStatisticsEventHandler;
using SaveFormats = RudidUtil::FormatHelper;

// The formats the editing core writes.
bool CoreWritesFormat(const std::string& key)
{
    static const std::set<std::string> written = {SaveFormats::FORMAT_JPEG, SaveFormats::FORMAT_PNG,
                                                  SaveFormats::FORMAT_BMP, SaveFormats::FORMAT_TIFF,
                                                  SaveFormats::FORMAT_PROJECT};
    return written.count(key) > 0;
}

// Restores the override cursor however Save is left.
struct SaveBusyCursor
{
    SaveBusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~SaveBusyCursor() { QApplication::restoreOverrideCursor(); }
    SaveBusyCursor(const SaveBusyCursor&) = delete;
    SaveBusyCursor& operator=(const SaveBusyCursor&) = delete;
};

// The file information of a file just written, as it is on disk: name, size, dates and tags.
Core::Property SavedFileInfo(const ioPath& path)
{
    try {
        const SP<Proc::IImageMetadata> metadata(new Proc::ImageMetadata());
        metadata->ReadFromFile(path);
        return metadata->GetFileInfo();
    } catch (...) {
        LOG(WARNING) << "Cannot read the information of the saved file " << path.utf8string() << ": "
                     << boost::current_exception_diagnostic_information();
    }
    return Core::Property();
}

}  // namespace

int WorkspaceController::SaveOverwrite()
{
    const QString path = GetFileName();
    const std::string extension = QFileInfo(path).suffix().toStdString();
    const SaveFormats::FormatDescription format =
        SaveFormats::GetFormatDescriptionForExtension(extension, false);
    // A picture that was never saved is known by a bare name: there is no file to write in place.
    const bool hasFolder = QFileInfo(path).isAbsolute();
    if (format.first.empty() || format.second.cannotWrite || !CoreWritesFormat(format.first) || !hasFolder)
        return SAVE_NOT_WRITABLE_IN_PLACE;
    SaveSettings settings;
    settings.path = path;
    return Save(settings);
}

int WorkspaceController::Save(const SaveSettings& settings)
{
    // One file is written at a time: the second save takes the picture once the first has ended.
    WaitForSave();
    const SaveBusyCursor cursor;
    int result = SAVE_WRITTEN;
    const std::string extension = QFileInfo(settings.path).suffix().toStdString();
    const SaveFormats::FormatDescription format =
        SaveFormats::GetFormatDescriptionForExtension(extension, true);
    const auto report = [&](int code) {
        SaveSettings::StatisticsSettings statistics = settings.statistics;
        statistics.format = format.second.codec;
        statistics.extension = extension;
        statistics.result = code;
        const QFileInfo target(settings.path);
        statistics.fileSize = target.exists() ? static_cast<std::uint64_t>(target.size()) : 0;
        SendSaveStatistics(statistics);
    };
    try {
        result = SaveImpl(settings, result);
    } catch (...) {
        // Whatever the code held so far, a save left by an exception wrote nothing it can vouch for.
        report(SAVE_CORE_FAILURE);
        throw;
    }
    report(result);
    return result;
}

int WorkspaceController::SaveImpl(const SaveSettings& settings, int& result)
{
    DovizIded::SettingsSave save = m_core->GetIOEngine().GetSettingsSave();
    save.uniqueName = false;
    save.path = settings.path.toStdString();
    const std::string extension = QFileInfo(settings.path).suffix().toStdString();
    const SaveFormats::FormatDescription format =
        SaveFormats::GetFormatDescriptionForExtension(extension, true);

    if (!format.second.transparency && !AcceptWhiteBackground(format.first)) {
        result = SAVE_REFUSED_TRANSPARENCY;
        return result;
    }
    m_scene->Update();
    save.extension = extension;
    save.codec = format.second.codec;
    m_metadata.FillSaveSettings(save);

    // The picture is taken here, on the thread the scene lives on; it is encoded and written off it.
    result = RunSave(m_core->GetIOEngine().BeginSave(save));
    if (result != DovizIded::IDovizIdedIOEngine::SAVE_OK) {
        // The old file is untouched: it keeps its dates, and a failed project is not listed.
        return result;
    }
    if (save.IsEncodeMode()) {
        SetFileDateTimeCreate(ioPath(save.path), GetFileDateTime(save.metadata.GetImageMetadata()));
        if (save.rememberTarget)
            m_savedFileInfo = SavedFileInfo(ioPath(save.path));
    } else {
        AddSaveProjectFileName(settings.path);
        emit recentProjectsChanged();
    }
    return result;
}

int WorkspaceController::RunSave(const std::shared_ptr<DovizIded::ISaveJob>& job)
{
    int result = DovizIded::IDovizIdedIOEngine::SAVE_FAILED;
    if (!job)
        return result;
    bool ended = false;
    std::exception_ptr failure;
    QEventLoop loop;
    // The save ends here, on the interface thread, before anyone waiting hears of its end: a quit that
    // waited for the write finds the document saved.
    const QMetaObject::Connection connection = connect(m_saveWork.get(), &DocumentWork::jobEnded, this, [&] {
        if (ended)
            return;
        ended = true;
        try {
            result = job->End();
        } catch (...) {
            failure = std::current_exception();
        }
        m_saving = false;
        loop.quit();
        emit saveEnded();
    });
    m_saving = true;
    m_saveWork->Run([job] { job->Write(); });
    loop.exec();
    // The application ends while the file is written (the event loops are left): the write is waited
    // for here.
    if (!ended)
        m_saveWork->Finish();
    disconnect(connection);
    m_saving = false;
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

void WorkspaceController::WaitForSave()
{
    if (!m_saving)
        return;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        connect(this, &WorkspaceController::saveEnded, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(connection);
    // Left early, as the application ends: the write is waited for here, and the save ends with it.
    if (m_saving)
        m_saveWork->Finish();
}

bool WorkspaceController::AcceptWhiteBackground(const std::string& formatName)
{
    try {
        const SP<Proc::IDataVideo> frame = m_core->GetCurrentFrame(Proc::CropInfo());
        const DovizIded::IDovizIded::AlphaInfo alpha = m_core->GetAlphaInfo(frame);
        if (!alpha.hasAlpha || alpha.level == 255)
            return true;
        const QString text =
            QApplication::tr(
                "Your image will be saved with a white background, as %1 format does not support "
                "transparency. To retain transparent areas of the image, save the image to one of "
                "the following formats: %2.")
                .arg(QString::fromStdString(formatName),
                     RudidUtil::FormatHelperQt::GetSupportsTransparencyFormats());
        Util::AlertBox box(Util::AlertBox::Information, QApplication::tr("Attention"), text,
                           QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow(),
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(QApplication::tr("Continue"));
        // Only Continue goes on: Cancel, Escape and the close button keep the file unwritten. The
        // white goes into the file alone (the encoder lays a format without transparency on white): the
        // document, its history and the copies made later keep the transparent areas.
        return run() == QMessageBox::Ok;
    } catch (...) {
        LOG(ERROR) << "Check format for transparency support failed";
    }
    return true;
}

void WorkspaceController::SendSaveStatistics(const SaveSettings::StatisticsSettings& statistics)
{
    // The format the document was opened from, whatever name it was saved under since.
    const std::string input = m_core->GetIOEngine().GetSourcePath().utf8string();
    const std::string inputExtension = QFileInfo(QString::fromStdString(input)).suffix().toStdString();

    DovizIded::ParamListString parameters;
    parameters[SaveStatistics::KEY_INPUT_FORMAT] = SaveFormats::GetFormatNameForExtension(inputExtension);
    parameters[SaveStatistics::KEY_RESOLUTION] =
        std::to_string(std::lround(m_core->GetDrawer()->GetFrameInfo(-1).resolution));
    parameters[SaveStatistics::KEY_SAVING_IMAGE_SAVING_TYPE] =
        statistics.fromSaveWindow ? SaveStatistics::VAL_SAVING_IMAGE_SAVING_TYPE_WINDOW
                                  : SaveStatistics::VAL_TYPE_OTHER;
    parameters[SaveStatistics::KEY_RESULT] =
        statistics.result == SAVE_WRITTEN                ? SaveStatistics::VAL_RESULT_SUCCESS
        : statistics.result == SAVE_REFUSED_TRANSPARENCY ? SaveStatistics::VAL_RESULT_CANCEL
                                                         : SaveStatistics::VAL_RESULT_FAILURE;
    if (statistics.fileSize != 0)
        parameters[SaveStatistics::KEY_SIZE] = std::to_string(std::lround(statistics.fileSize / 1024.0));
    if (!statistics.format.empty() || !statistics.extension.empty())
        parameters[SaveStatistics::KEY_SAVING_IMAGE_OUTPUT_FORMAT] =
            SaveFormats::GetFormatNameForExtension(statistics.extension);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_core->GetFrameSize(-1, width, height);
    parameters[SaveStatistics::KEY_WIDTH] = std::to_string(width);
    parameters[SaveStatistics::KEY_HEIGHT] = std::to_string(height);
    m_metadata.UpdateStatisticsParameters(parameters);
    m_core->GetTrackerEngine().UpdateParameters(parameters);
    Core::EventHandlerList<DovizIded::IStatisticsEventHandler>::PerformForEachEventHandler(
        [&](DovizIded::IStatisticsEventHandler* handler) {
            handler->TrackEventString(SaveStatistics::NAME_SAVING_IMAGE, parameters);
        });
}

}  // namespace Tirvane
}  // namespace Zelbor
