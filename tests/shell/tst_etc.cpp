/*
 * Checks how the settings record of MADBF/ETC.DBF is carried into the program state. Each case
 * builds a small table in a temporary folder, hands that folder to etc_ini and compares the state
 * afterwards. The good cases cover trimming, padding and defaults, and the failing ones require a
 * tables::Error that leaves the values untouched.
 */
#include "common/ProgramState.h"
#include "common/WorkFolder.h"
#include "platform/tables/Table.h"
#include "shell/EtcSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Name, type, width and decimals. The widths show up in the results, since some fields are kept
// with their padding. PRT_INI has to stay last, because one test removes the last field to get a
// table without it.
const tables::Structure kEtc{
    {"NAME_TEL", tables::FieldType::Character, 30, 0}, {"EDIT1", tables::FieldType::Character, 1, 0},
    {"YEJUNG", tables::FieldType::Character, 1, 0},    {"DONG", tables::FieldType::Character, 10, 0},
    {"FDRV_NAME", tables::FieldType::Character, 2, 0}, {"SDRV_NAME", tables::FieldType::Character, 2, 0},
    {"F_DIR", tables::FieldType::Character, 20, 0},    {"S_DIR", tables::FieldType::Character, 20, 0},
    {"COM_NAME", tables::FieldType::Character, 10, 0}, {"SHA_NAME", tables::FieldType::Character, 2, 0},
    {"PRT_INI", tables::FieldType::Character, 5, 0},
};

// Fields that a row does not name stay blank. The table object goes out of scope on return and so
// releases the exclusive file before the reader opens it.
QString makeEtc(const QTemporaryDir& dir, const QList<QVariantMap>& rows, const tables::Structure& structure = kEtc)
{
    QDir(dir.path()).mkpath(QStringLiteral("MADBF"));
    const QString path = dir.filePath(QStringLiteral("MADBF/ETC.DBF"));
    tables::Table::create(path, structure);
    auto t = tables::Table::open(path, tables::OpenMode::Exclusive);
    for (const QVariantMap& r : rows) t->appendRecord(r);
    return path;
}
}  // namespace

class EtcTests : public QObject {
    Q_OBJECT
private slots:
    void readsFirstRecord_data();
    void readsFirstRecord();
    void missingTableThrowsAndKeepsValues();
};

void EtcTests::readsFirstRecord_data()
{
    QTest::addColumn<QList<QVariantMap>>("rows");
    QTest::addColumn<QStringList>("expected");  // nname_tel, eedit1, yyejung, ccom_name, ssha_name, prt_use, ff_dir

    // The telephone and company names are trimmed, while PRT_INI and F_DIR keep their full width:
    // "DOS" in 5 bytes reads "DOS  ". The second record holds other values, so reading the wrong
    // one would show.
    QTest::newRow("first of two records")
        << QList<QVariantMap>{{{"NAME_TEL", "  031-123-4567 "}, {"EDIT1", "Y"}, {"YEJUNG", "Y"},
                               {"COM_NAME", " 레미콘 "}, {"SHA_NAME", "D"}, {"PRT_INI", "DOS"}, {"F_DIR", "DATA"}},
                              {{"PRT_INI", "WIN"}, {"COM_NAME", "second"}}}
        << QStringList{"031-123-4567", "Y", "Y", "레미콘", "D", "DOS  ", "DATA                "};
    // A blank COM_NAME becomes 출하 and a blank SHA_NAME becomes C. The other blank fields get no
    // default; YEJUNG stays a single blank.
    QTest::newRow("empty names take defaults")
        << QList<QVariantMap>{{{"EDIT1", "N"}}}
        << QStringList{"", "N", " ", "출하", "C", "     ", QString(20, u' ')};
    // With no record the fields read blank, as wide as they are.
    QTest::newRow("no record")
        << QList<QVariantMap>{}
        << QStringList{"", " ", " ", "출하", "C", "     ", QString(20, u' ')};
}

void EtcTests::readsFirstRecord()
{
    QFETCH(QList<QVariantMap>, rows);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    makeEtc(dir, rows);
    ProgramState s;
    initialize(s, Edition::ReadyMix, QDate(2026, 2, 15), 1);
    shell::etc_ini(s, WorkFolder(dir.path()));
    // Same order as the expected column, since the two lists are compared place by place.
    const QStringList got{s.nname_tel, s.eedit1, s.yyejung, s.ccom_name, s.ssha_name, s.prt_use, s.ff_dir};
    QCOMPARE(got, expected);
    // The table is closed again: it opens for exclusive use at once.
    QVERIFY(tables::Table::open(dir.filePath(QStringLiteral("MADBF/ETC.DBF")), tables::OpenMode::Exclusive));
}

void EtcTests::missingTableThrowsAndKeepsValues()
{
    QTemporaryDir dir;
    ProgramState s;
    initialize(s, Edition::Status, QDate(2026, 2, 15), 1);
    // Set after initialize, to have a known value that a failed read must leave alone.
    s.prt_use = QStringLiteral("DOS");
    QVERIFY_THROWS_EXCEPTION(tables::Error, shell::etc_ini(s, WorkFolder(dir.path())));
    QCOMPARE(s.prt_use, QStringLiteral("DOS"));

    // A table without one of the fields: an error, and nothing half-read.
    tables::Structure partial = kEtc;
    // Drops PRT_INI, the last field.
    partial.removeLast();
    makeEtc(dir, {{{"COM_NAME", "X"}}}, partial);
    QVERIFY_THROWS_EXCEPTION(tables::Error, shell::etc_ini(s, WorkFolder(dir.path())));
    // COM_NAME was there with "X" and still did not reach the state, so the fields must all be
    // found before the first one is assigned.
    QCOMPARE(s.ccom_name, QString());
    QCOMPARE(s.prt_use, QStringLiteral("DOS"));
}

QTEST_GUILESS_MAIN(EtcTests)
#include "tst_etc.moc"
