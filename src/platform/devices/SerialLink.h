#pragma once
// A serial link: opens a port number with "speed,parity,data,stop" settings and raises
// received() with what arrives. Text mode hands over one character per byte received;
// hex mode hands over the bytes as pairs of hex digits ("4E42"). Both send one byte per
// character.
#include <QObject>
#include <QSerialPort>
#include <QString>

struct ProgramState;
class WorkFolder;

namespace devices {

// Why a port did not open: the port as the system names it, and the system's message.
struct LinkError {
    QString port;
    QString message;
    QString text() const;  // "COM3 (/dev/ttyUSB0): Permission denied"
};

class SerialLink : public QObject {
    Q_OBJECT

public:
    enum class Mode { Text, Hex };

    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Opens port number `port` (mapped by portDevice) unless it is open already.
    // False when it cannot be opened; error() then says which port and why.
    bool open(int port, const QString& settings, const WorkFolder& folder);
    // Opens the port of settings slot 1 to 4 with that slot's settings (the use flag
    // is the caller's to test).
    bool openSlot(const ProgramState& state, int slot, const WorkFolder& folder);
    void close();
    // Also false once the device went away; error() then says why.
    bool isOpen() const;

    int port() const { return port_; }
    QString device() const;
    const LinkError& error() const { return error_; }

    // Throws away whatever waits in the receive buffer.
    void clearInput();
    // Writes one byte per character (Latin-1); false when the port is closed or the write fails.
    bool send(const QString& text);
    // Writes the bytes as they are (a frame already in its code page).
    bool sendBytes(const QByteArray& bytes);

signals:
    void received(const QString& text);
    // The device went away and the link closed; error() says why.
    void lost();

private:
    void readArrived();
    void failed(QSerialPort::SerialPortError code);
    bool fail(const QString& port, const QString& message);

    QSerialPort serial_;
    Mode mode_ = Mode::Text;
    int port_ = 0;
    LinkError error_;
};

}  // namespace devices
