#pragma once
// A mixer unit's folder as a plant's folder holds it: RAND, PP, ETC, the mix set and the
// day table written by python3-dbf, the other unit tables made from their definitions;
// tables read back with python3-dbf.
#include "platform/tables/DataSession.h"
#include "platform/tables/Table.h"
#include "process/BatchGenerator.h"
#include "process/ProductionUnit.h"
#include "process/SetUp.h"
#include "platform/sql/PlantDatabases.h"
#include "shell/Connect.h"
#include "shell/ErrorHandler.h"
#include "shell/LocalTables.h"
#include "common/Cp949.h"

#include "support/ContextFixture.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace unittest {

using Row = QVariantMap;
using Record = QMap<QString, QString>;

inline const QDate kDay(2024, 5, 3);

struct UnitFixture : testsupport::ContextFixture {
    QString hogi;
    shell::ErrorGuard guard{prompter, [] {}};
    QJsonArray pending_;

    explicit UnitFixture(const QString& unit = QStringLiteral("1")) : hogi(unit)
    {
        ctx->state.hogi = unit;
        ctx->state.mmsx = QStringLiteral("1");
        clock.set(QDateTime(kDay, QTime(12, 0)));
    }

    // The shipment database on nhnd1 as the start-up connects it: the sales file attached
    // under its settings name.
    void attachSales()
    {
        const sql::ServerSettings routine = shell::routineSettings(ctx->folder, shell::Routine::Connect);
        ctx->sql().disconnect(ctx->state.nhnd1);
        ctx->state.nhnd1 = sql::connectPlantDatabase(ctx->sql(), ctx->folder, &routine, sql::Database::Shipment, false);
    }

    // python3-dbf's spec of a definition: "name C(w); name N(w,d); name D".
    static QString spec(const tables::Structure& s)
    {
        QStringList parts;
        for (const tables::Field& f : s) {
            switch (f.type) {
            case tables::FieldType::Numeric: parts << QStringLiteral("%1 N(%2,%3)").arg(f.name).arg(f.width).arg(f.decimals); break;
            case tables::FieldType::Date: parts << f.name + QStringLiteral(" D"); break;
            default: parts << QStringLiteral("%1 C(%2)").arg(f.name).arg(f.width); break;
            }
        }
        return parts.join(QStringLiteral("; "));
    }

    // Queues the table `name` for python3-dbf in the structure of `definition`; the queue
    // is written in one run before the engine opens anything (flush).
    void write(const QString& name, const QList<Row>& rows, const QString& definition = {})
    {
        const shell::LocalTableDef* def = shell::localTable(definition.isEmpty() ? name : definition);
        QVERIFY2(def, qPrintable(name));
        QJsonArray array;
        for (const Row& r : rows) {
            QJsonObject o;
            for (auto it = r.begin(); it != r.end(); ++it)
                o.insert(it.key(), it.value().typeId() == QMetaType::QDate ? it.value().toDate().toString(Qt::ISODate)
                                                                           : it.value().toString());
            array.append(o);
        }
        const QString path = ctx->folder.resolve(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        for (qsizetype i = 0; i < pending_.size(); ++i)
            if (pending_[i].toObject().value(QStringLiteral("path")).toString() == path) pending_.removeAt(i--);
        pending_.append(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("spec"), spec(def->structure)},
                                    {QStringLiteral("rows"), array}});
    }
    void flush()
    {
        if (pending_.isEmpty()) return;
        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(),
                                        {UNIT_SCRIPT, "write", QString::fromUtf8(QJsonDocument(pending_).toJson(QJsonDocument::Compact))},
                                        &out, &err);
        pending_ = QJsonArray();
        QVERIFY2(rc == 0, err.constData());
    }

    // The records of tables as python3-dbf reads them, field names in upper case, in one run.
    QList<QList<Record>> readAll(const QStringList& names)
    {
        QStringList paths;
        for (const QString& n : names) paths << ctx->folder.resolve(n);
        QByteArray out, err;
        const int rc = testsupport::run(testsupport::systemPython(), QStringList{UNIT_SCRIPT, "read"} + paths, &out, &err);
        if (rc != 0) qWarning() << err;
        QList<QList<Record>> tables;
        for (const QString& line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("== "))) {
                tables.append(QList<Record>());
                continue;
            }
            Record r;
            for (const QString& part : line.split(u'|')) r.insert(part.section(u'=', 0, 0), part.section(u'=', 1));
            if (!tables.isEmpty()) tables.last() << r;
        }
        while (tables.size() < names.size()) tables.append(QList<Record>());
        return tables;
    }
    QList<Record> read(const QString& name) { return readAll({name}).value(0); }

    QString unitTable(const char* name) const { return process::settingsTable(hogi, QString::fromLatin1(name)); }

    // RAND's two rows: every tolerance `pct`, every last digit `last`.
    void rand(const QString& pct = QStringLiteral("2"), const QString& last = QStringLiteral("1"), int kan = 60,
              int bno = 1, const QString& batch = QStringLiteral("3"), bool secondRow = true)
    {
        Row plus{{"kan", kan}, {"bno", bno}, {"batch", batch}}, minus;
        for (const char* f : {"g40", "g25", "g19", "g13", "g9", "sand", "fill", "fill2", "dust", "ap", "fa", "ae", "vt", "w1"}) {
            plus.insert(QString::fromLatin1(f), pct);
            minus.insert(QString::fromLatin1(f), pct);
            plus.insert(QLatin1Char('e') + QString::fromLatin1(f), last);
        }
        QList<Row> rows{plus};
        if (secondRow) rows << minus;
        write(unitTable("RAND"), rows);
    }

    // The unit's folder with its settings rows; every other unit table made empty.
    void folder(const QString& sx = QStringLiteral("1"), int gap = 0, const QString& start = QStringLiteral("0000"),
                const QString& end = QStringLiteral("2359"), int page = 1)
    {
        rand();
        write(unitTable("PP"), {{{"sx", sx}, {"spc_time", gap}, {"TIME", "0000"}}});
        write(unitTable("ETC"), {{{"stime", start}, {"etime", end}, {"pg", page}}});
        write(unitTable("DAYHAB"), {{{"tm3", "0"}}});
        write(unitTable("MONHAB"), {{{"mtm3", "0"}}});
        for (const char* name : {"HAB", "BATCH", "REV", "SUPPAN"})
            shell::ensureLocalTable(ctx->folder, *shell::localTable(unitTable(name)));
        write(process::batchTableTemplate(hogi), {});
        write(process::dayTableTemplate(hogi), {});
    }

    // A design of set `set`: code, gugyk and the given shares and limits.
    static Row design(const char* code, const QString& type, const Row& values = {})
    {
        Row r = values;
        r.insert(QStringLiteral("code"), QString::fromLatin1(code));
        r.insert(QStringLiteral("gugyk"), type);
        return r;
    }
    void designs(const QList<Row>& rows, const QString& set = QStringLiteral("1"))
    {
        write(process::mixSetTable(set), rows, QStringLiteral("MDBF\\ASCON1.DBF"));
    }

    // A load of the day table.
    static Row load(int no, const char* time, const QString& lube, const char* code, const char* car = "1234")
    {
        return {{"NO", no},       {"DATE", kDay},     {"TIME", time},   {"BCODE", code}, {"SNO", code},
                {"LUBE", lube},   {"CNO", car},       {"scode", "A001"}, {"saho", "한빛건설(주)"},
                {"hcode", "001"}, {"hyun", "북부 순환도로"}, {"bno", "1"}};
    }
    void day(const QList<Row>& loads) { write(process::dayTableName(hogi, kDay), loads, process::dayTableTemplate(hogi)); }

    // The set-up's opening, the day table in area 54 and the emptied batch table in 99.
    bool openForRun()
    {
        flush();
        if (!process::openSetUp(*ctx, hogi, guard)) return false;
        process::setWorkDate(*ctx, kDay);
        ctx->data().openTable(process::area::DayTable, process::kDayTableAlias,
                              ctx->folder.resolve(process::dayTableName(hogi, kDay)), tables::OpenMode::Exclusive);
        process::openBatchTable(*ctx);
        return true;
    }
    // Draws of 0 for the rest of the test.
    void zeroDraws(int n = 2000) { ctx->random.script(QList<double>(n, 0.0)); }

    QByteArray printFile() const
    {
        return testsupport::readFile(ctx->folder.resolve(process::printFileName(hogi, kDay)));
    }
    void closeRun() { ctx->data().close(process::area::Records); }
};

