/*
 * Connects and disconnects drive letters through the Windows network calls and turns their codes
 * into a DriveResult. Both operations end in fromSystem(), which adds the system's own message to
 * a failure. Builds for other systems get the same functions, which answer with
 * kDriveNotSupported, so callers need no platform branches.
 */
#include "platform/office/NetworkDrive.h"

#ifdef _WIN32
#include <windows.h>
#include <winnetwk.h>

#include <string>
#endif

namespace office {

#ifdef _WIN32

namespace {
DriveResult fromSystem(DWORD code)
{
    if (code == NO_ERROR) return {};
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the odd cast and the
    // LocalFree() below. Ignoring inserts is required because no arguments are supplied for
    // placeholders in the message.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = text ? QString::fromWCharArray(text).trimmed() : QString();
    if (text) LocalFree(text);
    if (message.isEmpty()) message = QStringLiteral("네트워크 드라이브 오류 %1").arg(code);
    return {int(code), message};
}
}  // namespace

bool driveMappingAvailable() { return true; }

DriveResult mapNetworkDrive(const QString& localDrive, const QString& remote)
{
    // NETRESOURCEW wants writable pointers, so the names are kept in local strings that outlive
    // the call.
    std::wstring local = localDrive.toStdWString();
    std::wstring share = remote.toStdWString();
    NETRESOURCEW res{};
    res.dwType = RESOURCETYPE_DISK;
    res.lpLocalName = local.data();
    res.lpRemoteName = share.data();
    wchar_t empty[] = L"";
    return fromSystem(WNetAddConnection2W(&res, empty, nullptr, 0));
}

DriveResult unmapNetworkDrive(const QString& localDrive, bool force)
{
    std::wstring local = localDrive.toStdWString();
    return fromSystem(WNetCancelConnection2W(local.c_str(), 0, force ? TRUE : FALSE));
}

#else

namespace {
DriveResult notAvailable()
{
    return {kDriveNotSupported, QStringLiteral("이 운영체제에서는 네트워크 드라이브를 연결할 수 없습니다.")};
}
}  // namespace

bool driveMappingAvailable() { return false; }
DriveResult mapNetworkDrive(const QString&, const QString&) { return notAvailable(); }
DriveResult unmapNetworkDrive(const QString&, bool) { return notAvailable(); }

#endif

}  // namespace office
