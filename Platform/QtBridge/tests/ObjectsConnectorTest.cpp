/*
 * Checks the ObjectsConnector, which joins signals and slots of unrelated objects through named
 * channels. Ends are given as Qt's signature strings, in which SLOT puts a "1" in front and SIGNAL
 * a "2"; some tests write these by hand to vary the spelling. Registrations are kept by static
 * functions and so are shared by the whole process, which is why each test takes new channel names
 * from FreshChannel. Emitter and Receiver supply signals and slots of different shapes, and the
 * tests count what arrives after registering, unregistering and destroying them in various orders.
 */
#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUuid>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Util {
namespace {

// One signal carries values out, the other takes an answer back through its reference argument.
class Emitter : public QObject
{
    Q_OBJECT

public:
    void Send(int value, const QString& text) { emit changed(value, text); }
    int Pull()
    {
        // Starts at 1, so an emission nobody answers returns 1. The answer is read right after the
        // emit, which works only if the receivers are called directly and not through a queue.
        int value = 1;
        emit pull(value);
        return value;
    }

signals:
    void changed(int value, const QString& text);
    void pull(int& value);
};

// Records what it hears. Its slots take both arguments, only the first, none, or a reference, so
// that one class serves all the ways of connecting.
class Receiver : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        int value;
        QString text;
        // Kept to show on which thread the slot ran.
        QThread* thread;
    };
    std::vector<Call> calls;
    int bareCalls = 0;

public slots:
    void OnChanged(int value, const QString& text)
    {
        calls.push_back({value, text, QThread::currentThread()});
    }
    void OnValue(int value) { calls.push_back({value, QString(), QThread::currentThread()}); }
    void OnAnything() { ++bareCalls; }
    void OnPull(int& value) { value += 10; }

signals:
    // A signal can stand at either end: it is registered as a receiver in one test and as an
    // emitter in another.
    void relayed(int value, const QString& text);
};

// Emits and receives on the same channel.
class Talker : public Emitter
{
    Q_OBJECT

public:
    int heard = 0;

public slots:
    void OnChanged(int, const QString&) { ++heard; }
};

// A new UUID in each name keeps registrations of other tests off the channel.
QString FreshChannel()
{
    return "TEST_" + QUuid::createUuid().toString();
}

TEST(ObjectsConnectorTest, EveryEmitterReachesEveryReceiverWhicheverRegistersFirst)
{
    const QString channel = FreshChannel();
    Emitter first, second;
    Receiver a, b, c;
    // The order is mixed on purpose: receivers come after the first emitter and on both sides of
    // the second, so each new end must be joined to those already there.
    ObjectsConnector::registerEmitter(channel, &first, SIGNAL(changed(int, const QString&)), false);
    ObjectsConnector::registerReceiver(channel, &a, SLOT(OnChanged(int, const QString&)), false);
    ObjectsConnector::registerReceiver(channel, &b, SLOT(OnChanged(int, const QString&)), false);
    ObjectsConnector::registerEmitter(channel, &second, SIGNAL(changed(int, const QString&)), false);
    ObjectsConnector::registerReceiver(channel, &c, SLOT(OnChanged(int, const QString&)), false);

    first.Send(1, "one");
    second.Send(2, "two");

    for (Receiver* receiver : {&a, &b, &c}) {
        // Two emitters sending once each make two calls per receiver. An assertion, since the
        // lines below index into the list.
        ASSERT_EQ(receiver->calls.size(), 2u);
        EXPECT_EQ(receiver->calls[0].value, 1);
        EXPECT_EQ(receiver->calls[0].text, "one");
        EXPECT_EQ(receiver->calls[1].value, 2);
        for (const Receiver::Call& call : receiver->calls)
            EXPECT_EQ(call.thread, QThread::currentThread());
    }
}

TEST(ObjectsConnectorTest, PullChannelFillsTheReferenceDuringTheEmit)
{
    const QString channel = FreshChannel();
    Emitter asker;
    Receiver answerer, second;
    ObjectsConnector::registerReceiver(channel, &answerer, SLOT(OnPull(int&)), false);
    ObjectsConnector::registerEmitter(channel, &asker, SIGNAL(pull(int&)), false);
    // One receiver adds 10 to the starting 1. With the second one registered the same reference
    // passes through both: 1 + 10 + 10 = 21.
    EXPECT_EQ(asker.Pull(), 11);
    ObjectsConnector::registerReceiver(channel, &second, SLOT(OnPull(int&)), false);
    EXPECT_EQ(asker.Pull(), 21);
}

