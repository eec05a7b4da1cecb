#pragma once
// Mapping a shared folder to a drive letter. Only Windows has drive letters to map;
// elsewhere every call reports that mapping is not available.
#include <QString>

namespace office {

// Result codes as the operating system gives them.
inline constexpr int kDriveMapped = 0;
inline constexpr int kDriveNotSupported = 50;  // the request is not supported
inline constexpr int kDriveLetterInUse = 85;   // the local drive letter is already in use

struct DriveResult {
    int code = kDriveMapped;
    QString message;  // empty when done
    bool ok() const { return code == kDriveMapped; }
};

bool driveMappingAvailable();
// Connects `remote` ("\\computer\share") to `localDrive` ("X:") with an empty password.
DriveResult mapNetworkDrive(const QString& localDrive, const QString& remote);
// Removes the mapping of `localDrive`; `force` drops it even with files open.
DriveResult unmapNetworkDrive(const QString& localDrive, bool force);

}  // namespace office
