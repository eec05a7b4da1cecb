#pragma once
// Which serial device a port number names, and the port settings of a settings slot.
// Every serial link of the system maps its port number through portDevice().
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct ProgramState;
class WorkFolder;

namespace devices {

// Name of the devices file in the working folder; section [ports] maps "COM<p>" to a device.
inline constexpr char kDevicesIni[] = "devices.ini";

// The device that opens for port number `port`: "COM<port>" on Windows; elsewhere the
// value of key COM<port> in [ports] of devices.ini, else the port-th serial device of
// the machine. Empty when there is none.
QString portDevice(int port, const WorkFolder& folder);
// The same with the machine's serial devices given, in any order (the rule off Windows).
QString portDevice(int port, const WorkFolder& folder, QStringList machinePorts);
// The machine's serial devices (system locations) in a stable order: by name, with
// trailing numbers compared as numbers (ttyS2 before ttyS10).
QStringList machineSerialPorts();
void sortPortNames(QStringList& names);

// Line settings from "speed,parity,data,stop" ("9600,n,8,1"); none when the text is not one.
struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
std::optional<LineSettings> parseLineSettings(QStringView text);

// A settings slot (1 to 4) as the settings reader filled it.
struct SlotSettings {
    bool inUse = false;  // use flag '1'
    int port = 0;        // numeric value of com<n>_port
    QString settings;    // "speed,parity,data,stop"
};
SlotSettings slotSettings(const ProgramState& state, int slot);

}  // namespace devices
