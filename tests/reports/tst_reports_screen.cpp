#include <QtTest>
class ReportsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void nothing() {}
};
QTEST_MAIN(ReportsScreenTest)
#include "tst_reports_screen.moc"
