/*
 * Resolves a port number to a device, opens it with the parsed line settings and turns Qt's serial
 * signals into received() and lost(). openSlot() only looks up a slot and hands over to open(),
 * which fills error_ on failure and clears it on success. Incoming bytes leave through
 * readArrived() in the form that mode_ selects at that moment. A read or resource error closes the
 * port in failed(), after which open() can be called again.
 */
#include "platform/devices/SerialLink.h"

#include "common/ProgramState.h"
#include "common/WorkFolder.h"
#include "platform/devices/Ports.h"

#include <exception>

namespace devices {

QString LinkError::text() const
{
    return port.isEmpty() ? message : QStringLiteral("%1: %2").arg(port, message);
}

SerialLink::SerialLink(QObject* parent) : QObject(parent)
{
    connect(&serial_, &QSerialPort::readyRead, this, &SerialLink::readArrived);
    connect(&serial_, &QSerialPort::errorOccurred, this, &SerialLink::failed);
}

SerialLink::~SerialLink() = default;

bool SerialLink::fail(const QString& port, const QString& message)
{
    error_ = {port, message};
    return false;
}

bool SerialLink::open(int port, const QString& settings, const WorkFolder& folder)
{
    // An open link keeps its present port and settings; other arguments take effect only after
    // close().
    if (serial_.isOpen()) return true;
    const QString com = QStringLiteral("COM%1").arg(port);
    const std::optional<LineSettings> line = parseLineSettings(settings);
    if (!line) return fail(com, QStringLiteral("포트 설정이 잘못되었습니다: \"%1\"").arg(settings));
    QString name;
    try {
        name = portDevice(port, folder);
    } catch (const std::exception& e) {
        return fail(com, QString::fromUtf8(e.what()));
    }
    if (name.isEmpty()) return fail(com, QStringLiteral("해당하는 직렬 포트가 없습니다."));
    const QString shown = name == com ? com : QStringLiteral("%1 (%2)").arg(com, name);

    serial_.setPortName(name);
    serial_.setBaudRate(line->baud);
    serial_.setParity(line->parity);
    serial_.setDataBits(line->dataBits);
    serial_.setStopBits(line->stopBits);
    serial_.setFlowControl(QSerialPort::NoFlowControl);
    if (!serial_.open(QIODevice::ReadWrite)) {
        // The message is copied first because clearError() resets it.
        const QString message = serial_.errorString();
        serial_.clearError();
        return fail(shown, message);
    }
    port_ = port;
    error_ = {};
    return true;
}

bool SerialLink::openSlot(const ProgramState& state, int slot, const WorkFolder& folder)
{
    const SlotSettings s = slotSettings(state, slot);
    return open(s.port, s.settings, folder);
}

void SerialLink::close()
{
    if (serial_.isOpen()) serial_.close();
}

bool SerialLink::isOpen() const { return serial_.isOpen(); }

QString SerialLink::device() const { return serial_.portName(); }

void SerialLink::clearInput()
{
    if (!serial_.isOpen()) return;
    serial_.clear(QSerialPort::Input);
    serial_.readAll();
}

// Text outside Latin-1 has to go through sendBytes(), already encoded.
bool SerialLink::send(const QString& text) { return sendBytes(text.toLatin1()); }

bool SerialLink::sendBytes(const QByteArray& bytes)
{
    if (!serial_.isOpen()) return false;
    // True means that the port accepted the bytes, not that they have left the line.
    if (serial_.write(bytes) != bytes.size()) return false;
    serial_.flush();
    return true;
}

void SerialLink::readArrived()
{
    const QByteArray bytes = serial_.readAll();
    // The bytes 0x4E 0x42 come out as "NB" in text mode and as "4E42" in hex mode. One message may
    // be spread over several signals, so receivers have to join the pieces.
    emit received(mode_ == Mode::Hex ? QString::fromLatin1(bytes.toHex()).toUpper() : QString::fromLatin1(bytes));
}

void SerialLink::failed(QSerialPort::SerialPortError code)
{
    // A device that went away (a hang-up, an unplugged adapter) fails every read again
    // at once; the link closes and keeps the reason instead of spinning.
    if (code != QSerialPort::ResourceError && code != QSerialPort::ReadError) return;
    // The reason is read before clearError() wipes it, and lost() comes last so that its handlers
    // find the link closed and error() filled.
    error_ = {serial_.portName(), serial_.errorString()};
    serial_.clearError();
    serial_.close();
    emit lost();
}

}  // namespace devices
