/*
 * Plays the far end of the bus for the tests of the drawing tools. A test emits the probe's
 * signals to act as a panel or the window, and the slots note what the tools send back in public
 * fields that the test reads and may clear. All connections are made in the constructor, so a
 * probe has to be created before the messages it is meant to hear.
 */
#pragma once

// Sends and hears the bus messages the drawing tools exchange with panels, the window and the document.

#include <TirvaneDrawingTools/IObjectsConnectorID.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Shapes/Alignment.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QObject>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class BusProbe : public QObject
{
    Q_OBJECT

public:
    BusProbe()
    {
        using Util::ObjectsConnector;
        namespace Own = TirvaneDrawingTools::IObjectsConnectorID;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a
        // signature. The signatures are plain text, so the compiler does not notice when one no
        // longer matches its declaration below; change both together.
        ObjectsConnector::registerEmitter(Own::DRAWING_TOOLS_EFFECT_CHANGE_STARTED, this,
                                          "2adjustersSettingsChangeStarted()", false);
        ObjectsConnector::registerEmitter(
            Own::DRAWING_TOOLS_EFFECT_CHANGING, this,
            "2adjustersSettingsChangeInProcess(const DovizIded::SettingsEffectMaskBlender&)", false);
        ObjectsConnector::registerEmitter(Own::DRAWING_TOOLS_EFFECT_CHANGE_FINISHED, this,
                                          "2adjustersSettingsChangeStopped()", false);
        ObjectsConnector::registerEmitter(Selection::IObjectsConnectorID::CLEAR, this, "2clearSelection()",
                                          false);
        ObjectsConnector::registerEmitter(Selection::IObjectsConnectorID::INVERT, this, "2invertSelection()",
                                          false);
        ObjectsConnector::registerEmitter(Int::BEFORE_RESET_WORKSPACECONTROLLER, this,
                                          "2beforeWorkspaceControllerReset()", false);
        ObjectsConnector::registerEmitter(
            Own::DRAWING_TOOLS_SET_SHAPE_ALIGNMENT, this,
            "2setShapeAlignment(DovizIded::AlignmentDirection, DovizIded::AlignmentValue)", false);
        ObjectsConnector::registerEmitter(Int::RENDERING_STARTED, this, "2renderingStarted(bool)", false);
        ObjectsConnector::registerReceiver(Int::RESET_FRAME, this, "1OnResetFrame()", false);
        // Qt matches argument types by their text, so the type is spelled with its namespaces just
        // as in the slot's declaration.
        ObjectsConnector::registerReceiver(
            Int::THROW, this, "1OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);
        ObjectsConnector::registerReceiver(Int::SHOW_IMAGE_WITH_MASK, this, "1OnShowWithMask(bool, bool)",
                                           false);
        ObjectsConnector::registerReceiver(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                           "1OnClickedInside(MenuActionType)", false);
    }

    int resetFrames = 0;
    // Messages of the reported exceptions in order of arrival; the size tells how often a failure
    // was reported.
    std::vector<std::string> thrown;
    // Pairs of withMask and force in order of arrival, repeats included, so a test can also prove
    // that nothing was sent.
    std::vector<std::pair<bool, bool>> maskViews;
    // Kept as int so that a test can compare with plain numbers.
    std::vector<int> clickedInside;

signals:
    void adjustersSettingsChangeStarted();
    void adjustersSettingsChangeInProcess(const DovizIded::SettingsEffectMaskBlender& settings);
    void adjustersSettingsChangeStopped();
    void clearSelection();
    void invertSelection();
    void beforeWorkspaceControllerReset();
    void setShapeAlignment(DovizIded::AlignmentDirection direction, DovizIded::AlignmentValue value);
    void renderingStarted(bool started);

public slots:
    void OnResetFrame() { ++resetFrames; }
    // The event carries a stored exception, and rethrowing it is how its text is reached. Both
    // handlers end it here, since an exception must not leave a slot and travel through Qt. One
    // that does not derive from std::exception is noted as a question mark, so the number of
    // reports stays right.
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent& event)
    {
        try {
            boost::rethrow_exception(event.exception);
        } catch (const std::exception& error) {
            thrown.push_back(error.what());
        } catch (...) {
            thrown.push_back("?");
        }
    }
    void OnShowWithMask(bool withMask, bool force) { maskViews.emplace_back(withMask, force); }
    void OnClickedInside(MenuActionType actions) { clickedInside.push_back(static_cast<int>(actions)); }
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
