#include "shipment/DeviceLinks.h"

#include "context/RegistryKeys.h"
#include "platform/devices/Ports.h"
#include "shell/DayLog.h"
#include "shell/ErrorHandler.h"
#include "shipment/DeviceFrames.h"

#include <QTimer>

namespace shipment {

DeviceLinks::DeviceLinks(AppContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    for (int i = 0; i < 4; ++i) links_[i] = new devices::SerialLink(this);
    connect(&link(kScaleSlot), &devices::SerialLink::received, this, &DeviceLinks::scaleReceived);
    connect(&link(kThermometerSlot), &devices::SerialLink::received, this, &DeviceLinks::thermometerReceived);
    connect(&link(kPanel1Slot), &devices::SerialLink::received, this, [this](const QString& t) { panelReceived(1, t); });
    connect(&link(kPanel2Slot), &devices::SerialLink::received, this, [this](const QString& t) { panelReceived(2, t); });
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
    emit changed();
    if (ctx_.folder.exists(u"test.txt") || s.jepum_jong == 2) return;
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
        if (slot == kScaleSlot || slot == kThermometerSlot) l.clearInput();
    }
}

void DeviceLinks::close()
{
    for (devices::SerialLink* l : links_) l->close();
}

void DeviceLinks::log(const QString& text) { shell::editlog(ctx_, text); }

void DeviceLinks::scaleReceived(const QString& text)
{
    // While the operator is busy what arrives is thrown away, so no backlog feeds a later reading.
    if (ctx_.state.work == 1) return;
    const ScaleFeed feed = feedScale(com3_, text);
    for (const QString& line : feed.log) log(line);
    if (!feed.complete) return;
    if (feed.tonnes) text88_ = *feed.tonnes;
    text27_ = feed.frame;
    emit changed();
}

void DeviceLinks::thermometerReceived(const QString& text)
{
    if (ctx_.state.work == 1) return;
    const ThermometerFeed feed = feedThermometer(com4_, text);
    for (const QString& line : feed.log) log(line);
    text5_ = feed.text;
    if (feed.degrees) text99_ = *feed.degrees;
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
        emit panelHandled(unit, text);
    });
}

}  // namespace shipment