TEST(ObjectsConnectorTest, ReceiversMayTakeFewerArgumentsBeSignalsOrBeWrittenWithBlanks)
{
    const QString channel = FreshChannel();
    Emitter emitter;
    Receiver valueOnly, bare, blank, relay, afterRelay;
    // Written without the blank that the macro would keep. The receivers below spell their
    // signatures with other blanks and must still match.
    ObjectsConnector::registerEmitter(channel, &emitter, "2changed(int,const QString&)", false);
    ObjectsConnector::registerReceiver(channel, &valueOnly, SLOT(OnValue(int)), false);
    ObjectsConnector::registerReceiver(channel, &bare, "1OnAnything ()", false);
    ObjectsConnector::registerReceiver(channel, &blank, "1OnChanged( int , const QString & )", false);
    ObjectsConnector::registerReceiver(channel, &relay, SIGNAL(relayed(int, const QString&)), false);
    // An ordinary Qt connection behind the relay: afterRelay hears the value only if the emission
    // made the relay send its own signal.
    QObject::connect(&relay, &Receiver::relayed, &afterRelay, &Receiver::OnChanged);

    emitter.Send(5, "five");

    ASSERT_EQ(valueOnly.calls.size(), 1u);
    EXPECT_EQ(valueOnly.calls[0].value, 5);
    EXPECT_EQ(bare.bareCalls, 1);
    ASSERT_EQ(blank.calls.size(), 1u);
    EXPECT_EQ(blank.calls[0].text, "five");
    ASSERT_EQ(afterRelay.calls.size(), 1u);
    EXPECT_EQ(afterRelay.calls[0].value, 5);
}

TEST(ObjectsConnectorTest, AnObjectNeverHearsItsOwnEmission)
{
    const QString channel = FreshChannel();
    Talker talker, other;
    // Both objects are emitter and receiver on the channel. Of the four possible pairs, only the
    // two between different objects may be joined.
    for (Talker* t : {&talker, &other}) {
        ObjectsConnector::registerEmitter(channel, t, SIGNAL(changed(int, const QString&)), false);
        ObjectsConnector::registerReceiver(channel, t, SLOT(OnChanged(int, const QString&)), false);
    }
    talker.Send(1, "x");
    // The talker's own slot stays silent, while the other object hears the same emission once.
    EXPECT_EQ(talker.heard, 0);
    EXPECT_EQ(other.heard, 1);
}

TEST(ObjectsConnectorTest, RegisteringTwiceDeliversOnceAndUnregisterUndoesIt)
{
    const QString channel = FreshChannel();
    Emitter emitter;
    Receiver receiver;
    // The second round repeats both ends. A plain Qt connect would add a connection each time and
    // deliver the emission more than once.
    for (int i = 0; i < 2; ++i) {
        ObjectsConnector::registerEmitter(channel, &emitter, SIGNAL(changed(int, const QString&)), false);
        ObjectsConnector::registerReceiver(channel, &receiver, SLOT(OnChanged(int, const QString&)), true);
    }
    emitter.Send(1, "once");
    EXPECT_EQ(receiver.calls.size(), 1u);

    ObjectsConnector::unregisterReceiver(channel, &receiver, "1OnChanged(int, const QString&)");
    emitter.Send(2, "gone");
    // Still 1: the emission after unregistering did not arrive.
    EXPECT_EQ(receiver.calls.size(), 1u);

    // Registered again, then the emitter leaves.
    ObjectsConnector::registerReceiver(channel, &receiver, SLOT(OnChanged(int, const QString&)), false);
    emitter.Send(3, "back");
    EXPECT_EQ(receiver.calls.size(), 2u);
    // Now the emitter's end is taken away while the receiver stays registered, so the count stays
    // at 2.
    ObjectsConnector::unregisterEmitter(channel, &emitter, SIGNAL(changed(int, const QString&)));
    emitter.Send(4, "emitter gone");
    EXPECT_EQ(receiver.calls.size(), 2u);
}

