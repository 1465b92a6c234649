/*
 * Checks the texts of the bus channels and that delivery goes by text. The first test compares the
 * constants with their expected values; the other two register BusProbe objects with
 * ObjectsConnector, emit, and read the call counts. One of these uses a plain notification, the
 * other a request whose answer comes back through a reference argument. SIGNAL and SLOT turn
 * signatures into strings, so a wrong one isn't caught by the compiler and shows only as a missing
 * call.
 */
#include "BusProbe.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QSet>

#include <iterator>

using namespace Zelbor;
using namespace Zelbor::Tirvane::TirvaneInt;
using Zelbor::Testing::BusProbe;
using Zelbor::Util::ObjectsConnector;

namespace {

// One table row: a channel constant, by reference to the static QString, and the text expected of
// it.
struct Channel
{
    const QString& constant;
    const char* value;
};

// CHANNEL(OPEN_FILE) becomes {IObjectsConnectorID::OPEN_FILE, "OPEN_FILE"}, which fits a channel
// only while its text equals its identifier.
#define CHANNEL(name)                    \
    {                                    \
        IObjectsConnectorID::name, #name \
    }

// SHOW_IMAGE_WITH_MASK is the exception: its text is "SHOW_SCENE_ITEMS_WITH_MASK", so its row is
// written by hand instead of with the macro.
TEST(ObjectsConnectorIDTest, ValuesAreTheNamesButOne)
{
    const Channel channels[] = {
        CHANNEL(OPEN_FILE),
        CHANNEL(SAVE_FILE),
        CHANNEL(DRAG_MODE_ACTIVATED),
        CHANNEL(LOCALE_CHANGED),
        CHANNEL(LOCALE_CHANGE_REQUEST),
        CHANNEL(REQUEST_TOOL_CHANGE),
        CHANNEL(REQUEST_MENU_PROVIDER),
        CHANNEL(ACTIVATE_TOOL_WIDGET),
        CHANNEL(EMULATE_USERCLICK_TOOL),
        CHANNEL(UPDATE_SETTINGS),
        CHANNEL(ABOUT_TO_SAVE_SESSION),
        CHANNEL(SET_WORKSPACE_FOCUS),
        CHANNEL(WORKSPACECONTROLLER_EMPTY),
        CHANNEL(BEFORE_RESET_WORKSPACECONTROLLER),
        CHANNEL(AFTER_RESET_WORKSPACECONTROLLER),
        CHANNEL(GET_WORKSPACE_CONTROLLER),
        CHANNEL(GET_TOOL_ID),
        CHANNEL(THROW),
        CHANNEL(SAVE_FILE_BEFORE),
        CHANNEL(SAVE_FILE_AFTER),
        CHANNEL(UI_CONTROL_USED),
        CHANNEL(UNHANDLED_KEY_EVENT),
        CHANNEL(RESET_FRAME),
        CHANNEL(STATISTIC_ERROR),
        {IObjectsConnectorID::SHOW_IMAGE_WITH_MASK, "SHOW_SCENE_ITEMS_WITH_MASK"},
        CHANNEL(PROGRESS_DESCRIPTION_CHANGED),
        CHANNEL(DISABLE_REDO),
        CHANNEL(RENDERING_STARTED),
        CHANNEL(CORE_DRAWER_LOCK),
        CHANNEL(EDIT_MENU_ACTION_TRIGGERED),
        CHANNEL(EDIT_MENU_ACTION_COPY_ENABLE),
        CHANNEL(SELECTED_AREA_CLICKED_INSIDE),
        CHANNEL(TRACK_EVENT_STRING),
        CHANNEL(TRACK_ONCE_EVENT_STRING),
        CHANNEL(COPY_FRAME_TO_CLIPBOARD),
        CHANNEL(COPY_SELECTED_SCENE_ITEMS_TO_CLIPBOARD),
        CHANNEL(DRAWING_TOOL_CHANGED),
        CHANNEL(PASTE_IMAGE),
        CHANNEL(READY_FOR_DOWNLOADING_MEDIA),
        CHANNEL(RETRY_DOWNLOAD_ATTEMPT),
        CHANNEL(REQUEST_CURRENT_DRAWING_TOOL),
        CHANNEL(BRUSH_SIZE_CHANGED),
        CHANNEL(HOTKEY_ACTIVATED),
        CHANNEL(ENABLE_MENU),
        CHANNEL(SET_FILE_DROP_ENABLED),
        CHANNEL(SCALE_CANCHED),
        CHANNEL(RESET_MODE_ACTIVATED),
        CHANNEL(GUIDE_WIDGET_ACTIVATED),
        CHANNEL(ADD_HELP_ACTION),
        CHANNEL(REMOVE_HELP_ACTION),
        CHANNEL(SCREEN_DPI_CHANGED),
        CHANNEL(HIDE_CUSTOM_TOOLTIPS),
        CHANNEL(SET_PROGRESS_BAR_WIDGET),
        CHANNEL(SET_PROGRESS_BAR),
        CHANNEL(WIDGET_CREATED),
        CHANNEL(COMPARE_IS_ACTIVE),
        CHANNEL(COMPARE_TOOL_ERROR_CREATE),
        CHANNEL(REGISTER_PREVIEW_REQUEST),
        CHANNEL(UNREGISTER_PREVIEW_REQUEST),
        CHANNEL(RECENT_PROJECTS_CHANGED),
        CHANNEL(DEACTIVATE_COMPARE_BUTTONS),
        CHANNEL(ENABLE_OPEN_FILES),
        CHANNEL(ENABLE_FILE_INFO_BUTTON),
    };
    // Counts the rows, apart from the count of distinct texts at the end. If two of the 63
    // channels shared a text, this check would still pass and the last would see 62.
    EXPECT_EQ(std::size(channels), 63u);
    QSet<QString> distinct;
    for (const Channel& channel : channels) {
        EXPECT_EQ(channel.constant, QLatin1String(channel.value));
        distinct.insert(channel.constant);
    }
    // No unsigned suffix here, as QSet::size() is signed, unlike std::size above.
    EXPECT_EQ(distinct.size(), 63);
}

// Uses the one channel whose text and identifier differ, since with the others a receiver couldn't
// show which of the two is matched.
TEST(ObjectsConnectorIDTest, ReceiversHearTheValueNotTheName)
{
    BusProbe emitter;
    BusProbe byValue;
    BusProbe byName;
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SHOW_IMAGE_WITH_MASK, &emitter,
                                      SIGNAL(signalled()));
    // The receivers give literal texts on purpose: one the constant's value, the other its
    // identifier.
    ObjectsConnector::registerReceiver("SHOW_SCENE_ITEMS_WITH_MASK", &byValue, SLOT(OnSignalled()));
    ObjectsConnector::registerReceiver("SHOW_IMAGE_WITH_MASK", &byName, SLOT(OnSignalled()));

