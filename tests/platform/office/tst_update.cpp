/*
 * Checks how the published version is fetched over HTTP, how the local version file is read and
 * rewritten, how versions are formatted, and how the updater is started. The fetch tests talk to a
 * small server in the same process, and whatever goes wrong there has to come back as version 0
 * within the time limit. The file tests compare raw bytes, because a change to one key must leave
 * the other lines untouched.
 */
#include "common/Cp949.h"
#include "platform/office/UpdateClient.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small HTTP server on 127.0.0.1 answering by path; "/silent" never answers.
class HttpStub {
public:
    HttpStub()
    {
        // No port is given, so the system picks a free one and url() asks for it. The server lives
        // in the test's thread and answers only while an event loop runs there, as during the wait
        // for the reply.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] { answer(s); });
            }
        });
    }
    QUrl url(const QString& path) const
    {
        // The path goes in last because it can hold codes such as "%20", which a further arg()
        // would take for a place marker.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }

private:
    static void answer(QTcpSocket* s)
    {
        // A request may arrive in pieces. What has come so far is kept on the socket, and nothing
        // is answered until the blank line that ends the headers.
        QByteArray request = s->property("request").toByteArray() + s->readAll();
        s->setProperty("request", request);
        if (!request.contains("\r\n\r\n")) return;
        const QByteArray path = request.split(' ').value(1);
        if (path == "/silent") return;
        // A path without a branch of its own, such as "/empty", gets 200 with an empty body.
        // "/missing" carries a valid number, so a client that ignored the 404 would return 1.5.
        // "/long" is 1.5 followed by 1 MiB of blanks: trimmed it would parse, so only a limit on
        // the body size gives 0.
        QByteArray status = "200 OK", body;
        if (path == "/version") body = "1.15\r\n";
        else if (path == "/missing") status = "404 Not Found", body = "1.5";
        else if (path == "/words") body = "version 2";
        else if (path.startsWith("/body/")) body = QByteArray::fromPercentEncoding(path.mid(6));
        else if (path == "/long") body = "1.5" + QByteArray(1 << 20, ' ');
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
};

// The raw bytes at the end are not valid code page 949 text. They would not survive decoding and
// encoding again, so they show whether untouched lines are copied as bytes.
const QByteArray kIni = cp949::encode(
    u"; station settings\r\n[Main]\r\nLastVersionCheck=2024.01.02\r\nVersion= 1.20\r\n"
    u"VersionUpdateUrl=http://127.0.0.1/v.txt\r\n\r\n[기타]\r\n이름=대한\r\n") + QByteArray("\xFF\x80 kept as is\r\n");

}  // namespace

class UpdateTest : public QObject {
    Q_OBJECT

private slots:
    void publishedVersionOverHttp_data();
    void publishedVersionOverHttp();
    void versionFileKeepsOtherLines();
    void versionFileMissingOrIncomplete();
    void versionText_data();
    void versionText();
    void updaterStartsFromWorkFolder();
};

void UpdateTest::publishedVersionOverHttp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a number") << "/version" << "1.15";
    QTest::newRow("empty body") << "/empty" << "0";
    QTest::newRow("404") << "/missing" << "0";
    QTest::newRow("not a number") << "/words" << "0";
    QTest::newRow("no answer in time") << "/silent" << "0";
    QTest::newRow("nothing listening") << "closed" << "0";
    QTest::newRow("not http") << "file" << "0";
    // Only a positive version in range, at the two decimals it is recorded with, from a
    // small body.
    QTest::newRow("more places") << "/body/1.204" << "1.20";
    // A body that parses can still be refused: 0.001 becomes 0.00 at two decimals, which is not
    // positive.
    QTest::newRow("negative") << "/body/-1" << "0";
    QTest::newRow("beyond range") << "/body/922337203685477580" << "0";
    QTest::newRow("rounds to zero") << "/body/0.001" << "0";
    QTest::newRow("blanks around") << "/body/%20%202.5%0D%0A" << "2.50";
    QTest::newRow("long body") << "/long" << "0";
}

