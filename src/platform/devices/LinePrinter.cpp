/*
 * Finds the printer's device or file from devices.ini or the platform's defaults and writes the
 * given bytes to it unchanged. Failures to find, open or write it come back in the result instead
 * of as exceptions.
 */
#include "platform/devices/LinePrinter.h"

#include "common/WorkFolder.h"
#include "platform/devices/Ports.h"
#include "platform/office/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace devices {
namespace {

// Serves as the ini key, as the Windows default and as the name reported when no device was found.
const QString kLpt1 = QStringLiteral("LPT1");

#ifdef Q_OS_WIN
// LPT1, COM2, PRN: device names that open through the device namespace.
bool isDosDevice(const QString& name)
{
    // The anchors demand the whole name: "com2" matches, "LPT10" does not and is taken as a file
    // name.
    static const QRegularExpression re(QStringLiteral("^(LPT[1-9]|COM[1-9]|PRN)$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}
#endif

}  // namespace

QString printerDevice(const WorkFolder& folder)
{
    const office::IniFile ini(folder.resolve(QString::fromLatin1(kDevicesIni)));
    const QString mapped = ini.value(QString::fromLatin1(kPrinterSection), kLpt1);
#ifdef Q_OS_WIN
    const QString name = mapped.isEmpty() ? kLpt1 : mapped;
    // "com2" becomes \\.\COM2, while a name such as out.prn is resolved in the working folder.
    return isDosDevice(name) ? QStringLiteral("\\\\.\\") + name.toUpper() : folder.resolve(name);
#else
    if (!mapped.isEmpty()) return folder.resolve(mapped);
    for (const char* candidate : {"/dev/usb/lp0", "/dev/lp0"})
        if (QFileInfo::exists(QString::fromLatin1(candidate))) return QString::fromLatin1(candidate);
    return {};
#endif
}

QString PrintResult::text() const
{
    if (device.isEmpty()) return message;
    return message.isEmpty() ? device : QStringLiteral("%1: %2").arg(device, message);
}

PrintResult printRaw(const QByteArray& bytes, const WorkFolder& folder)
{
    PrintResult r;
    try {
        r.device = printerDevice(folder);
    } catch (const std::exception& e) {
        r.device = kLpt1;
        r.message = QString::fromUtf8(e.what());
        return r;
    }
    if (r.device.isEmpty()) {
        r.device = kLpt1;
        r.message = QStringLiteral("프린터 장치가 없습니다.");
        return r;
    }
    QFile out(r.device);
    // Opening an ordinary file this way truncates it, so each print replaces the one before.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        r.message = out.errorString();
        return r;
    }
    // A short write counts as failure: 60 of 100 bytes accepted ends here.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        r.message = out.errorString();
        return r;
    }
    out.close();
    // Closing can report an error of its own, so success is set only after this check.
    if (out.error() != QFileDevice::NoError) {
        r.message = out.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace devices
