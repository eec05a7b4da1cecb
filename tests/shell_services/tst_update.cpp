/*
 * Runs shell::sampleappmain against a small HTTP server in the same process and checks its return
 * value, the INI file, the messages and whether the updater was started. The server publishes a
 * version number, writeIni() sets the address and the recorded version, and the call returns true
 * when the program may go on and false when it should end for an update. A shell script takes the
 * updater's place and leaves a file behind as proof that it ran. The server shares the test's
 * thread, so it answers only while the checked code lets events run.
 */
#include "context/AppContext.h"
#include "common/Cp949.h"
#include "platform/office/IniFile.h"
#include "shell/UpdateCheck.h"
#include "support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A one-page HTTP server on the loopback address that answers every GET with `body`.
class VersionServer {
public:
    explicit VersionServer(QByteArray body) : body_(std::move(body))
    {
        // With no port given the system picks a free one, which url() then asks for, so parallel
        // runs do not collide on a fixed number.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // The socket is also the context object, so the connection ends with it and the
                // lambda cannot run on a deleted socket.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    // A request can arrive in several pieces; the reply waits for the blank line
                    // that ends the headers.
                    if (!request_.contains("\r\n\r\n")) return;
                    // The length is sent explicitly, so an empty body is still a complete reply
                    // and not a broken one.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    // The socket closes once the pending bytes are written, and the disconnected
                    // signal then deletes it.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server_.serverPort()); }
    const QByteArray& request() const { return request_; }

private:
    QTcpServer server_;
    QByteArray body_;
    // Collects the text of all connections in order, so its start is the first request.
    QByteArray request_;
};

// An address on the loopback that nothing listens on.
QString closedUrl()
{
    // Listening for a moment yields a port number that was free; once it is closed, a connection
    // there can be expected to be refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(port);
}

}  // namespace

class UpdateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { ctx_.reset(); }
    void versions_data();
    void versions();
    void notesAreShownOnce();
    void missingUpdaterStillEnds();

private:
    void writeIni(const QString& url, const QString& version);
    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 2, 1), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx_;
};

void UpdateTest::init()
{
    // A new directory per test keeps INI files, notes and the updater's mark from leaking into the
    // next one. It comes first because the context takes its path.
    dir_ = std::make_unique<QTemporaryDir>();
    prompter_.clear();
    ctx_ = std::make_unique<AppContext>(dir_->path(), prompter_, clock_);
#ifndef _WIN32
    // The updater records that it ran.
    const QString updater = dir_->filePath(QStringLiteral("appupdate"));
    testsupport::writeFile(updater, QStringLiteral("#!/bin/sh\necho ran > '%1'\n")
                                        .arg(dir_->filePath(QStringLiteral("updater-ran.txt")))
                                        .toLocal8Bit());
    // The script needs the execute permission to be started as a program; the other permissions
    // stay as they were.
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner);
#endif
}

void UpdateTest::writeIni(const QString& url, const QString& version)
{
    // The old check date differs from the fixed clock's, so a date written by the check can be
    // told from this one.
    QByteArray text = "[Main]\r\nLastVersionCheck=2023.12.31\r\nVersionUpdateUrl=" + url.toLatin1() + "\r\n";
    // A null version leaves the key out altogether, whereas an empty one would write "Version="
    // with nothing after it.
    if (!version.isNull()) text += "Version=" + version.toLatin1() + "\r\n";
    testsupport::writeFile(dir_->filePath(QStringLiteral("SampleApp.ini")), text);
}

void UpdateTest::versions_data()
{
    QTest::addColumn<QByteArray>("body");     // the published text; "-" for no server
    QTest::addColumn<QString>("recorded");    // Version before the check (null: no key)
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("after");       // Version after the check
    // Compared as numbers: "1.2" and "1.20" are the same version, and the recorded text stays as
    // it was.
    QTest::newRow("equal") << QByteArray("1.2") << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    // A lower published number starts the updater too; being different is enough. The line end
    // after it is ignored.
    QTest::newRow("lower") << QByteArray("1.15\n") << QStringLiteral("1.20") << true << QStringLiteral("1.15");
    // The published text is recorded with two decimals, so "10.5" becomes "10.50". Compared as
    // numbers, 10.5 is above 1.20.
    QTest::newRow("higher") << QByteArray("10.5") << QStringLiteral("1.20") << true << QStringLiteral("10.50");
    QTest::newRow("no key") << QByteArray("2") << QString() << true << QStringLiteral("2.00");
    QTest::newRow("empty body") << QByteArray() << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    QTest::newRow("not a number") << QByteArray("<html>") << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    QTest::newRow("unreachable") << QByteArray("-") << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    // Compared at the two decimals recorded, so that the updater does not start every time.
    QTest::newRow("more places, same") << QByteArray("1.204") << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    // It differs from 1.20, yet a negative number is no version and changes nothing.
    QTest::newRow("negative") << QByteArray("-1") << QStringLiteral("1.20") << false << QStringLiteral("1.20");
    // Counted in hundredths this would be 92233720368547758000, past the largest signed 64-bit
    // value, 9223372036854775807. It has to be ignored, not wrapped into some other version.
    QTest::newRow("beyond range") << QByteArray("922337203685477580") << QStringLiteral("1.20") << false
                                  << QStringLiteral("1.20");
}