void UpdateTest::publishedVersionOverHttp()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    HttpStub stub;
    QUrl url = stub.url(path);
    if (path == u"closed") {
        // Listening for a moment yields a port number that was free; once the probe is closed, a
        // connection to it is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/version").arg(probe.serverPort()));
        probe.close();
    } else if (path == u"file") {
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath(QStringLiteral("v.txt")), "3.5");
        url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("v.txt")));
    }
    QElapsedTimer t;
    t.start();
    // The wait is limited to 500 ms. The check allows ten times that, so a slow machine does not
    // fail the "/silent" row.
    const Decimal got = office::publishedVersion(url, 500);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(got, Decimal::parse(expected));
}

void UpdateTest::versionFileKeepsOtherLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SampleApp.ini"));
    testsupport::writeFile(path, kIni);
    {
        office::VersionFile v(path);
        QCOMPARE(v.version(), Decimal::parse(u"1.2"));
        QCOMPARE(v.updateUrl(), QStringLiteral("http://127.0.0.1/v.txt"));
        QCOMPARE(v.ini().value(QStringLiteral("기타"), QStringLiteral("이름")), QStringLiteral("대한"));
        v.setLastCheck(QDate(2024, 5, 6));
        v.setVersion(Decimal::parse(u"10.5"));
    }
    QByteArray expected = kIni;
    expected.replace("LastVersionCheck=2024.01.02", "LastVersionCheck=2024.05.06");
    // The blank after the equals sign goes when the line is rewritten, and 10.5 is stored with two
    // decimals. "LastVersionCheck" and "VersionUpdateUrl" also contain "Version", so the key has
    // to match whole.
    expected.replace("Version= 1.20", "Version=10.50");
    QCOMPARE(testsupport::readFile(path), expected);
    QCOMPARE(office::VersionFile(path).version(), Decimal::parse(u"10.50"));
}

void UpdateTest::versionFileMissingOrIncomplete()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SampleApp.ini"));
    office::VersionFile fresh(path);
    QCOMPARE(fresh.version(), Decimal());
    fresh.setLastCheck(QDate(2024, 1, 31));
    // The setter writes at once: the file is read while `fresh` is still alive. A new file gets
    // its section header and CRLF line ends.
    QCOMPARE(testsupport::readFile(path), QByteArray("[Main]\r\nLastVersionCheck=2024.01.31\r\n"));

    // A missing key goes at the end of its own section, before the next one.
    testsupport::writeFile(path, "[main]\nVersionUpdateUrl=x\n\n[Other]\nVersion=9\n");
    office::VersionFile partial(path);
    QCOMPARE(partial.version(), Decimal());
    partial.setVersion(Decimal::parse(u"1.2"));
    QCOMPARE(testsupport::readFile(path), QByteArray("[main]\nVersionUpdateUrl=x\nVersion=1.20\n\n[Other]\nVersion=9\n"));
}

void UpdateTest::versionText_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << "10.5" << "10.50";
    QTest::newRow("whole") << "3" << "3.00";
    // In decimal 1.155 is an exact tie between 1.15 and 1.16, and it goes up.
    QTest::newRow("rounded") << "1.155" << "1.16";
    QTest::newRow("zero") << "0" << "0.00";
}

void UpdateTest::versionText()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(office::versionText(Decimal::parse(number)), text);
}

void UpdateTest::updaterStartsFromWorkFolder()
{
    QTemporaryDir dir;
    // An empty work folder has nothing to start.
    QVERIFY(!office::startUpdater(dir.path()));
#ifndef _WIN32
    // The Windows program is there but cannot run here; the name without ".exe" can.
    testsupport::writeFile(dir.filePath(QStringLiteral("APPUPDATE.EXE")), "MZ");
    QVERIFY(!office::startUpdater(dir.path()));
    const QString script = dir.filePath(QStringLiteral("appupdate"));
    // The script writes to a relative path, so started.txt turns up in the work folder only if the
    // updater was started there.
    testsupport::writeFile(script, "#!/bin/sh\npwd > started.txt\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    QVERIFY(office::startUpdater(dir.path()));
    const QString marker = dir.filePath(QStringLiteral("started.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(testsupport::readFile(marker).endsWith('\n'), 5000);
    // Both sides are resolved first, since the temporary folder may be reached through a symbolic
    // link that pwd spells differently.
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(testsupport::readFile(marker).trimmed())).canonicalFilePath(),
             QFileInfo(dir.path()).canonicalFilePath());
#endif
}

QTEST_GUILESS_MAIN(UpdateTest)
#include "tst_update.moc"
