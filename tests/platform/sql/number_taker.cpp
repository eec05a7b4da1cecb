// One station taking waybill numbers on the embedded shipment file of a folder:
// number_taker <folder> <count> <station> <hold ms>: each row is held that long
// inside its transaction, as a station's work between number and commit would.
// Exits 0 when every number was stored; otherwise prints each failure and exits 1.
#include "platform/sql/Embedded.h"
#include "platform/sql/WriteTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) return 2;
    const int holdMs = args[4].toInt();
    sql::Connections reg;
    const int h = sql::connectEmbedded(reg, WorkFolder(args[1]), sql::Database::Shipment);
    QTextStream err(stderr);
    if (h <= 0) {
        err << reg.lastError() << '\n';
        return 1;
    }
    sql::Connection& c = *reg.connection(h);
    const QDate day(2026, 12, 26);
    const sql::NumberScope scope{QStringLiteral("songjang"), QStringLiteral("cono"),
                                 {QStringLiteral("date"), QStringLiteral("hon"), QStringLiteral("법인코드"), QStringLiteral("공장코드")},
                                 {day, 0, QStringLiteral("179"), QStringLiteral("001")}};
    int failures = 0;
    const int count = args[2].toInt();
    for (int i = 0; i < count; ++i) {
        const int r = sql::takeNextNumber(c, scope, [&](qint64 n) {
            if (holdMs > 0) QThread::msleep(ulong(holdMs));
            return c.execute(QStringLiteral("INSERT INTO songjang (date, cono, hon, 법인코드, 공장코드, cno) "
                                            "VALUES (?d, ?n, 0, '179', '001', ?who)"),
                             QVariantMap{{QStringLiteral("d"), day}, {QStringLiteral("n"), n}, {QStringLiteral("who"), args[3]}});
        });
        if (r != sql::Done) {
            ++failures;
            err << c.lastError() << '\n';
        }
    }
    return failures == 0 ? 0 : 1;
}
