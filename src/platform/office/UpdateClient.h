#pragma once
// The start-up update check's outside pieces: the published version over HTTP, the
// station's SampleApp.ini, and starting the updater.
#include "common/Decimal.h"
#include "platform/office/IniFile.h"

#include <QString>
#include <QUrl>

namespace office {

inline constexpr int kVersionTimeoutMs = 10000;

// GETs `url` (http or https) and reads its body as the published version number,
// waiting in a local event loop. No answer, an HTTP error, the time-out, another kind
// of address or a body that is not a number give 0.
Decimal publishedVersion(const QUrl& url, int timeoutMs = kVersionTimeoutMs);

// SampleApp.ini, section [Main].
class VersionFile {
public:
    explicit VersionFile(const QString& path) : ini_(path) {}

    // [Main] Version as a number; missing or not a number counts as 0.
    Decimal version() const;
    // Records the number with two decimals and writes the file.
    void setVersion(const Decimal& version);
    QString updateUrl() const;
    // [Main] LastVersionCheck as yyyy.mm.dd, written at once.
    void setLastCheck(const QDate& day);

    IniFile& ini() { return ini_; }

private:
    IniFile ini_;
};

// Text of a version number as it is recorded: two decimals, no leading blanks.
QString versionText(const Decimal& version);

// Starts the updater `name` from `folder` without waiting; elsewhere than on Windows
// the name without ".exe" is tried as well. True when one of them started.
bool startUpdater(const QString& folder, const QString& name = QStringLiteral("appupdate.exe"));

}  // namespace office
