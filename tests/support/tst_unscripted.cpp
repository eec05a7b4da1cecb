// An unscripted question, pick or modal fails the test function that raised it,
// and only that one; a notice needs no script.
#include "support/TestSupport.h"

#include <QtTest>

class UnscriptedTests : public QObject {
    Q_OBJECT
private slots:
    void verdicts()
    {
        QByteArray out, err;
        const int rc = testsupport::run(QStringLiteral(UNSCRIPTED_PROBE), {}, &out, &err);
        const QString log = QString::fromUtf8(out + err);
        QVERIFY2(rc == 3, qPrintable(log));  // the exit code counts the failed tests
        for (const char* line : {"PASS   : ProbeTests::notice()",
                                 "FAIL!  : ProbeTests::question() unscripted question: 삭제 / 지울까요?",
                                 "FAIL!  : ProbeTests::pick() unscripted pick list: 목록",
                                 "FAIL!  : ProbeTests::modal() unscripted modal window: FORM\\GER",
                                 "PASS   : ProbeTests::scripted()"})
            QVERIFY2(log.contains(QString::fromUtf8(line)), line);
    }
};

QTEST_GUILESS_MAIN(UnscriptedTests)
#include "tst_unscripted.moc"