inline Decimal dec(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// A print line of the test's own: blanks, texts put at 1-based byte columns.
struct Line {
    QByteArray b;
    explicit Line(int width) : b(width, ' ') {}
    Line& at(int col, const QByteArray& t)
    {
        b.replace(col - 1, t.size(), t);
        return *this;
    }
    Line& at(int col, const char* t) { return at(col, cp949::encode(QString::fromUtf8(t))); }
    // Right-justified so that the text ends at column `last`.
    Line& end(int last, const char* t)
    {
        const QByteArray e = cp949::encode(QString::fromUtf8(t));
        return at(last - int(e.size()) + 1, e);
    }
};

inline QByteArray crlf(const QByteArray& l) { return l + "\r\n"; }

// Unit 1's page header for 2024-05-03 and a page number, as the layout gives it.
inline QByteArray header1(int page)
{
    QByteArray h = crlf(QByteArray(69, ' ') + "\x1bW1" + cp949::encode(QStringLiteral("생산자료 리스트* ")) + "\x1bW0");
    h += crlf(QByteArray(69, ' ') + QByteArray(30, '='));
    Line l3(172);
    l3.at(1, "DATE : 2024-05-03").at(20, "생성 자료 (계량값 아님)").at(163, "PAGE :").end(172, QByteArray::number(page).constData());
    h += crlf(l3.b);
    h += crlf(QByteArray(172, '-'));
    h += crlf("  NO     TIME   CAR  CODE          NAME   TON   BAT     G1     G2     G3     G4     G5      F      D    SMA     RC"
              "     AD     AP    TOTAL Dry.T  HB.T  AP.T  RC.TRC_D.T");
    h += crlf(QByteArray(172, '-'));
    return h;
}

// The design of the byte-for-byte run: kg per tonne of G2, G3, RC, F, D, AP and AD.
inline Row sampleShares()
{
    return {{"m25", "100"}, {"m19", "200"}, {"sand", "150.5"}, {"filler", "40"}, {"dust", "10"}, {"ap3", "55.5"},
            {"ae", "0.25"},  {"dry2", "160"}, {"hot2", "160"}, {"ap2", "150"}};
}

inline QStringList column(const QList<Record>& records, const char* field)
{
    QStringList out;
    for (const Record& r : records) out << r.value(QString::fromLatin1(field));
    return out;
}

}  // namespace unittest
