#pragma once
// The start-up update check's outside pieces: the published version over HTTP, the
// station's SampleApp.ini, and starting the updater.
#include "common/Decimal.h"
#include "platform/office/IniFile.h"

#include <QString>
#include <QUrl>

namespace office {

inline constexpr int kVersionTimeoutMs = 10000;
// The longest reply body read as a version; a longer one is not a version.
inline constexpr int kMaxVersionBody = 64;

// GETs `url` (http or https) and reads its body as the published version number,
// waiting in a local event loop. No answer, an HTTP error, the time-out, another kind
// of address or a body that is not a version (versionFromReply) give 0.
Decimal publishedVersion(const QUrl& url, int timeoutMs = kVersionTimeoutMs);

// The version a reply body stands for, at the two decimals it is recorded with: a
// positive number below 1,000,000 in at most kMaxVersionBody bytes, blanks around it
// allowed. Anything else gives 0.
Decimal versionFromReply(const QByteArray& body);
// Whether two versions are the same at the recorded precision (two decimals).
bool sameVersion(const Decimal& a, const Decimal& b);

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