TEST(ObjectsConnectorTest, DestroyedObjectsAreDropped)
{
    const QString channel = FreshChannel();
    Emitter emitter;
    Receiver survivor;
    auto doomed = std::make_unique<Receiver>();
    // Registered while the channel has no emitter, so no signal is connected to it yet. Its
    // destruction must be noticed by the registry itself, or the emitter registered below would be
    // joined to a dead object.
    ObjectsConnector::registerReceiver(channel, doomed.get(), SLOT(OnChanged(int, const QString&)), false);
    ObjectsConnector::registerReceiver(channel, &survivor, SLOT(OnChanged(int, const QString&)), false);
    ObjectsConnector::registerEmitter(channel, &emitter, SIGNAL(changed(int, const QString&)), false);
    doomed.reset();
    emitter.Send(1, "after");
    EXPECT_EQ(survivor.calls.size(), 1u);

    // A new object registered later is connected normally, even at a reused address.
    auto late = std::make_unique<Receiver>();
    // The allocator may hand out the address of the destroyed receiver again. What was kept about
    // the old object must not make the new one count as already registered.
    ObjectsConnector::registerReceiver(channel, late.get(), SLOT(OnChanged(int, const QString&)), false);
    emitter.Send(2, "late");
    EXPECT_EQ(late->calls.size(), 1u);
    EXPECT_EQ(survivor.calls.size(), 2u);
}

// Many receivers on one channel (as the point handles of a long outline are), some leaving by
// unregistering, some by being destroyed, some on a second channel too: each remaining one hears every
// emission once, in the order of registration, and lists exactly its own registrations.
TEST(ObjectsConnectorTest, ManyReceiversComeAndGoIndependently)
{
    const QString channel = FreshChannel();
    const QString other = FreshChannel();
    Emitter emitter;
    ObjectsConnector::registerEmitter(channel, &emitter, SIGNAL(changed(int, const QString&)), false);
    constexpr int COUNT = 300;
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int i = 0; i < COUNT; ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        Receiver* receiver = receivers.back().get();
        // Even numbers get the flag, which the listing below must give back.
        ObjectsConnector::registerReceiver(channel, receiver, SLOT(OnValue(int)), i % 2 == 0);
        if (i % 7 == 0)
            ObjectsConnector::registerReceiver(other, receiver, SLOT(OnAnything()), false);
    }
    for (int i = 0; i < COUNT; ++i) {
        // Multiples of 3 unregister; multiples of 5 that are not multiples of 3 are destroyed.
        // Number 15 therefore only unregisters, while 35 goes altogether and takes its
        // registration on the second channel with it. Of the 300, 100 unregister, 40 are destroyed
        // and 160 still listen.
        if (i % 3 == 0)
            ObjectsConnector::unregisterReceiver(channel, receivers[size_t(i)].get(), SLOT(OnValue(int)));
        else if (i % 5 == 0)
            receivers[size_t(i)].reset();
    }
    emitter.Send(7, "all");
    for (int i = 0; i < COUNT; ++i) {
        const Receiver* receiver = receivers[size_t(i)].get();
        if (!receiver)
            continue;
        // Those that unregistered are alive but must have heard nothing; the others heard the one
        // emission once.
        EXPECT_EQ(receiver->calls.size(), i % 3 == 0 ? 0u : 1u) << i;
        const std::vector<ObjectsConnector::Registration> registrations =
            ObjectsConnector::registrationsOf(receiver);
        std::vector<QString> channels;
        for (const auto& registration : registrations)
            channels.push_back(registration.channel);
        // The first channel was registered first, so it is listed first. Number 14 lists both
        // channels, number 21 only the second, and number 3 none.
        std::vector<QString> expected;
        if (i % 3 != 0)
            expected.push_back(channel);
        if (i % 7 == 0)
            expected.push_back(other);
        EXPECT_EQ(channels, expected) << i;
        // The list may be empty for multiples of 3, so its front is read only where the first
        // channel must be listed.
        if (i % 3 != 0) {
            EXPECT_EQ(registrations.front().flag, i % 2 == 0) << i;
        }
    }

    // Registered again after leaving, a receiver is connected once more.
    ObjectsConnector::registerReceiver(channel, receivers[3].get(), SLOT(OnValue(int)), false);
    emitter.Send(8, "again");
    // Number 3 missed the first emission and hears only this one; number 1 never left and has
    // heard both.
    EXPECT_EQ(receivers[3]->calls.size(), 1u);
    EXPECT_EQ(receivers[1]->calls.size(), 2u);
}

