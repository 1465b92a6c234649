/*
 * Pins the text of the channel names on the named-signal bus and shows that a signal travels by
 * that text alone. The first test compares a table of constants with literal strings and checks
 * that no two are equal. The second puts probes on both ends of a channel through ObjectsConnector
 * and counts what arrives. The probe class is declared in this source file, so the moc output has
 * to be included at the end for its signal and slot to exist.
 */
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QSet>

#include <iterator>

using namespace Zelbor::Tirvane;
using Zelbor::Util::ObjectsConnector;

namespace {

// Serves as either end of a channel: it takes part only in the role it is registered for, so a
// probe registered as emitter does not hear its own signal.
class ChannelProbe : public QObject
{
    Q_OBJECT

public:
    int calls = 0;

signals:
    void signalled();

public slots:
    void OnSignalled() { ++calls; }
};

// The expected text is written out by hand because the constant's name is no guide to it. The IPC,
// Hotkey and Selection rows carry a group prefix, such as SEND_FILE with the value IPC_SEND_FILE,
// while the other rows have values equal to their names. Changing a value moves the channel for
// everyone who uses the literal text.
TEST(ChannelsTest, GroupsWithAPrefixCarryItInTheirValues)
{
    const struct
    {
        const QString& constant;
        const char* value;
    } channels[] = {
        {TirvaneUtilText::IObjectsConnectorID::TEXT_SPLIT_SHAPE_GROUP, "TEXT_SPLIT_SHAPE_GROUP"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_CHANGE_CURRENT_ITEM, "SHAPE_CHANGE_CURRENT_ITEM"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_CHANGE_Z_ORDER, "SHAPE_ITEM_CHANGE_Z_ORDER"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_SELECTED, "SHAPE_ITEM_SELECTED"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_STATE_CHANGED, "SHAPE_ITEM_STATE_CHANGED"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_STATE_PREVIEW, "SHAPE_ITEM_STATE_PREVIEW"},
        {TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_STATE_PREVIEW_START,
         "SHAPE_ITEM_STATE_PREVIEW_START"},
        {TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_MINUS_ACTIVATED, "MAGNETIC_LASSO_MINUS_ACTIVATED"},
        {TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_RESET_ALL, "MAGNETIC_LASSO_RESET_ALL"},
        {Workspace::IObjectsConnectorID::COPY_SCENE_ITEMS, "COPY_SCENE_ITEMS"},
        {Workspace::IObjectsConnectorID::DELETE_FILE, "DELETE_FILE"},
        {Workspace::IObjectsConnectorID::DRAG_TIPS_ENABLED, "DRAG_TIPS_ENABLED"},
        {Workspace::IObjectsConnectorID::FILE_INDEX_CHANGED, "FILE_INDEX_CHANGED"},
        {Workspace::IObjectsConnectorID::FILE_LIST_CHANGED, "FILE_LIST_CHANGED"},
        {Workspace::IObjectsConnectorID::FOLDER_EMPTY, "FOLDER_EMPTY"},
        {Workspace::IObjectsConnectorID::GET_BAND_VISIBLE_CONTROLLER, "GET_BAND_VISIBLE_CONTROLLER"},
        {Workspace::IObjectsConnectorID::NEXT_FILE_ARROW, "NEXT_FILE_ARROW"},
        {Workspace::IObjectsConnectorID::NEXT_FILE_PAGE, "NEXT_FILE_PAGE"},
        {Workspace::IObjectsConnectorID::OPEN_FILE_AFTER_ERROR, "OPEN_FILE_AFTER_ERROR"},
        {Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_DROP, "OPEN_FILE_IMAGE_DROP"},
        {Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_PASTE, "OPEN_FILE_IMAGE_PASTE"},
        {Workspace::IObjectsConnectorID::OPEN_PROJECT, "OPEN_PROJECT"},
        {Workspace::IObjectsConnectorID::OPEN_PROJECT_AS, "OPEN_PROJECT_AS"},
        {Workspace::IObjectsConnectorID::PASTE_SCENE_ITEMS, "PASTE_SCENE_ITEMS"},
        {Workspace::IObjectsConnectorID::POP_WORKSPACECONTROLLER, "POP_WORKSPACECONTROLLER"},
        {Workspace::IObjectsConnectorID::PREVIOUS_FILE_ARROW, "PREVIOUS_FILE_ARROW"},
        {Workspace::IObjectsConnectorID::PREVIOUS_FILE_PAGE, "PREVIOUS_FILE_PAGE"},
        {Workspace::IObjectsConnectorID::PUSH_WORKSPACECONTROLLER, "PUSH_WORKSPACECONTROLLER"},
        {Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE, "RESET_WORKSPACECONTROLLER_CACHE"},
        {Workspace::IObjectsConnectorID::SAVE_PROJECT, "SAVE_PROJECT"},
        {Workspace::IObjectsConnectorID::SAVE_PROJECT_AS, "SAVE_PROJECT_AS"},
        {Workspace::IObjectsConnectorID::SCENE_BACKGROUND_MODE_CHANGED, "SCENE_BACKGROUND_MODE_CHANGED"},
        {Workspace::IObjectsConnectorID::UPDATE_CURSOR, "UPDATE_CURSOR"},
        {Workspace::IObjectsConnectorID::GET_DRAG, "GET_DRAG"},
        {TirvaneCropBase::IObjectsConnectorID::CROP_APPLY, "CROP_APPLY"},
        {TirvaneCropBase::IObjectsConnectorID::CROP_AREA_CHANGED, "CROP_AREA_CHANGED"},
        {IPC::IObjectsConnectorID::CHECK_CONNECTION, "IPC_CHECK_CONNECTION"},
        {IPC::IObjectsConnectorID::CONNECTION_CHANGED, "IPC_CONNECTION_CHANGED"},
        {IPC::IObjectsConnectorID::REMOVE_GPS_INFO, "IPC_REMOVE_GPS_INFO"},
        {IPC::IObjectsConnectorID::SEND_FILE, "IPC_SEND_FILE"},
        {IPC::IObjectsConnectorID::SEND_FILE_LIST, "IPC_SEND_FILE_LIST"},
        {Hotkey::IObjectsConnectorID::PARSE_ACTION, "HOTKEY_PARSE_ACTION"},
        {Hotkey::IObjectsConnectorID::PARSE_MENU, "HOTKEY_PARSE_MENU"},
        {Hotkey::IObjectsConnectorID::PARSE_WIDGET, "HOTKEY_PARSE_WIDGET"},
        {Selection::IObjectsConnectorID::CLEAR, "SELECTION_CLEAR"},
        {Selection::IObjectsConnectorID::INVERT, "SELECTION_INVERT"},
    };
    // A row added to or taken from the table must change this number and the one after the loop
    // together.
    EXPECT_EQ(std::size(channels), 46u);
    // Two constants with the same text would silently join two channels. The set would then hold
    // 45 entries instead of 46.
    QSet<QString> distinct;
    for (const auto& channel : channels) {
        EXPECT_EQ(channel.constant, QLatin1String(channel.value));
        distinct.insert(channel.constant);
    }
    EXPECT_EQ(distinct.size(), 46);
}

// Covers the names that would be easiest to confuse: a receiver on the bare word, such as CLEAR,
// must stay silent when SELECTION_CLEAR is emitted.
TEST(ChannelsTest, PrefixedChannelsReachOnlyTheirValue)
{
    const struct
    {
        const QString& constant;
        const char* bare;
    } channels[] = {
        {IPC::IObjectsConnectorID::SEND_FILE, "SEND_FILE"},
        {Selection::IObjectsConnectorID::CLEAR, "CLEAR"},
        {Selection::IObjectsConnectorID::INVERT, "INVERT"},
        {Hotkey::IObjectsConnectorID::PARSE_MENU, "PARSE_MENU"},
    };
    for (const auto& channel : channels) {
        SCOPED_TRACE(channel.bare);
        // Fresh probes for each row keep the counts at 0 or 1, and their destruction at the end of
        // the pass takes them off the channel before the next one.
        ChannelProbe emitter;
        ChannelProbe byValue;
        ChannelProbe bare;
        ObjectsConnector::registerEmitter(channel.constant, &emitter, SIGNAL(signalled()));
        ObjectsConnector::registerReceiver(channel.constant, &byValue, SLOT(OnSignalled()));
        ObjectsConnector::registerReceiver(channel.bare, &bare, SLOT(OnSignalled()));
        // The counts are read straight after this with no turn of the event loop, so delivery has
        // to happen inside the emit.
        emit emitter.signalled();
        EXPECT_EQ(byValue.calls, 1);
        EXPECT_EQ(bare.calls, 0);
    }

    // Nobody listening: the emit does nothing.
    ChannelProbe alone;
    // The loop had a receiver on this same channel, destroyed by now, so this also covers emitting
    // after a listener has gone.
    ObjectsConnector::registerEmitter(Selection::IObjectsConnectorID::CLEAR, &alone, SIGNAL(signalled()));
    emit alone.signalled();
    EXPECT_EQ(alone.calls, 0);
}

}  // namespace

#include "ChannelsTest.moc"
