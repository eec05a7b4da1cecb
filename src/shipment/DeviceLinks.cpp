/*
 * Runs the console's serial links and keeps the latest scale and thermometer readings with the
 * time each came. Arrivals go through the feed functions of DeviceFrames, which use com3_ and
 * com4_ as their buffers, and a timer zeroes readings that are not renewed. Panel replies take
 * another path: they wait briefly and are then given to a program found by name. Screens learn of
 * new readings through changed() and of panel replies through panelHandled().
 */
#include "shipment/DeviceLinks.h"

#include "context/RegistryKeys.h"
#include "platform/devices/Ports.h"
#include "shell/DayLog.h"
#include "shell/ErrorHandler.h"
#include "shipment/DeviceFrames.h"
#include "shipment/IssuePanelModel.h"

#include <QTimer>

namespace shipment {

DeviceLinks::DeviceLinks(AppContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    // The links are children of this object, which deletes them; the array only points to them.
    for (int i = 0; i < 4; ++i) links_[i] = new devices::SerialLink(this);
    connect(&link(kScaleSlot), &devices::SerialLink::received, this, &DeviceLinks::scaleReceived);
    connect(&link(kThermometerSlot), &devices::SerialLink::received, this, &DeviceLinks::thermometerReceived);
    connect(&link(kPanel1Slot), &devices::SerialLink::received, this, [this](const QString& t) { panelReceived(1, t); });
    connect(&link(kPanel2Slot), &devices::SerialLink::received, this, [this](const QString& t) { panelReceived(2, t); });
    for (int slot = 1; slot <= 4; ++slot)
        connect(&link(slot), &devices::SerialLink::lost, this, [this, slot] { linkLost(slot); });
    staleTimer_ = new QTimer(this);
    // With the default limit of 3000 ms, a reading that stops being renewed is dropped at the
    // first tick after it, roughly 250 ms later at most.
    staleTimer_->setInterval(250);
    connect(staleTimer_, &QTimer::timeout, this, &DeviceLinks::checkStale);
}

bool DeviceLinks::scaleFresh() const { return scaleAt_.isValid() && scaleAt_.elapsed() <= staleMs_; }
bool DeviceLinks::thermometerFresh() const { return thermometerAt_.isValid() && thermometerAt_.elapsed() <= staleMs_; }

// A reading that has gone stale is dropped, and the message line says so once.
void DeviceLinks::checkStale()
{
    bool changedNow = false;
    if (scaleAt_.isValid() && !scaleFresh()) {
        // An invalid timer marks the reading as gone, so the next ticks pass over it and the
        // message is not repeated.
        scaleAt_.invalidate();
        text88_ = Decimal();
        text27_ = kNoScaleData;
        changedNow = true;
    }
    if (thermometerAt_.isValid() && !thermometerFresh()) {
        thermometerAt_.invalidate();
        text99_ = Decimal();
        // When both readings expire in the same tick, the scale's message keeps the line.
        if (!changedNow) text27_ = kNoThermometerData;
        changedNow = true;
    }
    if (changedNow) emit changed();
}

// A device that went away: its reading goes, and the operator is told once which port and why.
void DeviceLinks::linkLost(int slot)
{
    devices::SerialLink& l = link(slot);
    if (slot == kScaleSlot) {
        scaleAt_.invalidate();
        text88_ = Decimal();
        // Half a frame from before the break must not be joined to what arrives after a
        // reconnection.
        com3_.clear();
        text27_ = kNoScaleData;
    } else if (slot == kThermometerSlot) {
        thermometerAt_.invalidate();
        text99_ = Decimal();
        com4_.clear();
        text27_ = kNoThermometerData;
    }
    // Listeners see the zeroed reading before the operator is given the message.
    emit changed();
    log(QStringLiteral("COM%1 연결끊김: %2").arg(l.port()).arg(l.error().text()));
    ctx_.prompter().tell(QString(), QStringLiteral("COM%1 포트의 연결이 끊어졌습니다.\n%2").arg(l.port()).arg(l.error().text()),
                         prompt::Icon::Stop);
}

DeviceLinks::~DeviceLinks() = default;

void DeviceLinks::open(shell::ErrorGuard& guard)
{
    const ProgramState& s = ctx_.state;
    // The console starts with empty buffers and readings of 0.
    com3_.clear();
    com4_.clear();
    text88_ = text99_ = Decimal();
    text27_.clear();
    text5_.clear();
    scaleAt_.invalidate();
    thermometerAt_.invalidate();
    // Started before the return below, so readings handed in through the public receive methods
    // also expire when the ports stay closed.
    staleTimer_->start();
    emit changed();
    if (ctx_.folder.exists(u"test.txt") || s.jepum_jong == 2) return;
    // Reporting a failed port may begin a shutdown, so the guard is asked again before each
    // further slot.
    for (int slot = 1; slot <= 4 && !guard.shuttingDown(); ++slot) {
        if (slot == kScaleSlot && ctx_.folder.exists(u"test1.txt")) continue;
        if (slot == kThermometerSlot && ctx_.folder.exists(u"test2.txt")) continue;
        if (!devices::slotSettings(s, slot).inUse) continue;
        devices::SerialLink& l = link(slot);
        if (!l.openSlot(s, slot, ctx_.folder)) {
            guard.report(shell::kExceptionErrorNumber, l.error().text(), QStringLiteral("rodod"),
                         QStringLiteral("Ocomm%1 포트 열기").arg(slot == kScaleSlot ? 33 : slot == kThermometerSlot ? 44 : slot));
            continue;
        }
        // Input that was waiting before the console opened is discarded, so the first reading is a
        // current one.
        if (slot == kScaleSlot || slot == kThermometerSlot) l.clearInput();
    }
}

void DeviceLinks::close()
{
    staleTimer_->stop();
    for (devices::SerialLink* l : links_) l->close();
}

void DeviceLinks::log(const QString& text) { shell::editlog(ctx_, text); }

void DeviceLinks::scaleReceived(const QString& text)
{
    // While the operator is busy what arrives is thrown away, so no backlog feeds a later reading.
    if (ctx_.state.work == 1) return;
    // An incomplete frame stays in com3_ and is logged, but nothing on the screen changes until a
    // later piece completes it.
    const ScaleFeed feed = feedScale(com3_, text);
    for (const QString& line : feed.log) log(line);
    if (!feed.complete) return;
    if (feed.tonnes) {
        text88_ = *feed.tonnes;
        // The age restarts only with a readable weight. A whole frame without one still reaches
        // the message line while the previous weight goes on ageing.
        scaleAt_.start();
    }
    text27_ = feed.frame;
    emit changed();
}

void DeviceLinks::thermometerReceived(const QString& text)
{
    // Readings are not renewed while work is 1, so a pause longer than the stale limit lets
    // checkStale zero them.
    if (ctx_.state.work == 1) return;
    const ThermometerFeed feed = feedThermometer(com4_, text);
    for (const QString& line : feed.log) log(line);
    // The raw text is shown even while the frame is incomplete, unlike the scale's.
    text5_ = feed.text;
    if (feed.degrees) {
        text99_ = *feed.degrees;
        thermometerAt_.start();
    }
    emit changed();
}

void DeviceLinks::panelReceived(int unit, const QString& text)
{
    if (text.isEmpty()) {
        log(linkLogText(unit == 1 ? LinkEvent::Panel1Nothing : LinkEvent::Panel2Nothing));
        return;
    }
    // The wait runs on the event loop; what arrives meanwhile is the next event's.
    QTimer::singleShot(kPanelWaitMs, this, [this, unit, text] {
        log(linkLogText(unit == 1 ? LinkEvent::Panel1Received : LinkEvent::Panel2Received, text));
        const QString& program = unit == 1 ? keys::panelReply1 : keys::panelReply2;
        if (ctx_.programs.has(program)) ctx_.programs.run(program, ctx_, {text});
        // Sent even when no program is registered under the name.
        emit panelHandled(unit, text);
    });
}

}  // namespace shipment
