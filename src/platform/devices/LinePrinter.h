#pragma once
// The line printer: bytes with the printer's control codes written as they stand to
// the device that LPT1 names.
#include <QByteArray>
#include <QString>

class WorkFolder;

namespace devices {

// Section of devices.ini whose key LPT1 names the printer device or file.
inline constexpr char kPrinterSection[] = "printer";

// The device LPT1 stands for: key LPT1 of [printer] in devices.ini (a relative name is
// taken in the working folder); without the key "LPT1" on Windows and elsewhere the
// machine's printer device file (/dev/usb/lp0, then /dev/lp0). Empty when there is none.
// Throws office::Error when devices.ini cannot be read.
QString printerDevice(const WorkFolder& folder);

struct PrintResult {
    bool ok = false;
    QString device;   // what was opened, as the system names it
    QString message;  // the system's message when it failed
    QString text() const;  // "/dev/usb/lp0: Permission denied"
};

// Writes `bytes` to the line printer. Nothing is shown; the result says how it went.
PrintResult printRaw(const QByteArray& bytes, const WorkFolder& folder);

}  // namespace devices