void UpdateTest::versions()
{
#ifdef _WIN32
    QSKIP("uses a shell script as the updater");
#endif
    QFETCH(QByteArray, body);
    QFETCH(QString, recorded);
    QFETCH(bool, update);
    QFETCH(QString, after);

    VersionServer server(body);
    writeIni(body == "-" ? closedUrl() : server.url(), recorded);

    QCOMPARE(shell::sampleappmain(*ctx_, 3000), !update);

    office::IniFile ini(dir_->filePath(QStringLiteral("SampleApp.ini")));
    QCOMPARE(ini.value(QStringLiteral("Main"), QStringLiteral("Version")), recorded.isNull() && !update ? QString() : after);
    // The date of the check is stored in every row, even when the server cannot be reached or its
    // text is unusable.
    QCOMPARE(ini.value(QStringLiteral("Main"), QStringLiteral("LastVersionCheck")), QStringLiteral("2024.02.01"));
    const QString ran = dir_->filePath(QStringLiteral("updater-ran.txt"));
    if (update) {
        QCOMPARE(prompter_.shown().size(), 1);
        QCOMPARE(prompter_.last().title, shell::supplierSupportTel());
        QCOMPARE(prompter_.last().text, QStringLiteral("프로그램 업데이트 버전이 있습니다!!\r정상완료 안될경우 연락주세요."));
        // The updater is a separate process that the call does not wait for, so its file is polled
        // for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 5000);
    } else {
        QVERIFY(prompter_.shown().isEmpty());
        // Gives an updater started by mistake a moment to leave its file before its absence is
        // taken as proof.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(ran));
    }
    if (body != "-") QVERIFY(server.request().startsWith("GET /version.txt"));
}

void UpdateTest::notesAreShownOnce()
{
    // Published and recorded versions are equal, so the notes are the one possible reason for a
    // box.
    VersionServer server("1.20");
    writeIni(server.url(), QStringLiteral("1.20"));
    testsupport::writeFile(dir_->filePath(QStringLiteral("update.dat")), cp949::encode(u"배합 화면 수정\r\n인쇄 개선"));

    QVERIFY(shell::sampleappmain(*ctx_, 3000));
    QCOMPARE(prompter_.shown().size(), 1);
    QCOMPARE(prompter_.last().title, shell::supplierFirmName());
    QCOMPARE(prompter_.last().icon, prompt::Icon::Information);
    QCOMPARE(prompter_.last().text, QStringLiteral("배합 화면 수정\r\n인쇄 개선\r"));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("update.dat"))));

    // The first run erased the notes, so the count of boxes stays at one.
    QVERIFY(shell::sampleappmain(*ctx_, 3000));
    QCOMPARE(prompter_.shown().size(), 1);

    // An empty file is erased without a box.
    testsupport::writeFile(dir_->filePath(QStringLiteral("update.dat")), QByteArray());
    QVERIFY(shell::sampleappmain(*ctx_, 3000));
    QCOMPARE(prompter_.shown().size(), 1);
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("update.dat"))));
}

// Without the updater the new number is recorded all the same and the program ends,
// with one box that says so; the next start goes on normally.
void UpdateTest::missingUpdaterStillEnds()
{
    QFile::remove(dir_->filePath(QStringLiteral("appupdate")));
    VersionServer server("1.30");
    writeIni(server.url(), QStringLiteral("1.20"));
    // The new number is recorded although the updater cannot start. The second call below then
    // finds 1.30 on both sides, returns true and adds no box.
    QVERIFY(!shell::sampleappmain(*ctx_, 3000));
    QCOMPARE(prompter_.shown().size(), 1);
    QCOMPARE(prompter_.last().icon, prompt::Icon::Exclamation);
    QCOMPARE(prompter_.last().text, QStringLiteral("프로그램 업데이트 버전이 있습니다!!\r정상완료 안될경우 연락주세요.\r"
                                                   "업데이트 프로그램(appupdate.exe)을 시작할 수 없습니다."));
    office::IniFile ini(dir_->filePath(QStringLiteral("SampleApp.ini")));
    QCOMPARE(ini.value(QStringLiteral("Main"), QStringLiteral("Version")), QStringLiteral("1.30"));
    QVERIFY(shell::sampleappmain(*ctx_, 3000));
    QCOMPARE(prompter_.shown().size(), 1);
}

// The messages are scripted and no widget is created, so a core application without a GUI is
// enough.
QTEST_GUILESS_MAIN(UpdateTest)
#include "tst_update.moc"
