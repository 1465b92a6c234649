/*
 * Gives the copy-and-paste tests their two shared pieces: a QObject that plays the far end of the
 * connector bus, and a gtest fixture around a live document. What the code under test emits lands
 * in the probe's vectors, and the probe's signals travel the other way. Changes to the document
 * reach items and tools partly through the event loop, so tests call Settle or WaitFor before they
 * look at shapes or pixels. The fixture registers the paint modes before it builds the document
 * and drains events before it destroys it.
 */
#pragma once

// A real document with the copy-and-paste modes on it, and a probe that hears what the tool sends over
// the bus and sends what the window and the panel send.
#include "BusProbe.h"

#include <TirvaneCopyPaste/IObjectsConnectorID.h>
#include <TirvaneCopyPaste/RudidPlugin.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/ParamListString.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QGraphicsView>
#include <QMouseEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

class CopyPasteProbe : public QObject
{
    Q_OBJECT

public:
    // SLOT and SIGNAL turn these signatures into strings, so the compiler does not check them
    // against the declarations below. Change a slot or signal and its string together, here and in
    // the destructor.
    CopyPasteProbe()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                           SLOT(OnCopyEnabled(MenuActionType)));
        ObjectsConnector::registerReceiver(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                           SLOT(OnCopyFrame(const SP<const Proc::IDataVideo>&)));
        ObjectsConnector::registerReceiver(
            Int::TRACK_EVENT_STRING, this,
            SLOT(OnTrack(const std::string&, const DovizIded::ParamListString&)));
        ObjectsConnector::registerReceiver(Int::EMULATE_USERCLICK_TOOL, this, SLOT(OnEmulateClick(int, int)));
        ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                          SIGNAL(editMenuActionTriggered(MenuActionType)));
        ObjectsConnector::registerEmitter(Int::BEFORE_RESET_WORKSPACECONTROLLER, this,
                                          SIGNAL(beforeWorkspaceControllerReset()));
        ObjectsConnector::registerEmitter(IObjectsConnectorID::PASTE_IMAGE_APPLIED, this,
                                          SIGNAL(pasteImageApplied()));
        ObjectsConnector::registerEmitter(IObjectsConnectorID::RESET_SELECTION, this,
                                          SIGNAL(resetSelection()));
    }
    // Each receiver comes off the bus with the same id, object and slot text it was registered
    // with. A receiver added to the constructor needs its counterpart here.
    ~CopyPasteProbe() override
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        ObjectsConnector::unregisterReceiver(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                             SLOT(OnCopyEnabled(MenuActionType)));
        ObjectsConnector::unregisterReceiver(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                             SLOT(OnCopyFrame(const SP<const Proc::IDataVideo>&)));
        ObjectsConnector::unregisterReceiver(
            Int::TRACK_EVENT_STRING, this,
            SLOT(OnTrack(const std::string&, const DovizIded::ParamListString&)));
        ObjectsConnector::unregisterReceiver(Int::EMULATE_USERCLICK_TOOL, this,
                                             SLOT(OnEmulateClick(int, int)));
    }

    std::vector<int> copyEnabled;
    // Holds shared pointers, so a frame stays alive for checking after the item it came from is
    // gone.
    std::vector<SP<const Proc::IDataVideo>> clipboard;
    std::vector<std::pair<std::string, DovizIded::ParamListString>> tracked;
    // Tool and reason of each emulated click, in order of arrival.
    std::vector<std::pair<int, int>> clicks;
    // What an emulated click does (the tool selector's switch); none by default.
    std::function<void(int, int)> onClick;

    // The events of that name with that action.
    int Tracked(const std::string& name, const std::string& action) const
    {
        int count = 0;
        for (const auto& event : tracked) {
            const auto found = event.second.find(DovizIded::IStatisticsEventHandler::KEY_ACTION_NAME);
            // The end check comes before the dereference, so an event without an action name
            // counts as 0 instead of reading past the map.
            count += event.first == name && found != event.second.end() && found->second == action;
        }
        return count;
    }

signals:
    void editMenuActionTriggered(MenuActionType type);
    void beforeWorkspaceControllerReset();
    void pasteImageApplied();
    void resetSelection();

public slots:
    void OnCopyEnabled(MenuActionType actions) { copyEnabled.push_back(static_cast<int>(actions)); }
    void OnCopyFrame(const SP<const Proc::IDataVideo>& frame) { clipboard.push_back(frame); }
    void OnTrack(const std::string& name, const DovizIded::ParamListString& parameters)
    {
        tracked.emplace_back(name, parameters);
    }
    void OnEmulateClick(int tool, int reason)
    {
        // Recorded before the callback runs, so the click is already listed while onClick reacts
        // to it.
        clicks.emplace_back(tool, reason);
        if (onClick)
            onClick(tool, reason);
    }
};

// A 200 x 100 photo in four colours open in a workspace view, with the tool's modes registered.
class CopyPasteDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RudidPlugin::RegisterPaintModes();
        document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(200, 100);
        Settle();
    }
    // Events still queued are handled while the document exists, and only then is it destroyed.
    void TearDown() override
    {
        Settle();
        document.reset();
    }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return document->Drawer(); }
    QGraphicsView& View() const { return *document->view; }

    static void Settle()
    {
        // Handling one event can post another, so a single pass is not enough. A round returns
        // early when nothing is queued, so this suits short follow-up work; for a result that may
        // take longer use WaitFor.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The result is the one seen before Settle runs. Settle then lets the events that follow the
    // condition through, also after a failed wait.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        const bool met = Zelbor::Testing::WaitForCondition(condition, 10000);
        Settle();
        return met;
    }

    // A mouse event at a scene point.
    QMouseEvent Mouse(QEvent::Type type, const QPointF& scene, Qt::MouseButton button = Qt::LeftButton) const
    {
        const QPoint at = View().mapFromScene(scene);
        // Qt reports in buttons() what is held after the event, so a release holds nothing. A move
        // has no button of its own but still holds the given one, which makes each move built here
        // a drag.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        return QMouseEvent(type, QPointF(at), View().viewport()->mapToGlobal(at),
                           type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    }

    // The pixel of the current image at an image point.
    QColor ImagePixel(int x, int y) const
    {
        // Reads the document's picture without its pending pasted images; a pasted colour appears
        // here only after the apply.
        const QImage image = Util::ImageUtils::FrameToImage(Drawer()->GetCurrentFrame());
        return image.pixelColor(x, y);
    }

    // The pasted images of the document.
    std::vector<DovizIded::ShapeInfo> Pasted() const
    {
        return Drawer()->GetShapes(DovizIded::ShapeTypePixmap);
    }

    // Adds a pasted image of the picture at the record's place, as the panel does.
    void AddPasted(const QImage& picture,
                   DovizIded::PixmapInfo record = DovizIded::PixmapInfo(DovizIded::IToolsId::CopyPaste))
    {
        // Receives the stored shape, which no caller here needs. The picture goes in as given,
        // without the panel's trim.
        DovizIded::ShapeInfoBase::Ptr stored;
        Drawer()->AddShape(DovizIded::ShapeInfo(record), Util::ImageUtils::ImageToFrame(picture), stored);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> document;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