TEST(ObjectsConnectorTest, UnknownOrMalformedSignaturesAreIgnored)
{
    const QString channel = FreshChannel();
    Emitter emitter;
    Receiver receiver;
    // Each call has a different defect: an unknown slot, an unknown signal, a signature without
    // its leading digit, a null object and a null signature.
    EXPECT_NO_THROW(ObjectsConnector::registerReceiver(channel, &receiver, "1OnMissing(int)", false));
    EXPECT_NO_THROW(ObjectsConnector::registerEmitter(channel, &emitter, "2missing()", false));
    EXPECT_NO_THROW(ObjectsConnector::registerEmitter(channel, &emitter, "changed(int,QString)", false));
    EXPECT_NO_THROW(ObjectsConnector::registerReceiver(channel, nullptr, "1OnValue(int)", false));
    EXPECT_NO_THROW(ObjectsConnector::registerEmitter(channel, &emitter, nullptr, false));
    // A slot used as an emitter is refused too.
    EXPECT_NO_THROW(ObjectsConnector::registerEmitter(channel, &receiver, "1OnValue(int)", false));
    // Unregistering what was never registered must be harmless too.
    EXPECT_NO_THROW(ObjectsConnector::unregisterReceiver(channel, &receiver, "1OnMissing(int)"));

    // The same objects and channel are used again with valid signatures. Exactly one call shows
    // that the refused attempts neither blocked the channel nor left a connection behind.
    ObjectsConnector::registerReceiver(channel, &receiver, SLOT(OnValue(int)), false);
    ObjectsConnector::registerEmitter(channel, &emitter, SIGNAL(changed(int, const QString&)), false);
    emitter.Send(9, "fine");
    EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST(ObjectsConnectorTest, ChannelsAreSeparate)
{
    const QString one = FreshChannel();
    const QString two = FreshChannel();
    Emitter emitter;
    Receiver onOne, onTwo;
    ObjectsConnector::registerEmitter(one, &emitter, SIGNAL(changed(int, const QString&)), false);
    ObjectsConnector::registerReceiver(one, &onOne, SLOT(OnValue(int)), false);
    ObjectsConnector::registerReceiver(two, &onTwo, SLOT(OnValue(int)), false);
    emitter.Send(1, "");
    // Both receivers use the same slot and differ only in the channel, so the name alone decides
    // who hears the emission.
    EXPECT_EQ(onOne.calls.size(), 1u);
    EXPECT_TRUE(onTwo.calls.empty());
}

TEST(ObjectsConnectorTest, RegistrationsAreListedInTheOrderMadeWithTheirFlags)
{
    const QString one = FreshChannel();
    const QString two = FreshChannel();
    Receiver object, other;
    // Blanks are put into the signature on purpose; the listing must give it back without them.
    ObjectsConnector::registerReceiver(two, &object, "1OnValue( int )", true);
    ObjectsConnector::registerEmitter(one, &object, SIGNAL(relayed(int, const QString&)), false);
    // Another object's registration in between must not show up in the list of the first.
    ObjectsConnector::registerReceiver(one, &other, SLOT(OnValue(int)), true);
    ObjectsConnector::registerReceiver(one, &object, SLOT(OnAnything()), false);
    // A repeated registration keeps its first place and flag; a refused one is not listed.
    ObjectsConnector::registerReceiver(two, &object, SLOT(OnValue(int)), false);
    ObjectsConnector::registerReceiver(one, &object, "1OnMissing()", true);

    // Covers emitter and receiver ends across channels, in the order of the calls: channel two
    // first, although its name was made second.
    const std::vector<ObjectsConnector::Registration> listed = ObjectsConnector::registrationsOf(&object);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].channel, two);
    EXPECT_EQ(listed[0].signature, QByteArray("1OnValue(int)"));
    EXPECT_TRUE(listed[0].flag);
    EXPECT_FALSE(listed[0].emitter);
    EXPECT_EQ(listed[1].channel, one);
    // Signatures are listed in Qt's normalized form, in which "const QString&" becomes "QString".
    EXPECT_EQ(listed[1].signature, QByteArray("2relayed(int,QString)"));
    EXPECT_FALSE(listed[1].flag);
    EXPECT_TRUE(listed[1].emitter);
    EXPECT_EQ(listed[2].signature, QByteArray("1OnAnything()"));

    ObjectsConnector::unregisterReceiver(two, &object, SLOT(OnValue(int)));
    // The repeated registration had added no second entry, so one unregistering takes the list
    // from 3 to 2 and leaves the other object's entry alone.
    EXPECT_EQ(ObjectsConnector::registrationsOf(&object).size(), 2u);
    EXPECT_EQ(ObjectsConnector::registrationsOf(&other).size(), 1u);
    // A null object is allowed and has no registrations.
    EXPECT_TRUE(ObjectsConnector::registrationsOf(nullptr).empty());
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor

#include "ObjectsConnectorTest.moc"
