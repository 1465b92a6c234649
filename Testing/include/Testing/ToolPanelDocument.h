/*
 * Builds a live document from an image and takes it apart again within one object's lifetime. The
 * constructor writes an edition file and the photo into a temporary folder, sets up the
 * application from it, opens the photo through a provider, shows the scene in a view and gives the
 * paint-tool registry both view and document. The provider receives the address of the event
 * recorder, which tests read afterwards. The customization and the temporary path belong to the
 * one application object, so destroying one such document clears them for another still alive.
 */
#pragma once

// A real document for the tests of tool panels and drawing tools: a generated image opened by the
// workspace's document provider, its scene in a workspace view inside a shown window, the paint-mode
// registry working on it, and the usage events of the document recorded. Users link TirvaneUtil,
// AppFrame and MediaRuntime and run under ApplicationTestEnvironment.
#include <Testing/ApplicationTestEnvironment.h>

#include <TirvanePluginsInt/IScene.h>
#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <AppFrame/Customization/CustomizationManager.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <QColor>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Testing {

// Keeps every usage event it is sent, in order.
class RecordingStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    using Event = std::pair<std::string, DovizIded::ParamListString>;

    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        // Recorded like an ordinary event: a name sent twice through here is stored twice, and
        // Count gives 2.
        events.emplace_back(name, parameters);
    }
    // Leaves the recorded events in place, so counts keep growing for the recorder's whole life.
    void ResetCache() override {}

    // How many events of that name arrived.
    size_t Count(const std::string& name) const
    {
        size_t count = 0;
        // The comparison adds 1 for a match and 0 otherwise; names must match exactly.
        for (const Event& event : events)
            count += event.first == name;
        return count;
    }

    std::vector<Event> events;
};

class ToolPanelDocument
{
public:
    // An image of the size, in four colours by quadrant; resolution in dots per inch, 0 for none.
    ToolPanelDocument(int width, int height, double resolution = 0)
        : ToolPanelDocument(Quadrants(width, height, resolution))
    {
    }

    // The image given, saved as the document's photo.
    explicit ToolPanelDocument(const QImage& image)
    {
        EXPECT_TRUE(m_folder.isValid());
        StartApplicationRuntime();
        auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
        const QString edition = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(edition);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora Studio\nGetApplicationName=GlimmoraApp\nGetStoreType=0\n");
        // Closing flushes the buffered text, so the file is complete on disk before the
        // customization manager gets its path.
        file.close();
        application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
        application->GetSettingsManager()->SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                                     m_folder.filePath(QStringLiteral("temp")).toStdString());

        path = m_folder.filePath(QStringLiteral("photo.png"));
        // The provider opens the document by path, so the photo has to be on disk first; PNG is
        // lossless and keeps the exact colours.
        EXPECT_TRUE(image.save(path, "PNG"));

        // Holds a plain pointer to the recorder, which must therefore outlive the provider.
        m_provider = std::make_unique<Tirvane::WorkspaceControllerProvider>(false, &statistics, false);
        document =
            Tirvane::WorkspaceController::Create(*m_provider, ioPath(path.toStdString()), std::string());
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        // The window is the Qt parent and deletes the view, hence the raw pointer.
        view = new Tirvane::WorkspaceView(window.get());
        view->resize(800, 600);
        // A graphics view does not own its scene, so the document has to stay alive while the view
        // shows it.
        view->setScene(dynamic_cast<QGraphicsScene*>(document->GetScene()));
        registry = std::make_shared<Tirvane::PaintDrawingTools>(*view, *view->GetToolTipManager());
        registry->SetWorkspaceController(document);
        window->show();
    }

    ~ToolPanelDocument()
    {
        // Reverse order of construction: the registry was built on the view, the window owns the
        // view that shows the document's scene, and the document came from the provider. Each
        // reset drops only this object's share, so a test should release its own copies of the
        // shared pointers first.
        registry.reset();
        window.reset();
        document.reset();
        m_provider.reset();
        if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance())) {
            // The temporary folder still exists here; it is removed with the members, after this
            // body.
            application->GetSettingsManager()->SetString(RudidUtil::Settings::TEMP_DIR_PATH, std::string());
            application->SetCustomizationManager(nullptr, false);
        }
    }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return document->GetTirvaneDrawer(); }

    QSize ImageSize() const
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
        Drawer()->GetImageSize(-1, width, height);
        return QSize(width, height);
    }

    RecordingStatistics statistics;
    QString path;
    std::shared_ptr<Tirvane::IWorkspaceController> document;
    std::unique_ptr<QWidget> window;
    Tirvane::WorkspaceView* view = nullptr;
    std::shared_ptr<Tirvane::PaintDrawingTools> registry;

private:
    // Static because the size constructor calls it while delegating, before any member exists.
    static QImage Quadrants(int width, int height, double resolution)
    {
        QImage image(width, height, QImage::Format_RGB32);
        const QColor colours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                                  QColor(220, 200, 40)};
        // Doubling the coordinate avoids halving an odd size: with width 5, column 2 gives 4 and
        // stays left, column 3 gives 6 and goes right. In a 600 x 400 image, pixel (300, 199) has
        // index 0 + 1, the second colour.
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = colours[(y * 2 >= height ? 2 : 0) + (x * 2 >= width ? 1 : 0)].rgb();
        }
        // QImage stores dots per metre and an inch is 0.0254 m, so 300 dots per inch become 11811.
        if (resolution > 0) {
            image.setDotsPerMeterX(qRound(resolution / 0.0254));
            image.setDotsPerMeterY(qRound(resolution / 0.0254));
        }
        return image;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Tirvane::WorkspaceControllerProvider> m_provider;
};

}  // namespace Testing
}  // namespace Zelbor