    emit emitter.signalled();
    EXPECT_EQ(byValue.calls, 1);
    EXPECT_EQ(byName.calls, 0);

    // A differently spelled text reaches nobody.
    BusProbe misspelt;
    // The same signal now goes on a second channel while its first registration stands, so after
    // the next emit only the new probe's count is checked. The constant's text is "SCALE_CANCHED",
    // and a receiver under "SCALE_CHANGED" isn't matched to it.
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SCALE_CANCHED, &emitter, SIGNAL(signalled()));
    ObjectsConnector::registerReceiver("SCALE_CHANGED", &misspelt, SLOT(OnSignalled()));
    emit emitter.signalled();
    EXPECT_EQ(misspelt.calls, 0);
}

// A pull channel asks a question: the emitter passes a variable by reference and reads it right
// after the emit. That works only if the slot runs inside the emit, as a direct call.
TEST(ObjectsConnectorIDTest, PullChannelIsFilledBeforeTheEmitReturns)
{
    BusProbe emitter;
    BusProbe receiver;
    // 22 differs from the -1 that the variable starts with and from the probe's default fill of 0,
    // so it can only come from this receiver's slot.
    receiver.fill = 22;
    // The receiver comes first: the order of registration does not matter.
    ObjectsConnector::registerReceiver(IObjectsConnectorID::GET_TOOL_ID, &receiver, SLOT(OnRequested(int&)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::GET_TOOL_ID, &emitter, SIGNAL(requested(int&)));

    int toolId = -1;
    emit emitter.requested(toolId);
    EXPECT_EQ(toolId, 22);
    EXPECT_EQ(receiver.calls, 1);

    // Names the same channel, object and slot as the registration did.
    ObjectsConnector::unregisterReceiver(IObjectsConnectorID::GET_TOOL_ID, &receiver,
                                         SLOT(OnRequested(int&)));
    // Set back because the variable still holds 22 from the first request. With no receiver left
    // nothing writes to it, so -1 remains, and a caller can take its own start value as "no
    // answer".
    toolId = -1;
    emit emitter.requested(toolId);
    EXPECT_EQ(toolId, -1);
}

}  // namespace
