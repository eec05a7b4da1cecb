/*
 * Turns the port numbers and text fields of the program's settings into device names and serial
 * line settings. On Windows a port number gives its COM name directly; elsewhere an entry in
 * devices.ini comes first, and otherwise the number counts into the sorted list of the machine's
 * ports. The settings of a slot are joined into the comma form that the parser here accepts.
 */
#include "platform/devices/Ports.h"

#include "common/Decimal.h"
#include "common/ProgramState.h"
#include "common/WorkFolder.h"
#include "platform/office/IniFile.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace devices {
namespace {

QString comName(int port) { return QStringLiteral("COM%1").arg(port); }

// Name split into its text and a trailing number (-1 when there is none).
std::pair<QStringView, qint64> splitTrailingNumber(QStringView name)
{
    // Walks back over the digits at the end: "/dev/ttyUSB10" gives "/dev/ttyUSB" and 10.
    qsizetype i = name.size();
    while (i > 0 && name[i - 1].isDigit()) --i;
    // More than 15 digits are treated as no number, which keeps the conversion well inside 64
    // bits.
    if (i == name.size() || name.size() - i > 15) return {name, -1};
    return {name.left(i), name.mid(i).toLongLong()};
}

#ifndef Q_OS_WIN
// Key COM<port> of [ports] in the working folder's devices.ini; empty when absent.
QString configuredDevice(int port, const WorkFolder& folder)
{
    const office::IniFile ini(folder.resolve(QString::fromLatin1(kDevicesIni)));
    return ini.value(QStringLiteral("ports"), comName(port));
}
#endif

}  // namespace

// Orders by text, then by number, so ttyS2 comes before ttyS10. Names equal in both, such as
// ttyS02 and ttyS2, are settled by the full string, which keeps the order definite.
void sortPortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const auto [ta, na] = splitTrailingNumber(a);
        const auto [tb, nb] = splitTrailingNumber(b);
        if (const int c = ta.compare(tb); c != 0) return c < 0;
        if (na != nb) return na < nb;
        return a < b;
    });
}

QStringList machineSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.systemLocation();
    sortPortNames(names);
    return names;
}

// Port numbers start at 1, and zero or less gives an empty name. The list is taken by value
// because it is sorted here: port 2 of ttyUSB10 and ttyUSB2 is ttyUSB10. A port beyond the list
// gives an empty name.
QString portDevice(int port, const WorkFolder& folder, QStringList machinePorts)
{
    if (port <= 0) return {};
#ifdef Q_OS_WIN
    Q_UNUSED(folder)
    Q_UNUSED(machinePorts)
    return comName(port);
#else
    if (QString mapped = configuredDevice(port, folder); !mapped.isEmpty()) return mapped;
    sortPortNames(machinePorts);
    return port <= machinePorts.size() ? machinePorts[port - 1] : QString();
#endif
}

QString portDevice(int port, const WorkFolder& folder)
{
#ifdef Q_OS_WIN
    return portDevice(port, folder, {});
#else
    if (port <= 0) return {};
    // Looked up before the machine's ports are listed, so a configured port needs no enumeration.
    if (QString mapped = configuredDevice(port, folder); !mapped.isEmpty()) return mapped;
    return portDevice(port, folder, machineSerialPorts());
#endif
}

// Accepts exactly four parts, as in "9600,n,8,1", and gives no value as soon as one is unusable.
std::optional<LineSettings> parseLineSettings(QStringView text)
{
    // Empty parts are kept, so "9600,,8,1" still has four and is refused at the parity.
    const QList<QStringView> parts = text.split(u',');
    if (parts.size() != 4) return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) return std::nullopt;

    const QStringView parity = parts[1].trimmed();
    if (parity.size() != 1) return std::nullopt;
    switch (parity[0].toLower().unicode()) {
    case u'n': s.parity = QSerialPort::NoParity; break;
    case u'e': s.parity = QSerialPort::EvenParity; break;
    case u'o': s.parity = QSerialPort::OddParity; break;
    case u'm': s.parity = QSerialPort::MarkParity; break;
    case u's': s.parity = QSerialPort::SpaceParity; break;
    default: return std::nullopt;
    }

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8) return std::nullopt;
    // The cast works because the enum's values equal the bit counts 5 to 8.
    s.dataBits = QSerialPort::DataBits(data);

    const QStringView stop = parts[3].trimmed();
    // Compared as text, so "2.0" is not accepted for two stop bits.
    if (stop == u"1") s.stopBits = QSerialPort::OneStop;
    else if (stop == u"1.5") s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == u"2") s.stopBits = QSerialPort::TwoStop;
    else return std::nullopt;
    return s;
}

SlotSettings slotSettings(const ProgramState& s, int slot)
{
    struct Fields {
        // References into the program state, valid only while it lives; pick() returns a reference
        // too, so no temporary is bound here.
        const QString &use, &port, &speed, &chk, &data, &stop;
    };
    // Slots 1 and 2 keep their data bits in com<n>_data1 (ribbon reader) or com<n>_data
    // (ready-mix and status readers); a reader fills one of the two.
    const auto pick = [](const QString& a, const QString& b) -> const QString& { return a.trimmed().isEmpty() ? b : a; };
    const std::optional<Fields> f = [&]() -> std::optional<Fields> {
        switch (slot) {
        case 1: return Fields{s.com1_use, s.com1_port, s.com1_speed, s.com1_chk, pick(s.com1_data1, s.com1_data), s.com1_stop};
        case 2: return Fields{s.com2_use, s.com2_port, s.com2_speed, s.com2_chk, pick(s.com2_data1, s.com2_data), s.com2_stop};
        case 3: return Fields{s.com3_use, s.com3_port, s.com3_speed, s.com3_chk, s.com3_data1, s.com3_stop};
        case 4: return Fields{s.com4_use, s.com4_port, s.com4_speed, s.com4_chk, s.com4_data1, s.com4_stop};
        default: return std::nullopt;
        }
    }();
    // A slot outside 1 to 4 gives default settings.
    if (!f) return {};
    SlotSettings r;
    // Only the exact text "1" counts; this field is not trimmed.
    r.inUse = f->use == u"1";
    r.port = int(Decimal::leading(f->port).toInt());
    // Blank fields keep their commas, so four blanks give ",,,", which parseLineSettings()
    // refuses.
    r.settings = QStringList{f->speed.trimmed(), f->chk.trimmed(), f->data.trimmed(), f->stop.trimmed()}.join(u',');
    return r;
}

}  // namespace devices
