/*
 * Fetches a published version number over HTTP, reduces it to two decimals so it can be compared,
 * keeps the local number and the day of the last check in an ini file, and launches an updater
 * program. A request that fails or a body that does not parse ends as a zero Decimal, so zero
 * means "no usable version". Both setters of VersionFile save the file at once.
 */
#include "platform/office/UpdateClient.h"

#include "common/WorkFolder.h"

#include <QDate>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>

namespace office {

namespace {
const QString kMain = QStringLiteral("Main");
}

Decimal publishedVersion(const QUrl& url, int timeoutMs)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return {};

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // This limit concerns a transfer that stalls; the QTimer below bounds the whole wait,
    // including a server that keeps sending slowly.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    // A body longer than a version is not read on.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the bytes received are checked as well.
        if (received > kMaxVersionBody || total > kMaxVersionBody) reply->abort();
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // User input stays queued during the wait, so a click cannot re-enter the caller. A reply that
    // has already finished would never quit the loop, hence the test.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    Decimal result;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Reading one byte past the limit lets versionFromReply see that a body is too long.
        const QByteArray body = reply->read(kMaxVersionBody + 1);
        if (status >= 200 && status < 300 && reply->atEnd()) result = versionFromReply(body);
    } else {
        reply->abort();
    }
    delete reply;
    return result;
}

Decimal versionFromReply(const QByteArray& body)
{
    if (body.size() > kMaxVersionBody) return {};
    const QString text = QString::fromLatin1(body).trimmed();
    bool ok = false;
    const Decimal v = Decimal::parse(text, &ok);
    if (!ok || text.isEmpty()) return {};
    if (v <= Decimal() || v >= Decimal(1000000, 0)) return {};
    const Decimal recorded = v.rounded(2);
    // A value such as 0.004 passes the range check but rounds to 0.00, which counts as no version.
    return recorded.isZero() ? Decimal() : recorded;
}

bool sameVersion(const Decimal& a, const Decimal& b)
{
    try {
        // 1.2 and 1.204 both become 1.20 and are the same version.
        return a.rounded(2) == b.rounded(2);
    } catch (const DecimalOverflow&) {
        return a == b;  // too large to round: only the very same number
    }
}

QString versionText(const Decimal& version) { return version.rounded(2).toString(2).trimmed(); }

Decimal VersionFile::version() const
{
    bool ok = false;
    const Decimal v = Decimal::parse(ini_.value(kMain, QStringLiteral("Version")), &ok);
    // A number too large to record again counts as none.
    return ok && v < Decimal(1000000000, 0) && v > Decimal(-1000000000, 0) ? v : Decimal();
}

void VersionFile::setVersion(const Decimal& version)
{
    ini_.setValue(kMain, QStringLiteral("Version"), versionText(version));
    ini_.save();
}

QString VersionFile::updateUrl() const { return ini_.value(kMain, QStringLiteral("VersionUpdateUrl")); }

void VersionFile::setLastCheck(const QDate& day)
{
    ini_.setValue(kMain, QStringLiteral("LastVersionCheck"), day.toString(QStringLiteral("yyyy.MM.dd")));
    ini_.save();
}

bool startUpdater(const QString& folder, const QString& name)
{
    QStringList names{name};
#ifndef _WIN32
    // Cuts the four characters of the suffix: "appupdate.exe" is followed by "appupdate".
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) names << name.chopped(4);
#endif
    const WorkFolder work(folder);
    for (const QString& n : names) {
        const QString path = work.resolve(n);
        const QFileInfo fi(path);
        if (!fi.isFile() || !fi.isExecutable()) continue;
        // The updater runs with its own folder as working directory; if it fails to start, the
        // next name is tried.
        if (QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath())) return true;
    }
    return false;
}

}  // namespace office
