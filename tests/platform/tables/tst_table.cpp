// Table files: the format against python3-dbf, damaged files, writes, locks between
// handles and processes, and whole-table operations.
#include "common/Cp949.h"
#include "platform/tables/DataSession.h"
#include "platform/tables/KeyExpression.h"
#include "platform/tables/Table.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <set>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace tables;

namespace {

QString interopScript() { return QStringLiteral(INTEROP_SCRIPT); }
// A separate program that plays another station. Locks and cached reads between processes cannot
// be tested with handles of one process alone.
QString helper() { return QStringLiteral(TABLE_HELPER); }

// One line per physical record, in the form the python script prints.
QStringList dump(Cursor& c)
{
    QStringList lines;
    // Goes by record number and not with scan(), so that deleted records are listed as well. The
    // cursor is left on the last record.
    for (int r = 1; r <= c.recordCount(); ++r) {
        c.go(r);
        QStringList parts{c.isDeleted() ? QStringLiteral("*") : QStringLiteral(" ")};
        for (int f = 0; f < c.fieldCount(); ++f) {
            const Field& fd = c.structure()[f];
            QVariant v = c.value(f);
            QString s;
            switch (fd.type) {
            case FieldType::Character:
            case FieldType::Memo: {
                // Takes off the padding blanks alone. trimmed() would also remove line ends and
                // leading blanks, which belong to the value.
                s = v.toString();
                while (s.endsWith(u' ')) s.chop(1);
                // Line ends are written out as two characters each, so that a memo of several
                // lines still gives one line per record.
                s.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
                break;
            }
            case FieldType::Numeric:
            // The places are those of the field, so -3 in an N(7,1) field prints as "-3.0".
            case FieldType::Float: s = v.value<Decimal>().toString(fd.decimals); break;
            case FieldType::Currency: s = v.value<Decimal>().toString(4); break;
            // Seventeen significant digits identify a double exactly, so a value that changed in
            // its last bit would show.
            case FieldType::Double: s = QString::number(v.toDouble(), 'g', 17); break;
            case FieldType::Integer: s = QString::number(v.toInt()); break;
            case FieldType::Logical: s = v.toBool() ? QStringLiteral("T") : QStringLiteral("F"); break;
            case FieldType::Date: s = v.toDate().toString(QStringLiteral("yyyyMMdd")); break;
            case FieldType::DateTime: s = v.toDateTime().toString(QStringLiteral("yyyyMMddHHmmss")); break;
            }
            parts << fd.name.toUpper() + u'=' + s;
        }
        lines << parts.join(u'|');
    }
    return lines;
}

QStringList pythonDump(const QString& path)
{
    QByteArray out, err;
    int rc = testsupport::run(testsupport::systemPython(), {interopScript(), QStringLiteral("read"), path}, &out, &err);
    // A failed run is only reported here, because the check macros return nothing and cannot leave
    // a function that has a result. The caller's comparison then fails on the missing lines.
    if (rc != 0) qWarning() << "python3-dbf failed:" << err;
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

// One field of each type that dump() handles except Float. A table created with these types gets
// version 0x30.
Structure visualStructure()
{
    return {{"NAME", FieldType::Character, 12, 0}, {"QTY", FieldType::Numeric, 9, 2},
            {"DAY", FieldType::Date, 8, 0},        {"OK", FieldType::Logical, 1, 0},
            {"NOTE", FieldType::Memo, 4, 0},       {"CNT", FieldType::Integer, 4, 0},
            {"PRICE", FieldType::Currency, 8, 4},  {"RATIO", FieldType::Double, 8, 0},
            {"STAMP", FieldType::DateTime, 8, 0}};
}

// These four types need nothing beyond the older format, so the table is created as version 0x03.
Structure classicStructure()
{
    return {{"NAME", FieldType::Character, 12, 0}, {"QTY", FieldType::Numeric, 7, 1},
            {"DAY", FieldType::Date, 8, 0}, {"OK", FieldType::Logical, 1, 0}};
}

// Values go in as text, whole numbers, doubles, dates and booleans, to exercise the conversions.
// The second record gives no NOTE and no PRICE, which must read as an empty memo and 0.0000.
void writeVisualRows(Table& t)
{
    t.appendRecord({{"NAME", "똠방각하"}, {"QTY", "1234.56"}, {"DAY", QDate(2024, 2, 29)}, {"OK", true},
                    {"NOTE", "첫 줄\r\n둘째 줄 똠"}, {"CNT", 42}, {"PRICE", "12.3456"}, {"RATIO", 0.25},
                    {"STAMP", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30))}});
    t.appendRecord({{"NAME", "ABC"}, {"QTY", -7.5}, {"DAY", QDate(1999, 12, 31)}, {"OK", false}, {"CNT", -5},
                    {"RATIO", -1.5}, {"STAMP", QDateTime(QDate(2000, 1, 1), QTime(0, 0))}});
    // An append leaves the cursor on the new record, so this marks the second one.
    t.deleteRecord();
}

void writeClassicRows(Table& t)
{
    t.appendRecord({{"NAME", "서울 레미콘"}, {"QTY", 25.5}, {"DAY", QDate(2023, 7, 1)}, {"OK", true}});
    // A logical field also takes the text "F".
    t.appendRecord({{"NAME", "B-002"}, {"QTY", -3}, {"DAY", QDate(2023, 1, 15)}, {"OK", "F"}});
}

// Both directions are held to the same lines: what python reads from our file, and what we read
// from the file that the script writes.
const QStringList kVisualLines{
    " |NAME=똠방각하|QTY=1234.56|DAY=20240229|OK=T|NOTE=첫 줄\\r\\n둘째 줄 똠|CNT=42|PRICE=12.3456|RATIO=0.25|"
    "STAMP=20240229134530",
    "*|NAME=ABC|QTY=-7.50|DAY=19991231|OK=F|NOTE=|CNT=-5|PRICE=0.0000|RATIO=-1.5|STAMP=20000101000000"};
// The classic rows with a memo field added, as the script writes them in the two older memo
// formats.
const QStringList kOldLines{" |NAME=서울 레미콘|QTY=25.5|DAY=20230701|OK=T|NOTE=옛 메모 똠",
                            " |NAME=B-002|QTY=-3.0|DAY=20230115|OK=F|NOTE="};
const QStringList kClassicLines{" |NAME=서울 레미콘|QTY=25.5|DAY=20230701|OK=T",
                                " |NAME=B-002|QTY=-3.0|DAY=20230115|OK=F"};

QByteArray bytesOf(const QString& path) { return testsupport::readFile(path); }

// Overwrites bytes in place, going round the table code and its locks, as damage or another
// program would. The file is not shortened.
void patch(const QString& path, qint64 pos, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(pos);
    f.write(bytes);
}

// Lowest byte first, as the table file keeps its record count and its four-byte memo pointers: 3
// becomes 03 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Highest byte first, as the .fpt memo file keeps its block numbers and lengths: 100 becomes 00 00
// 00 64.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * (3 - i))) & 0xFF);
    return b;
}

// Gives the simplest layout to calculate with: a header of 32 + 32 + 1 = 65 bytes and records of
// 13 bytes, the deleted mark and twelve characters.
Structure idStructure() { return {{"ID", FieldType::Character, 12, 0}}; }

}  // namespace

class TableTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The directory is shared by the tests of this class and goes away with it. Tests that use it
    // must therefore choose file names of their own.
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void interoperability_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("engineWrites");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("engine file read by python3-dbf, 0x30") << "30" << true << kVisualLines;
        QTest::newRow("engine file read by python3-dbf, 0x03") << "03" << true << kClassicLines;
        QTest::newRow("python3-dbf file read here, 0x30") << "30" << false << kVisualLines;
        QTest::newRow("python3-dbf file read here, 0x83") << "83" << false << kOldLines;
        QTest::newRow("python3-dbf file read here, 0xF5") << "f5" << false << kOldLines;
    }

    void interoperability()
    {
        QFETCH(QString, kind);
        QFETCH(bool, engineWrites);
        QFETCH(QStringList, expected);
        const bool visual = kind == u"30";
        // Kind and writer are both in the name, because the 0x30 case runs in both directions in
        // the same directory.
        QString p = path(QStringLiteral("%1_%2.dbf").arg(kind, engineWrites ? "ours" : "theirs"));
        if (engineWrites) {
            Table::create(p, visual ? visualStructure() : classicStructure());
            auto t = Table::open(p);
            visual ? writeVisualRows(*t) : writeClassicRows(*t);
            QCOMPARE(t->versionByte(), visual ? 0x30 : 0x03);
            QCOMPARE(t->codePageByte(), Table::kCodePage949);
            // Closed before python reads the file. The table is opened afresh below, so our own
            // reading also comes from the file and not from what this handle still holds.
            t.reset();
            QCOMPARE(pythonDump(p), expected);
        } else {
            QCOMPARE(testsupport::run(testsupport::systemPython(), {interopScript(), "write-" + kind, p}), 0);
        }
        auto t = Table::open(p);
        QCOMPARE(dump(*t), expected);
    }

    void olderFormatsTakeWrites_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("version");
        QTest::newRow("0x83 with .DBT memo") << "83" << 0x83;
        QTest::newRow("0xF5 with .FPT memo") << "f5" << 0xF5;
    }

    void olderFormatsTakeWrites()
    {
        QFETCH(QString, kind);
        QFETCH(int, version);
        QString p = path(QStringLiteral("old_%1.dbf").arg(kind));
        QCOMPARE(testsupport::run(testsupport::systemPython(), {interopScript(), "write-" + kind, p}), 0);
        {
            auto t = Table::open(p);
            QCOMPARE(t->versionByte(), version);
            t->go(2);
            // Record 2 has no memo yet, so this one needs a new block and a pointer in place of
            // the blanks. Record 1 then has an existing memo replaced.
            t->replace(u"NOTE", QStringLiteral("새 메모"));
            t->go(1);
            t->replace(u"NOTE", QStringLiteral("고친 메모"));
            // 700 syllables are 1400 bytes, more than two of the 512-byte blocks of a .DBT file,
            // so the memo must run on over block borders.
            t->appendRecord({{"NAME", "셋째"}, {"QTY", 1}, {"DAY", QDate(2025, 5, 5)}, {"OK", true}, {"NOTE", QString(700, u'긴')}});
        }
        QStringList expected{" |NAME=서울 레미콘|QTY=25.5|DAY=20230701|OK=T|NOTE=고친 메모",
                             " |NAME=B-002|QTY=-3.0|DAY=20230115|OK=F|NOTE=새 메모",
                             " |NAME=셋째|QTY=1.0|DAY=20250505|OK=T|NOTE=" + QString(700, u'긴')};
        // Reading by python comes first: it shows that the files still follow their old format,
        // and not just that our reader understands our writer.
        QCOMPARE(pythonDump(p), expected);
        QCOMPARE(dump(*Table::open(p)), expected);
    }

    void textIsCutAtWholeSyllables()
    {
        QString p = path(QStringLiteral("width.dbf"));
        Table::create(p, {{"T", FieldType::Character, 5, 0}, {"N", FieldType::Numeric, 6, 1}});
        auto t = Table::open(p);
        t->appendRecord({{"T", "가나다"}, {"N", "12.35"}});
        // Three syllables need six bytes and the field has five. Two are kept and the fifth byte
        // is a blank, since half a syllable would not be readable text.
        QCOMPARE(t->text(u"T"), QStringLiteral("가나 "));
        // 12.35 is rounded half up to one place: 124 with one decimal.
        QCOMPARE(t->number(u"N"), Decimal(124, 1));
        QByteArray raw = bytesOf(p);
        // The file ends with a one-byte end mark, and the record before it has 12 bytes: the
        // deleted mark, five for T and six for N, which is right-aligned.
        QCOMPARE(raw.mid(raw.size() - 1 - 12, 12), QByteArray(" ") + cp949::encode(u"가나") + " " + "  12.4");
        // A number too wide for its field is refused and the record stays as it was.
        QVERIFY_THROWS_EXCEPTION(Error, t->replace(u"N", 123456));
        QCOMPARE(t->number(u"N"), Decimal(124, 1));
        QCOMPARE(bytesOf(p), raw);
    }

    void damagedFilesAreRejected_data()
    {
        // Base: NAME C(10), QTY N(6,1), NOTE M; header 392 bytes, records of 21 bytes.
        QTest::addColumn<QString>("file");     // "dbf" or "fpt"
        QTest::addColumn<int>("truncateTo");   // -1: no cut
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reported");  // name of the file the message names
        QTest::newRow("header cut") << "dbf" << 20 << 0 << QByteArray() << "bad.dbf";
        QTest::newRow("fields cut") << "dbf" << 100 << 0 << QByteArray() << "bad.dbf";
        // Two records end at byte 434. A cut at 420 goes through the second one, which begins at
        // 413.
        QTest::newRow("records cut") << "dbf" << 420 << 0 << QByteArray() << "bad.dbf";
        // Three records would need 392 + 63 = 455 bytes, and the file has 435. A count that is too
        // small is refused as well, since the file then holds a record that the header does not
        // know.
        QTest::newRow("count too large") << "dbf" << -1 << 4 << le32(3) << "bad.dbf";
        QTest::newRow("count too small") << "dbf" << -1 << 4 << le32(1) << "bad.dbf";
        // A count this large overflows 32-bit arithmetic when it is multiplied by the record
        // length, so the size check has to be done in a wider type.
        QTest::newRow("count huge") << "dbf" << -1 << 4 << le32(0xFFFFFFF0) << "bad.dbf";
        QTest::newRow("unknown version") << "dbf" << -1 << 0 << QByteArray("\x99") << "bad.dbf";
        // Field descriptors are 32 bytes each and follow the 32-byte header. The type of a field
        // is at byte 11 of its descriptor, and this is the second field.
        QTest::newRow("unknown field type") << "dbf" << -1 << 32 + 32 + 11 << QByteArray("G") << "bad.dbf";
        QTest::newRow("field width zero") << "dbf" << -1 << 32 + 16 << QByteArray("\0", 1) << "bad.dbf";
        // 0x40 is 64, but three descriptors and their terminator already need 32 + 96 + 1 = 129
        // bytes. The next row sets 0x1388 = 5000, far past the end of the file.
        QTest::newRow("header length small") << "dbf" << -1 << 8 << QByteArray("\x40\x00", 2) << "bad.dbf";
        QTest::newRow("header length past end") << "dbf" << -1 << 8 << QByteArray("\x88\x13", 2) << "bad.dbf";
        // 0x1E is 30, while the deleted mark and the fields add up to 1 + 10 + 6 + 4 = 21.
        QTest::newRow("record length") << "dbf" << -1 << 10 << QByteArray("\x1e\x00", 2) << "bad.dbf";
        QTest::newRow("no field terminator") << "dbf" << -1 << 32 + 96 << QByteArray("Z") << "bad.dbf";
        // The pointer of the first record lies after the deleted mark, NAME and QTY: 1 + 10 + 6 =
        // 17 bytes into the record.
        QTest::newRow("memo pointer past end") << "dbf" << -1 << 392 + 17 << le32(9999) << "bad.fpt";
        // Blocks are 64 bytes, so block 2 begins at byte 128, inside the 512-byte header of the
        // memo file.
        QTest::newRow("memo pointer into header") << "dbf" << -1 << 392 + 17 << le32(2) << "bad.fpt";
        // The first memo begins right after the 512-byte header with four bytes of type, and then
        // its length.
        QTest::newRow("memo length past end") << "fpt" << -1 << 512 + 4 << be32(0xFFFFFF) << "bad.fpt";
        QTest::newRow("memo header cut") << "fpt" << 100 << 0 << QByteArray() << "bad.dbf";
        // A cut to 0 stands for removing the file. Both this case and the cut memo header are
        // reported with the name of the table that needs the memo file.
        QTest::newRow("memo file missing") << "fpt" << 0 << 0 << QByteArray() << "bad.dbf";
    }

    void damagedFilesAreRejected()
    {
        QFETCH(QString, file);
        QFETCH(int, truncateTo);
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reported);
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("bad.dbf")), m = d.filePath(QStringLiteral("bad.fpt"));
        Table::create(p, {{"NAME", FieldType::Character, 10, 0}, {"QTY", FieldType::Numeric, 6, 1},
                          {"NOTE", FieldType::Memo, 4, 0}});
        {
            auto t = Table::open(p);
            t->appendRecord({{"NAME", "첫째"}, {"QTY", 1.5}, {"NOTE", "메모 하나"}});
            t->appendRecord({{"NAME", "둘째"}, {"NOTE", "메모 둘"}});
            // Makes sure that the layout is the one the offsets of the data rows are worked out
            // for. If it changed, the patches would hit other bytes.
            QCOMPARE(QFileInfo(p).size(), 392 + 2 * 21 + 1);
        }
        QString target = file == u"dbf" ? p : m;
        if (truncateTo == 0) QFile::remove(target);
        else if (truncateTo > 0) QFile::resize(target, truncateTo);
        if (!bytes.isEmpty()) patch(target, at, bytes);
        // Taken after the damage: a refused open or read must not repair or alter either file.
        const QByteArray dbfBefore = bytesOf(p), fptBefore = bytesOf(m);
        QString message;
        try {
            auto t = Table::open(p);
            // Some damage is found at open, and some may show only when a memo is read, so each
            // record is read too. An error from either place counts.
            dump(*t);
        } catch (const Error& e) {
            message = e.message();
        }
        QVERIFY2(!message.isEmpty(), "no error reported");
        QVERIFY2(message.contains(reported), qPrintable(message));
        QCOMPARE(bytesOf(p), dbfBefore);
        QCOMPARE(bytesOf(m), fptBefore);
    }

    void junkMemoPointerIsAClearError_data()
    {
        // In these two formats a memo pointer is ten characters of text and not a binary number,
        // so it can hold junk. Digits followed by other characters are refused instead of being
        // read as block 1.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("pointer");
        QTest::newRow("0x83, letters") << "83" << QByteArray("abcdefghij");
        QTest::newRow("0xF5, digits then junk") << "f5" << QByteArray("      1x  ");
    }

    void junkMemoPointerIsAClearError()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, pointer);
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("old.dbf"));
        QCOMPARE(testsupport::run(testsupport::systemPython(), {interopScript(), "write-" + kind, p}), 0);
        // NOTE is the last field: C(12), N(7,1), D, L, then M(10) after the deleted mark.
        const QByteArray raw = bytesOf(p);
        // The header length is read from bytes 8 and 9 of the file, because the script wrote it
        // and its layout is not fixed here.
        const int headerLength = quint8(raw[8]) | quint8(raw[9]) << 8;
        patch(p, headerLength + 1 + 12 + 7 + 8 + 1, pointer);
        auto t = Table::open(p);
        t->go(1);
        // The damage stays confined to the memo: the table opens and the other fields of the same
        // record can be read.
        QCOMPARE(t->trimmed(u"NAME"), QStringLiteral("서울 레미콘"));
        QVERIFY_THROWS_EXCEPTION(Error, t->text(u"NOTE"));
        t->go(2);
        QCOMPARE(t->text(u"NOTE"), QString());  // a blank pointer is an empty memo
    }

    void writesReachOtherHandlesAtOnce()
    {
        QString p = path(QStringLiteral("shared.dbf"));
        Table::create(p, {{"ID", FieldType::Character, 12, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        // Two handles in one program. The second one calls no refresh below, so each change has to
        // reach it by itself.
        auto a = Table::open(p), b = Table::open(p);
        a->appendRecord({{"ID", "one"}, {"NOTE", "짧은 메모"}});
        b->goTop();
        QCOMPARE(b->recordCount(), 1);
        QCOMPARE(b->trimmed(u"ID"), QStringLiteral("one"));
        a->replace(u"ID", QStringLiteral("changed"));
        QCOMPARE(b->trimmed(u"ID"), QStringLiteral("changed"));
        // A memo that fits is rewritten in its block; a longer one gets a new block.
        const qint64 memoSize = QFileInfo(b->memoPath()).size();
        a->replace(u"NOTE", QStringLiteral("짧다"));
        QCOMPARE(QFileInfo(b->memoPath()).size(), memoSize);
        QCOMPARE(b->text(u"NOTE"), QStringLiteral("짧다"));
        // 300 syllables take 600 bytes, too many for the 64-byte block of the first memo.
        QString longText(300, u'길');
        a->replace(u"NOTE", longText);
        QVERIFY(QFileInfo(b->memoPath()).size() > memoSize);
        QCOMPARE(b->text(u"NOTE"), longText);
        a->replace(u"NOTE", QString());
        QCOMPARE(b->text(u"NOTE"), QString());
        // The header's count is updated with every append.
        a->appendBlank();
        a->appendBlank();
        // Bytes 4 to 7 of the header hold the record count: the first record and the two blank
        // ones.
        QCOMPARE(bytesOf(p).mid(4, 4), le32(3));
        // The second handle still stands on record 1. It must notice that there are more records
        // now, or skip() would run to the end of the table.
        b->skip();
        QVERIFY(!b->eof());
        QCOMPARE(b->recno(), 2);
    }

    void changesOfAnotherStationAreSeen()
    {
        QString p = path(QStringLiteral("station.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        t->appendRecord({{"ID", "old"}});
        t->appendRecord({{"ID", "other"}});
        t->go(1);
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("old"));
        // The change comes from another process, of which this handle hears nothing. After
        // refresh() it has to read the file again.
        QCOMPARE(testsupport::run(helper(), {"replace", p, "1", "새값"}), 0);
        t->refresh();
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("새값"));
        QCOMPARE(testsupport::run(helper(), {"replace", p, "2", "locked"}), 0);
        t->go(2);
        // Record 2 was changed behind this handle's back. Reading it again under the lock prevents
        // an edit from being based on an outdated copy.
        t->lockRecord();  // a lock reads the record afresh
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("locked"));
        t->unlockAll();
        // Without a refresh the window expires after its interval.
        t->setRefreshInterval(20);
        t->go(1);
        QCOMPARE(testsupport::run(helper(), {"replace", p, "2", "later"}), 0);
        // Twice the interval of 20 milliseconds, so that what was read before the change has
        // surely expired.
        QTest::qWait(40);
        t->go(2);
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("later"));
    }

    void locksExcludeOtherHandles()
    {
        QString p = path(QStringLiteral("locks.dbf"));
        Table::create(p, idStructure());
        auto a = Table::open(p), b = Table::open(p);
        for (int i = 0; i < 3; ++i) a->appendBlank();
        // Few retries keep the refused attempts short; with many, each expected error would take
        // its full waiting time.
        a->setLockRetries(2);
        b->setLockRetries(2);
        a->lockRecord(2);
        QVERIFY_THROWS_EXCEPTION(Error, b->lockRecord(2));
        // Record locks are independent of each other, but one lock held on record 3 is enough to
        // refuse the other handle a file lock.
        b->lockRecord(3);
        QVERIFY(b->isRecordLocked(3));
        QVERIFY_THROWS_EXCEPTION(Error, a->lockFile());
        b->unlockAll();
        // This handle still holds its own lock on record 2, which does not stand in the way of its
        // file lock.
        a->lockFile();
        QVERIFY_THROWS_EXCEPTION(Error, b->lockRecord(1));
        QVERIFY_THROWS_EXCEPTION(Error, b->appendBlank());
        // The refused append added nothing. Afterwards one append by each handle makes five
        // records.
        QCOMPARE(b->recordCount(), 3);
        a->appendBlank();  // under its own file lock
        a->unlockAll();
        b->appendBlank();
        a->goTop();
        QCOMPARE(a->recordCount(), 5);
        // Closing another handle of the file keeps this handle's locks.
        a->lockRecord(1);
        // Under POSIX, closing one descriptor of a file drops the process's record locks on it,
        // even those taken through another descriptor. A lock kept by the first handle has to
        // survive this open and close.
        Table::open(p).reset();
        QVERIFY_THROWS_EXCEPTION(Error, b->lockRecord(1));
        a->unlockRecord(1);
        b->lockRecord(1);
    }

    void exclusiveOpen()
    {
        QString p = path(QStringLiteral("excl.dbf"));
        Table::create(p, idStructure());
        {
            // The same program may open its exclusive table again in another area.
            auto a = Table::open(p, OpenMode::Exclusive);
            auto again = Table::open(p);
            // The second handle did not ask for exclusive use, but it reports it because the
            // program already has the table to itself.
            QVERIFY(again->isExclusive());
            a->appendBlank();
            again->goTop();
            QCOMPARE(again->recordCount(), 1);
            // The helper ends with code 3 when it cannot get exclusive use.
            QCOMPARE(testsupport::run(helper(), {"exclusive", p}), 3);
            // Nor is a table in use overwritten.
            QVERIFY_THROWS_EXCEPTION(Error, Table::create(p, classicStructure()));
            // Copying a table onto its own file would overwrite the source while it is being read.
            QVERIFY_THROWS_EXCEPTION(Error, copyTo(*a, p));
            QCOMPARE(a->structure(), idStructure());
        }
        {
            auto shared = Table::open(p);
            QByteArray err;
            QCOMPARE(testsupport::run(helper(), {"exclusive", p}, nullptr, &err), 3);
            QVERIFY(!err.isEmpty());
            // Sharing the table with nobody at the moment is not enough: the handle must have been
            // opened for exclusive use.
            QVERIFY_THROWS_EXCEPTION(Error, shared->pack());
            QVERIFY_THROWS_EXCEPTION(Error, shared->zap());
        }
        QProcess holder;
        holder.start(helper(), {"hold", p});
        QVERIFY(holder.waitForReadyRead(10000));
        // The helper prints "ready" once it holds the table. Without waiting for that, the opens
        // below could come too early and succeed.
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        QVERIFY_THROWS_EXCEPTION(Error, Table::open(p));
        QVERIFY_THROWS_EXCEPTION(Error, Table::open(p, OpenMode::Exclusive));
        // The helper holds the table until its input is closed, then ends and gives it up.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // The one record is still there, so none of the refused calls above has replaced or
        // emptied the table.
        QCOMPARE(Table::open(p, OpenMode::Exclusive)->recordCount(), 1);
    }

    void concurrentAppendsLoseNothing()
    {
        QString p = path(QStringLiteral("append.dbf"));
        Table::create(p, {{"ID", FieldType::Character, 12, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        // Opened while the table is still empty, so this handle has to take notice of all the
        // records that the two stations add.
        auto watcher = Table::open(p);
        QProcess one, two;
        one.start(helper(), {"append", p, "500", "a"});
        two.start(helper(), {"append", p, "500", "b"});
        // Both stations have to be up before either is told to go. Otherwise the first might be
        // finished before the second begins, and nothing would be appended at the same time.
        for (QProcess* station : {&one, &two}) QVERIFY(station->waitForReadyRead(10000));
        one.write("go\n");
        two.write("go\n");
        QVERIFY(one.waitForBytesWritten(10000) && two.waitForBytesWritten(10000));
        QVERIFY(one.waitForFinished(60000) && two.waitForFinished(60000));
        QCOMPARE(one.exitCode(), 0);
        QCOMPARE(two.exitCode(), 0);
        std::set<QString> ids;
        int notesRight = 0;
        watcher->scan([&](Cursor& c) {
            ids.insert(c.trimmed(u"ID"));
            // Each memo repeats the ID of its record. Two stations given the same memo block would
            // leave a record with the other's text.
            notesRight += c.text(u"NOTE") == QStringLiteral("메모 ") + c.trimmed(u"ID");
        });
        QCOMPARE(notesRight, 1000);
        QCOMPARE(watcher->recordCount(), 1000);
        // A set drops duplicates, so 1000 different IDs show that no record was written over by
        // the other station.
        QCOMPARE(int(ids.size()), 1000);
        for (int i = 0; i < 500; ++i) QVERIFY(ids.count("a" + QString::number(i)) && ids.count("b" + QString::number(i)));
        // The header is 360 bytes: 32, two descriptors, the terminator and 263 further bytes that
        // a 0x30 table has. Records take 1 + 12 + 4 = 17 bytes, and a single end mark follows.
        QCOMPARE(QFileInfo(p).size(), 32 + 64 + 1 + 263 + 1000 * 17 + 1);
    }

    // In shared use an edit takes the record's lock: it waits for another station's record
    // or file lock as the retry count says, then fails clearly and writes nothing.
    void editsHonourOtherStationsLocks()
    {
        QString p = path(QStringLiteral("edits.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        for (const char* id : {"one", "two", "three"}) t->appendRecord({{"ID", id}});
        // Enough tries to show that the edit does wait, yet few enough for the refusals to come
        // quickly.
        t->setLockRetries(20);
        // Starts a helper that locks one record, or the whole file for number 0, and returns when
        // the lock is held. The caller owns the process, and the lock lasts until release() closes
        // its input.
        auto holding = [&](QProcess& holder, int recno) {
            holder.start(helper(), {"lock", p, QString::number(recno)});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
        };
        auto release = [](QProcess& holder) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
            QCOMPARE(holder.exitCode(), 0);
        };
        const std::vector<std::pair<QString, std::function<void(Table&)>>> edits = {
            {"replace", [](Table& x) { x.replace(u"ID", QStringLiteral("changed")); }},
            {"delete", [](Table& x) { x.deleteRecord(); }},
        };
        for (int held : {2, 0}) {  // record 2, then the whole file
            QProcess holder;
            holding(holder, held);
            const QByteArray before = bytesOf(p);
            for (const auto& [name, edit] : edits) {
                // Set anew for each edit, so that both are tried on the locked record wherever the
                // one before has left the cursor.
                t->go(2);
                try {
                    edit(*t);
                    QFAIL(qPrintable(name + QStringLiteral(" went past another station's lock")));
                } catch (const Error& e) {
                    // The message has to name the record, so that the user knows which one is
                    // held.
                    QVERIFY2(e.message().contains(QStringLiteral("레코드 2")), qPrintable(e.message()));
                }
            }
            QCOMPARE(bytesOf(p), before);
            // Record 3 is free while only record 2 is locked, but a file lock covers it as well.
            t->go(3);
            if (held == 0) {
                QVERIFY_THROWS_EXCEPTION(Error, t->replace(u"ID", QStringLiteral("free")));
            } else {
                t->replace(u"ID", QStringLiteral("free"));  // another record
                QCOMPARE(t->trimmed(u"ID"), QStringLiteral("free"));
            }
            // The helper must be gone before the next round, or its record lock would refuse the
            // file lock that is tried next.
            release(holder);
        }
        // With the run-time retries an edit waits for a lock that is let go meanwhile.
        t->setLockRetries(1000);
        QProcess holder;
        holding(holder, 2);
        // The holder is told to stop but not waited for, so the edit below may still meet the lock
        // and has to try again until it is gone.
        holder.closeWriteChannel();
        t->go(2);
        t->replace(u"ID", QStringLiteral("waited"));
        QVERIFY(holder.waitForFinished(10000));
        t->refresh();
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("waited"));
        // This handle's own locks are its to write under.
        t->lockFile();
        // Another station's file lock refused this same edit above; one's own must let it through.
        t->replace(u"ID", QStringLiteral("mine"));
        t->unlockAll();
        QVERIFY(!t->isRecordLocked(2));
    }

    // A file lock is not enough for pack or zap: other handles would read and write by
    // record numbers that they move.
    void packAndZapNeedExclusiveUse()
    {
        QString p = path(QStringLiteral("wholetable.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        t->appendRecord({{"ID", "kept"}});
        t->appendRecord({{"ID", "gone"}});
        t->deleteRecord();
        t->lockFile();
        const QByteArray before = bytesOf(p);
        QVERIFY_THROWS_EXCEPTION(Error, t->pack());
        QVERIFY_THROWS_EXCEPTION(Error, t->zap());
        // The deleted record is still in place, byte for byte.
        QCOMPARE(bytesOf(p), before);
    }

    // Another program takes records away while a reader walks the table: the reader takes
    // the new count from the header instead of reporting a truncated file.
    void readerMeetsAShrinkingFile()
    {
        QString p = path(QStringLiteral("shrink.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        for (int i = 1; i <= 10; ++i) t->appendRecord({{"ID", QString::number(i)}});
        // With an interval of 0 nothing read earlier is kept for later, so the next reads meet the
        // file as it has become.
        t->setRefreshInterval(0);
        t->goTop();
        t->skip(3);
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("4"));
        // Header 32 + 32 + 1, records of 13 bytes.
        patch(p, 4, le32(5));
        QVERIFY(QFile::resize(p, 65 + 5 * 13));
        QStringList seen;
        for (; !t->eof(); t->skip()) seen << t->trimmed(u"ID");
        // The reader stood on record 4, which still exists. After record 5 it comes to the end in
        // the ordinary way.
        QCOMPARE(seen, (QStringList{"4", "5"}));
        QCOMPARE(t->recordCount(), 5);
        t->goBottom();
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("5"));
    }

    // Stations append and fill records while another reads and one waits to pack: the
    // packer gets exclusive use only when the others have let go, no memo is lost and no
    // reader reports damage.
    void packWhileOthersAppend()
    {
        QString p = path(QStringLiteral("busy.dbf"));
        Table::create(p, {{"ID", FieldType::Character, 12, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        constexpr int kEach = 1000;
        const QStringList tags{"a", "b", "c"};
        std::vector<std::unique_ptr<QProcess>> fillers;
        for (const QString& tag : tags) {
            fillers.push_back(std::make_unique<QProcess>());
            fillers.back()->start(helper(), {"fill", p, QString::number(kEach), tag});
        }
        // The fillers wait for "go", so that they are already running when the reader and the
        // packer join in.
        for (auto& f : fillers) QVERIFY(f->waitForReadyRead(10000));
        QProcess reader, packer;
        reader.start(helper(), {"scan", p});
        for (auto& f : fillers) f->write("go\n");
        // Started while the fillers are at work. It has to keep trying until it gets exclusive
        // use, and its long time limit allows for that.
        packer.start(helper(), {"pack", p});
        for (auto& f : fillers) {
            QVERIFY(f->waitForFinished(120000));
            QCOMPARE(f->exitCode(), 0);
        }
        // The reader is still running at this point. It must let go of the table between its
        // scans, or the packer could not finish.
        QVERIFY(packer.waitForFinished(120000));
        QCOMPARE(packer.exitCode(), 0);
        reader.closeWriteChannel();
        QVERIFY(reader.waitForFinished(60000));
        const QByteArray report = reader.readAllStandardOutput().trimmed();
        QVERIFY2(report.contains(" damaged 0 wrong 0"), report.constData());
        // A reader that completed no scan would also report no damage, so at least one scan is
        // required.
        QVERIFY2(!report.startsWith("scans 0 "), report.constData());

        // The packer ran after every filler: only their deleted records are gone.
        auto t = Table::open(p);
        QStringList ids;
        int notesRight = 0;
        // Deleted records are made visible, so that one left behind by the pack would be found.
        t->setHideDeleted(false);
        t->scan([&](Cursor& c) {
            QVERIFY(!c.isDeleted());
            ids << c.trimmed(u"ID");
            notesRight += c.text(u"NOTE") == QStringLiteral("메모 ") + c.trimmed(u"ID");
        });
        // Each filler deletes a third of its records, rounded up: (1000 + 2) / 3 = 334. That
        // leaves 666 of each and 1998 in total.
        const int kept = kEach - (kEach + 2) / 3;
        QCOMPARE(int(ids.size()), 3 * kept);
        QCOMPARE(notesRight, 3 * kept);
        QCOMPARE(int(std::set<QString>(ids.begin(), ids.end()).size()), 3 * kept);
    }

    void packAndZap()
    {
        QString p = path(QStringLiteral("pack.dbf"));
        Table::create(p, {{"ID", FieldType::Character, 4, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        auto t = Table::open(p, OpenMode::Exclusive);
        for (int i = 1; i <= 5; ++i) t->appendRecord({{"ID", QString::number(i)}, {"NOTE", QStringLiteral("메모%1").arg(i)}});
        for (int r : {2, 4}) {
            t->go(r);
            t->deleteRecord();
        }
        // Record 3 has no deleted mark, so recall() has nothing to take back and the record simply
        // stays.
        t->go(3);
        t->recall();
        t->pack();
        QCOMPARE(t->recordCount(), 3);
        // The records move up to close the gaps, and each keeps its own memo although its record
        // number has changed.
        QCOMPARE(dump(*t), (QStringList{" |ID=1|NOTE=메모1", " |ID=3|NOTE=메모3", " |ID=5|NOTE=메모5"}));
        QCOMPARE(QFileInfo(p).size(), 32 + 64 + 1 + 263 + 3 * 9 + 1);
        t->zap();
        QCOMPARE(t->recordCount(), 0);
        t->goTop();
        QVERIFY(t->eof());
        // Zap empties the memo file too, down to its 512-byte header. The next memo then has to
        // start a new chain of blocks that python can follow.
        QCOMPARE(QFileInfo(t->memoPath()).size(), 512);
        t->appendRecord({{"ID", "new"}, {"NOTE", "다시"}});
        t.reset();
        QCOMPARE(pythonDump(p), (QStringList{" |ID=new|NOTE=다시"}));
    }

    void appendFromAndCopies()
    {
        MemoryCursor src({{"NAME", FieldType::Character, 20, 0}, {"QTY", FieldType::Numeric, 8, 2},
                          {"EXTRA", FieldType::Character, 3, 0}});
        src.appendRow({"가나다라", "12.35", "x"});
        src.appendRow({"second", "-1", "y"});
        src.appendRow({"third", "3", "z"});
        // The deleted source record is left out by default, so two of the three are appended.
        src.go(2);
        src.deleteRecord();
        QString p = path(QStringLiteral("dest.dbf"));
        Table::create(p, {{"NAME", FieldType::Character, 6, 0}, {"QTY", FieldType::Numeric, 6, 1},
                          {"NOTE", FieldType::Memo, 4, 0}});
        auto t = Table::open(p);
        QCOMPARE(t->appendFrom(src), 2);
        // Fields are matched by name. NAME is cut to three syllables for its six bytes, 12.35 is
        // rounded to 12.4, EXTRA has no place to go and NOTE stays empty.
        QCOMPARE(dump(*t), (QStringList{" |NAME=가나다|QTY=12.4|NOTE=", " |NAME=third|QTY=3.0|NOTE="}));

        // Copy of visible records that pass a filter, of some fields.
        QString c1 = path(QStringLiteral("copy1.dbf"));
        CopyOptions some;
        some.filter = [](const Cursor& c) { return c.number(u"QTY") > Decimal(5, 0); };
        // The list chooses the fields and their order in the copy, whatever the case of the names.
        some.fields = {"qty", "name"};
        copyTo(*t, c1, some);
        QCOMPARE(dump(*Table::open(c1)), (QStringList{" |QTY=12.4|NAME=가나다"}));
        // Copy of every record keeps the deleted marks.
        t->go(1);
        t->deleteRecord();
        QString c2 = path(QStringLiteral("copy2.dbf"));
        CopyOptions all;
        // Without this the record just deleted would be left out. With it the copy has the same
        // records under the same numbers.
        all.visibleOnly = false;
        copyTo(*t, c2, all);
        QCOMPARE(dump(*Table::open(c2)), dump(*t));
        QCOMPARE(pythonDump(c2), dump(*t));
        // A query result becomes a table.
        QString c3 = path(QStringLiteral("copy3.dbf"));
        copyTo(src, c3);
        // The default options take the visible records, so the deleted one in the source does not
        // become a row.
        QCOMPARE(Table::open(c3)->recordCount(), 2);
        QString c4 = path(QStringLiteral("empty.dbf"));
        copyStructure(*t, c4);
        auto e = Table::open(c4);
        QCOMPARE(e->recordCount(), 0);
        QCOMPARE(e->structure(), t->structure());
        // An unknown field name is an error and is not passed over.
        QVERIFY_THROWS_EXCEPTION(Error, copyStructure(*t, c4, {"NOSUCH"}));
    }

    void changeStructureKeepsDataByName()
    {
        QString p = path(QStringLiteral("alter.dbf"));
        Table::create(p, {{"CODE", FieldType::Character, 4, 0}, {"QTY", FieldType::Numeric, 6, 2},
                          {"DROPME", FieldType::Character, 3, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        auto t = Table::open(p, OpenMode::Exclusive);
        t->appendRecord({{"CODE", "A1"}, {"QTY", 1.25}, {"DROPME", "x"}, {"NOTE", "메모 보존"}});
        t->appendRecord({{"CODE", "B2"}, {"QTY", -2}, {"DROPME", "y"}});
        t->deleteRecord();
        // A second handle of the same program does not prevent the change, since the program as a
        // whole has the table to itself.
        auto other = Table::open(p);
        // CODE grows, QTY turns from number to text, DROPME disappears and NEWF is new. Matching
        // by name also allows the fields to move.
        t->changeStructure({{"CODE", FieldType::Character, 6, 0}, {"QTY", FieldType::Character, 8, 0},
                            {"NOTE", FieldType::Memo, 4, 0}, {"NEWF", FieldType::Integer, 4, 0}});
        // -2 becomes the text "-2.00" with the two places of the old field, a new integer starts
        // at 0, and the deleted mark is kept.
        const QStringList expected{" |CODE=A1|QTY=1.25|NOTE=메모 보존|NEWF=0", "*|CODE=B2|QTY=-2.00|NOTE=|NEWF=0"};
        QCOMPARE(dump(*t), expected);
        // Both handles are closed, so that the next reading starts from the file alone.
        t.reset();
        other.reset();
        QCOMPARE(dump(*Table::open(p)), expected);
        QCOMPARE(pythonDump(p), expected);
        auto shared = Table::open(p);
        QVERIFY_THROWS_EXCEPTION(Error, shared->changeStructure(classicStructure()));
        // Other stations keep reading the old layout, so a file lock is not enough.
        shared->lockFile();
        QVERIFY_THROWS_EXCEPTION(Error, shared->changeStructure(classicStructure()));
        QCOMPARE(dump(*shared), expected);
    }

    void changeStructureKeepsOrdersAndOtherHandles_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("codes");
        // "가운데" sorts before "나중", so record b comes first. When SEQ is dropped its order cannot
        // be kept: it would give b, a, but the table falls back to record order.
        QTest::newRow("order on a kept field") << "NAME" << QStringList{"b", "a"};
        QTest::newRow("order on a dropped field") << "SEQ" << QStringList{"a", "b"};
    }

    void changeStructureKeepsOrdersAndOtherHandles()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, codes);
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("reshape.dbf"));
        Table::create(p, {{"SEQ", FieldType::Numeric, 3, 0}, {"CODE", FieldType::Character, 4, 0},
                          {"NAME", FieldType::Character, 8, 0}});
        auto t = Table::open(p, OpenMode::Exclusive);
        t->appendRecord({{"SEQ", 2}, {"CODE", "a"}, {"NAME", "나중"}});
        t->appendRecord({{"SEQ", 1}, {"CODE", "b"}, {"NAME", "가운데"}});
        // Opened before the change, so both handles have learned the old layout.
        auto other = Table::open(p), third = Table::open(p);
        t->setOrder(order);
        const Structure reshaped{{"NAME", FieldType::Character, 10, 0}, {"CODE", FieldType::Character, 4, 0}};
        t->changeStructure(reshaped);
        QStringList got;
        t->scan([&](Cursor& c) { got << c.trimmed(u"CODE"); });
        QCOMPARE(got, codes);
        // Another area of the same file reads and writes the new layout.
        other->goTop();
        QCOMPARE(other->structure(), reshaped);
        QCOMPARE(other->trimmed(u"NAME"), QStringLiteral("나중"));
        // CODE began at byte 4 of the old record and begins at byte 11 of the new one. A write at
        // the old place would land inside NAME, which is why NAME is checked again afterwards.
        other->replace(u"CODE", QStringLiteral("c"));
        t->go(1);
        QCOMPARE(t->trimmed(u"CODE"), QStringLiteral("c"));
        QCOMPARE(t->trimmed(u"NAME"), QStringLiteral("나중"));
        // A whole-table operation from an area that has not moved since also takes the new layout.
        third->zap();
        auto reopened = Table::open(p);
        QCOMPARE(reopened->recordCount(), 0);
        QCOMPARE(reopened->structure(), reshaped);
    }

    void numbersBeyondTheirFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // The field holds 32-bit signed numbers, from -2147483648 to 2147483647. The next row lies
        // just one below the least of them.
        QTest::newRow("integer above range") << "I" << QVariant(3000000000LL);
        QTest::newRow("integer below range") << "I" << QVariant(-2147483649LL);
        // 21 digits for a field of 20. The two rows after it go beyond the range of a 64-bit
        // number, once as text and once as a double.
        QTest::newRow("numeric too wide") << "N" << QVariant(QStringLiteral("123456789012345678901"));
        QTest::newRow("numeric text beyond range") << "N" << QVariant(QStringLiteral("98765432109876543210987"));
        QTest::newRow("numeric double beyond range") << "N" << QVariant(1e30);
        // The text would fit, as "9.500000000000000000" has 20 characters. Counted in units of the
        // 18th place, though, it is 9500000000000000000, more than the largest signed 64-bit
        // number, 9223372036854775807.
        QTest::newRow("9.5 at 18 places") << "S" << QVariant(QStringLiteral("9.5"));
    }

    void numbersBeyondTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("range.dbf"));
        Table::create(p, {{"I", FieldType::Integer, 4, 0}, {"N", FieldType::Numeric, 20, 0},
                          {"S", FieldType::Numeric, 20, 18}});
        auto t = Table::open(p);
        t->appendRecord({{"I", 5}, {"N", 6}, {"S", 1}});
        const QByteArray before = bytesOf(p);
        QVERIFY_THROWS_EXCEPTION(Error, t->replace(field, value));
        // The whole file is compared, so a partly written or shortened number in the field or its
        // neighbours would show.
        QCOMPARE(bytesOf(p), before);
        QCOMPARE(t->integer(u"I"), 5);
    }

    void numberTooLargeOnFileIsAClearError()
    {
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("big.dbf"));
        Table::create(p, {{"N", FieldType::Numeric, 20, 0}, {"M", FieldType::Numeric, 20, 2}});
        { Table::open(p)->appendRecord({{"N", 1}, {"M", 2}}); }
        // Header 32 + 2 * 32 + 1; the record's deleted mark comes first.
        patch(p, 97 + 1, "99999999999999999999");
        // M follows the mark and the 20 characters of N. Its 17 digits fit a 64-bit number, so it
        // must still be read exactly beside the damaged field.
        patch(p, 97 + 21, "  987654321098765.43");
        auto t = Table::open(p);
        t->goTop();
        QCOMPARE(t->number(u"M"), Decimal(98765432109876543, 2));
        try {
            // The table opens, and the error comes when this field is read. Twenty nines are
            // beyond a 64-bit number.
            t->number(u"N");
            QFAIL("read a number beyond range");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("필드 N의")), qPrintable(e.message()));
        }
    }

    // N(20, places) as another program wrote it: read exactly at the field's places, or a
    // clear error naming the file and field; never a wrapped or rescaled number.
    void numbersAtManyPlaces_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("read");  // null: an error
        QTest::newRow("9.5 at 18") << 18 << QByteArray("9.500000000000000000") << QString();
        QTest::newRow("every one of 18 places") << 18 << QByteArray("0.123456789012345678") << "0.123456789012345678";
        // The places are filled up to the field's 18 even when the file has no point: 5 becomes
        // 5000000000000000000 units, which is still in range.
        QTest::newRow("whole 5 at 18") << 18 << QByteArray("                   5") << "5.000000000000000000";
        // The sign takes one of the 20 characters, so 17 places are written and the 18th is added
        // on reading. -9.2 is within the 64-bit range where 9.5 is not.
        QTest::newRow("-9.2 at 18") << 18 << QByteArray("-9.20000000000000000") << "-9.200000000000000000";
        QTest::newRow("surplus places rounded") << 2 << QByteArray("             1.23556") << "1.24";
        QTest::newRow("19 places") << 19 << QByteArray(".5000000000000000000") << QString();
    }

    void numbersAtManyPlaces()
    {
        QFETCH(int, places);
        QFETCH(QByteArray, stored);
        QFETCH(QString, read);
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("places.dbf"));
        // The table is created with 18 places at most, and the descriptor is patched afterwards.
        // The 19 thus reach the reader from the file, not through create().
        Table::create(p, {{"ID", FieldType::Character, 2, 0}, {"N", FieldType::Numeric, 20, std::min(places, 18)}});
        { Table::open(p)->appendRecord({{"ID", "a"}}); }
        // Header 32 + 2 * 32 + 1; N follows the deleted mark and ID. Byte 17 of a field's
        // descriptor holds its places.
        patch(p, 97 + 1 + 2, stored);
        patch(p, 32 + 32 + 17, QByteArray(1, char(places)));
        QString message;
        try {
            auto t = Table::open(p);
            t->goTop();
            const Decimal n = t->number(u"N");
            // Where an error is expected, read is null and no number's text equals it, so a value
            // that comes back instead of an error fails here.
            QCOMPARE(n.toString(), read);
            QCOMPARE(n.scale(), places);
            return;
        } catch (const Error& e) {
            message = e.message();
        }
        // Reached only after an error, which is right just for the rows without an expected
        // number.
        QVERIFY2(read.isNull(), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("places.dbf")) && message.contains(QStringLiteral("필드 N")),
                 qPrintable(message));
    }

    // A memo file whose next free block lies beyond its end, or so far on that the next memo
    // would wrap the 32-bit block numbers: refused at open, or at the first memo write when
    // it was damaged later, with nothing written.
    void damagedMemoHeaderIsAClearError_data()
    {
        QTest::addColumn<QByteArray>("header");  // the memo file's first 8 bytes
        QTest::addColumn<qint64>("size");        // the memo file made this long (0: as it is)
        // The first four bytes are the next free block and the last two the block size, here 64.
        QTest::newRow("FF FF FF FF") << (be32(0xFFFFFFFF) + QByteArray("\0\0\0\x40", 4)) << qint64(0);
        // Block 100 would begin at byte 6400, well beyond a file with one short memo.
        QTest::newRow("past the end") << (be32(100) + QByteArray("\0\0\0\x40", 4)) << qint64(0);
        // Allocation by bytes in a (sparse) file of nearly 4 GiB.
        QTest::newRow("beyond 32 bits") << (be32(0xFFFFFFF0) + QByteArray(4, '\0')) << qint64(0xFFFFFFF0);
    }

    void damagedMemoHeaderIsAClearError()
    {
        QFETCH(QByteArray, header);
        QFETCH(qint64, size);
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("memo.dbf")), m = d.filePath(QStringLiteral("memo.fpt"));
        Table::create(p, {{"ID", FieldType::Character, 4, 0}, {"NOTE", FieldType::Memo, 4, 0}});
        { Table::open(p)->appendRecord({{"ID", "a"}, {"NOTE", "첫 메모"}}); }
        const QByteArray good = bytesOf(m);
        auto damage = [&] {
            patch(m, 0, header);
            if (size) QVERIFY(QFile::resize(m, size));
        };
        // The table file is compared whole. The memo file may be nearly 4 GiB long, so its size
        // and its original bytes are checked, leaving out the eight header bytes that were
        // patched.
        auto unchanged = [&](const QByteArray& dbf) {
            QCOMPARE(bytesOf(p), dbf);
            QCOMPARE(QFileInfo(m).size(), size ? size : qint64(good.size()));
            QFile f(m);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.read(good.size()).mid(8), good.mid(8));
        };
        const QByteArray dbf = bytesOf(p);
        // The third row is left out here, because its next free place is not past the end of the
        // file. It shows only when a memo is to be written.
        if (size == 0) {
            damage();
            try {
                Table::open(p);
                QFAIL("opened a table with a damaged memo header");
            } catch (const Error& e) {
                QVERIFY2(e.message().contains(QStringLiteral("memo.fpt")), qPrintable(e.message()));
            }
            unchanged(dbf);
            QVERIFY(QFile::remove(m));
            // The good memo file is put back, so that the table can be opened for the second half.
            testsupport::writeFile(m, good);
        }
        // Damaged while the table is open.
        auto t = Table::open(p);
        damage();
        t->goTop();
        // A memo is found by the pointer in its record, not by the next free block, so it can
        // still be read.
        QCOMPARE(t->text(u"NOTE"), QStringLiteral("첫 메모"));
        // Tried three times, since a refused write must not leave anything behind that lets the
        // next one through.
        for (int i = 0; i < 3; ++i) {
            try {
                t->replace(u"NOTE", QString(100, u'긴') + QString::number(i));  // a new block
                QFAIL("wrote a memo past a damaged header");
            } catch (const Error& e) {
                QVERIFY2(e.message().contains(QStringLiteral("memo.fpt")), qPrintable(e.message()));
            }
            unchanged(dbf);
        }
    }

    // A record whose values do not all fit is not added at all, not even in part.
    void refusedRecordIsNotAdded_data()
    {
        QTest::addColumn<bool>("onFile");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("table, number too wide") << true << "QTY" << QVariant(123456);
        // 5000000000 is beyond 32 bits. CNT comes after ID and QTY, so the refusal must not leave
        // those two written.
        QTest::newRow("table, integer out of range") << true << "CNT" << QVariant(5000000000LL);
        QTest::newRow("memory, integer out of range") << false << "CNT" << QVariant(5000000000LL);
    }

    void refusedRecordIsNotAdded()
    {
        QFETCH(bool, onFile);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        const Structure s{{"ID", FieldType::Character, 4, 0}, {"QTY", FieldType::Numeric, 3, 0},
                          {"CNT", FieldType::Integer, 4, 0}, {"NOTE", FieldType::Memo, 4, 0}};
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("refuse.dbf"));
        std::unique_ptr<Cursor> c;
        if (onFile) {
            Table::create(p, s);
            c = Table::open(p);
        } else {
            c = std::make_unique<MemoryCursor>(s);
        }
        c->appendRecord({{"ID", "one"}, {"QTY", 1}, {"NOTE", "메모"}});
        const QByteArray before = onFile ? bytesOf(p) : QByteArray();
        // The ID alone would be accepted. The whole record has to be checked before a part of it
        // reaches the file or the count goes up.
        QVERIFY_THROWS_EXCEPTION(Error, c->appendRecord({{"ID", "two"}, {field, value}}));
        QCOMPARE(c->recordCount(), 1);
        if (onFile) QCOMPARE(bytesOf(p), before);
        c->appendRecord({{"ID", "three"}, {"NOTE", "둘째 메모"}});
        c->goBottom();
        // Text too long for its field is cut to four characters, whereas a number that does not
        // fit is refused.
        QCOMPARE(c->trimmed(u"ID"), QStringLiteral("thre"));
        // The record after a refused one gets its own memo, so the failed append has not upset
        // where memos go.
        QCOMPARE(c->text(u"NOTE"), QStringLiteral("둘째 메모"));
        QCOMPARE(c->recordCount(), 2);
    }

    void failedAppendKeepsSourcePosition()
    {
        MemoryCursor src({{"QTY", FieldType::Numeric, 10, 0}});
        src.appendRow({1});
        src.appendRow({123456});
        src.appendRow({2});
        // The append walks through the source from its own starting point, so the position set
        // here has to be restored even when it fails.
        src.go(3);
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("narrow.dbf"));
        Table::create(p, {{"QTY", FieldType::Numeric, 3, 0}});
        auto t = Table::open(p);
        QVERIFY_THROWS_EXCEPTION(Error, t->appendFrom(src));
        QCOMPARE(src.recno(), 3);
        QVERIFY(!src.eof());
        // The first source record fits, but it is not kept either: appendFrom() adds the visible
        // records together or none.
        QCOMPARE(t->recordCount(), 0);
    }

    void failedAppendLeavesTableWhole()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir d;
        QString p = d.filePath(QStringLiteral("full.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        t->appendRecord({{"ID", "kept"}});
        MemoryCursor many(idStructure());
        for (int i = 0; i < 50; ++i) many.appendRow({QString::number(i)});
        // The disk fills up in the middle of the records.
        const qint64 size = QFileInfo(p).size();
        // A write beyond the size limit raises this signal, which would end the test program. When
        // it is ignored the write just fails, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Fifty records need 650 bytes. With 100 more allowed, writing stops after seven whole
        // records, in the middle of the eighth.
        small.rlim_cur = rlim_t(size + 100);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool threw = false;
        try {
            t->appendFrom(many);
        } catch (const Error&) {
            threw = true;
        }
        // The limit is lifted before the first check, because a failing check leaves the function
        // and the limit would stay for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(threw);
        // The records already written are taken back, down to the old size. A new handle then
        // finds the old count and can append as usual.
        QCOMPARE(QFileInfo(p).size(), size);
        auto again = Table::open(p);
        QCOMPARE(again->recordCount(), 1);
        QCOMPARE(again->trimmed(u"ID"), QStringLiteral("kept"));
        again->appendRecord({{"ID", "after"}});
        QCOMPARE(again->recordCount(), 2);
#endif
    }

    void ordersOnTables()
    {
        QString p = path(QStringLiteral("order.dbf"));
        Table::create(p, {{"CODE", FieldType::Character, 4, 0}, {"DAY", FieldType::Date, 8, 0}});
        auto t = Table::open(p);
        t->appendRecord({{"CODE", "b"}, {"DAY", QDate(2024, 1, 2)}});
        t->appendRecord({{"CODE", "A"}, {"DAY", QDate(2024, 1, 3)}});
        t->appendRecord({{"CODE", "c"}, {"DAY", QDate(2024, 1, 1)}});
        t->setOrder(QStringLiteral("UPPER(CODE)"));
        // The key is the expression's value, so "B" finds the record that holds "b".
        QVERIFY(t->seek(QStringLiteral("B")));
        QCOMPARE(t->recno(), 1);
        // The second argument turns the order round. The latest day, 3 January, is in record 2.
        t->setOrder(QStringLiteral("DTOS(DAY)"), true);
        t->goTop();
        QCOMPARE(t->recno(), 2);
        // A record another handle appends joins the order.
        auto other = Table::open(p);
        other->appendRecord({{"CODE", "d"}, {"DAY", QDate(2025, 1, 1)}});
        t->goTop();
        QCOMPARE(t->trimmed(u"CODE"), QStringLiteral("d"));
        // UPPER takes text and DAY is a date, so the order is refused when it is set and not at
        // the first read.
        QVERIFY_THROWS_EXCEPTION(Error, t->setOrder(QStringLiteral("UPPER(DAY)")));
    }

    void workAreasOnFiles()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("MADBF"));
        Table::create(path(QStringLiteral("MADBF/HOCHING.DBF")), idStructure());
        DataSession s;
        s.setLockRetries(5);
        // The path has a backslash, small letters and no extension, and still has to find
        // MADBF/HOCHING.DBF. With an empty alias the area is named after the file as it was asked
        // for.
        Table& t = s.openTable(9, QString(), dir_.path() + QStringLiteral("\\madbf\\hoching"));
        QCOMPARE(s.aliasOf(9), QStringLiteral("hoching"));
        // The session hands its retry count to tables as it opens them, and a later change reaches
        // those already open.
        QCOMPARE(t.lockRetries(), 5);
        t.appendRecord({{"ID", "설정"}});
        // One table in two areas at once.
        Table& again = s.openTable(10, QStringLiteral("h2"), path(QStringLiteral("MADBF/HOCHING.DBF")));
        again.goTop();
        QCOMPARE(again.trimmed(u"ID"), QStringLiteral("설정"));
        QVERIFY(s.table(QStringLiteral("HOCHING")) == &t);
        s.setLockRetries(7);
        QCOMPARE(again.lockRetries(), 7);
        // A failed open leaves the area as it was.
        QVERIFY_THROWS_EXCEPTION(Error, s.openTable(9, QStringLiteral("x"), path(QStringLiteral("nosuch"))));
        // The same table object must still be in the area, so references taken before a failed
        // open stay good. closeAll() below ends that.
        QVERIFY(s.area(9) == &t);
        s.closeAll();
        QVERIFY(!s.area(9));
    }

    void missingTableIsAClearError()
    {
        try {
            Table::open(path(QStringLiteral("nosuch")));
            QFAIL("opened a missing table");
        } catch (const Error& e) {
            // The message shows the name with the extension that was added in the search.
            QVERIFY(e.message().contains(QStringLiteral("nosuch.DBF")));
        }
    }

    // The byte scan reads each record as the value reads do: deleted marks, blank and odd
    // numbers, entity codes in Hangul, blanks the trim takes and bytes that are not text.
    void byteScanReadsAsValues_data()
    {
        QTest::addColumn<QByteArray>("code");    // N(12,0), right-aligned by the test
        QTest::addColumn<QByteArray>("amount");  // N(7,2)
        QTest::addColumn<QByteArray>("entity");  // C(6)
        QTest::addColumn<bool>("deleted");
        const QByteArray hanil = cp949::encode(u"한일");
        QTest::newRow("plain") << QByteArray("12") << QByteArray("  40.00") << QByteArray("001") << false;
        QTest::newRow("deleted") << QByteArray("99") << QByteArray("   1.50") << QByteArray("001") << true;
        QTest::newRow("blanks") << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("letters") << QByteArray("ab") << QByteArray("x") << QByteArray("0 01") << false;
        QTest::newRow("digits then junk") << QByteArray("12x4") << QByteArray("3.5.1") << QByteArray(" 001") << false;
        QTest::newRow("signs and zeros") << QByteArray("-0042") << QByteArray("  -7.59") << QByteArray("001  ") << false;
        QTest::newRow("plus and point") << QByteArray("+7.") << QByteArray("-.5") << QByteArray("ABC") << false;
        // The code is beyond a 32-bit integer. Whatever the ordinary read does with it, the byte
        // scan has to do the same.
        QTest::newRow("too large for int") << QByteArray("999999999999") << QByteArray("9999.99") << QByteArray("abc") << false;
        QTest::newRow("Hangul") << QByteArray("8") << QByteArray("0") << hanil << false;
        QTest::newRow("Hangul after blanks") << QByteArray("9") << QByteArray() << "  " + hanil << false;
        QTest::newRow("Hangul, deleted") << QByteArray("30") << QByteArray() << hanil + " " << true;
        // The ideographic space is two bytes in code page 949, but it is white space to a trim, so
        // the text left is "001".
        QTest::newRow("ideographic space") << QByteArray("10") << QByteArray() << cp949::encode(u"\u3000001") << false;
        QTest::newRow("tab, NUL") << QByteArray("11") << QByteArray() << QByteArray("\t001\0", 5) << false;
        // The literal is in two parts because a hexadecimal escape would otherwise take in the
        // digits after it. The lead byte is followed by "0", which cannot be its second half.
        QTest::newRow("broken double byte") << QByteArray("13") << QByteArray() << QByteArray("\xB0" "001") << false;
        // The lead byte is the last one of the text, so what follows it in the field is a padding
        // blank.
        QTest::newRow("lead byte at the end") << QByteArray("14") << QByteArray() << QByteArray("001\xB0") << false;
    }

    void byteScanReadsAsValues()
    {
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, amount);
        QFETCH(QByteArray, entity);
        QFETCH(bool, deleted);
        // The tag goes into the file name, with its blanks replaced, to give each case a file of
        // its own in the shared directory.
        const QString p = path(QStringLiteral("bytes_%1.dbf").arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'_'));
        Table::create(p, {{"CODE", FieldType::Numeric, 12, 0}, {"AMT", FieldType::Numeric, 7, 2},
                          {"ENT", FieldType::Character, 6, 0}});
        {
            auto t = Table::open(p);
            // The case between two ordinary records, written over the blank middle one.
            t->appendRecord({{"CODE", 5}, {"AMT", "2.00"}, {"ENT", "001"}});
            // The odd record stands between two ordinary ones, so that a scan that loses its place
            // would also get the third one wrong.
            t->appendBlank();
            t->appendRecord({{"CODE", 6}, {"AMT", "3.00"}, {"ENT", "한일"}});
        }
        // The header has 32 + 3 * 32 + 1 = 129 bytes, and each record 1 + 12 + 7 + 6 = 26. The
        // second record therefore begins at 155.
        const qint64 middle = 32 + 3 * 32 + 1 + 26;
        QByteArray rec = (deleted ? "*" : " ") + code.rightJustified(12, ' ') + amount.rightJustified(7, ' ') +
                         entity.leftJustified(6, ' ');
        // Padding does not cut, so a case longer than its field would push the later bytes along
        // and damage the next record.
        QCOMPARE(rec.size(), 26);
        patch(p, middle, rec);

        // "001 " ends in a blank, so no trimmed value can equal it. The byte scan must not trim
        // the text it is asked for.
        const QStringList texts{"001", "한일", "ABC", "", "001 ", QStringView(u"\u3000001").toString()};
        // Each read as text: a number, or "error" when the read throws.
        auto number = [](const std::function<int()>& read) {
            try {
                return QString::number(read());
            } catch (const Error&) {
                return QStringLiteral("error");
            }
        };
        auto t = Table::open(p);
        QStringList expected, scanned;
        for (int r = 1; r <= t->recordCount(); ++r)
            t->readRecord(r, [&](const Cursor& c) {
                // The expected lines come from the ordinary value reads and not from fixed texts:
                // what is tested is that both ways agree, for the odd bytes too.
                QStringList line{QString::number(r), c.isDeleted() ? "*" : " "};
                for (int f = 0; f < 3; ++f) line << number([&] { return c.integer(f); }) << c.value(f).toString();
                for (const QString& x : texts)
                    for (int f = 0; f < 3; ++f) line << (c.value(f).toString().trimmed() == x ? "=" : "≠");
                expected << line.join(u'|');
            });
        QList<FieldText> prepared;
        for (const QString& x : texts) prepared << FieldText(x);
        // Builds the same lines from the raw records. The texts were prepared once beforehand and
        // are compared with each record in turn.
        t->scanBytes([&](const RecordBytes& c) {
            QStringList line{QString::number(c.recno()), c.isDeleted() ? "*" : " "};
            for (int f = 0; f < 3; ++f) line << number([&] { return c.integer(f); }) << c.value(f).toString();
            for (const FieldText& x : prepared)
                for (int f = 0; f < 3; ++f) line << (c.trimmedIs(f, x) ? "=" : "≠");
            scanned << line.join(u'|');
        });
        QCOMPARE(scanned, expected);
        // Two empty lists would be equal as well. Three lines show that the deleted record was
        // visited too.
        QCOMPARE(expected.size(), 3);
        bool seen = false;
        t->scanBytes([&](const RecordBytes& c) {
            // Field 2 begins after the mark, CODE and AMT, at 1 + 12 + 7 = 20, and its bytes are
            // given with their padding.
            if (c.recno() == 2) seen = c.bytes(2) == QByteArrayView(rec).sliced(20);
        });
        QVERIFY(seen);
        // Fields are numbered from 0 to 2, so 3 has to be refused before bytes of the next record
        // are read.
        QVERIFY_THROWS_EXCEPTION(Error, t->scanBytes([](const RecordBytes& c) { c.integer(3); }));
    }

    // The byte scan reads the file as it is now, where the read window may still hold an
    // older copy; records another program took away are left out.
    void byteScanReadsTheFileAsItIsNow()
    {
        QString p = path(QStringLiteral("scan_now.dbf"));
        Table::create(p, idStructure());
        auto t = Table::open(p);
        for (int i = 1; i <= 3; ++i) t->appendRecord({{"ID", QString::number(i)}});
        // One minute is longer than the test runs, so what has been read stays in the window and
        // the difference between the two ways of reading can be seen.
        t->setRefreshInterval(60000);
        t->go(1);
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("1"));
        QCOMPARE(testsupport::run(helper(), {"replace", p, "1", "새값"}), 0);
        QCOMPARE(t->trimmed(u"ID"), QStringLiteral("1"));  // the read window's copy
        // A fourth record added behind this handle's back. Header 32 + 32 + 1, records of 13 bytes.
        patch(p, 65 + 3 * 13, QByteArray(" 4           \x1A"));
        patch(p, 4, le32(4));
        auto ids = [&] {
            QStringList seen;
            t->scanBytes([&](const RecordBytes& c) { seen << c.value(0).toString().trimmed(); });
            return seen;
        };
        QCOMPARE(ids(), (QStringList{"새값", "2", "3", "4"}));
        // The file cut after two records.
        QVERIFY(QFile::resize(p, 65 + 2 * 13));
        QCOMPARE(ids(), (QStringList{"새값", "2"}));
    }

    void nameWithoutExtensionFindsFileInAnyCase()
    {
        Table::create(path(QStringLiteral("MixCase.DBF")), idStructure());
        auto t = Table::open(path(QStringLiteral("mixcase")));
        // The path shows the name as it is on disk and not as it was typed, so later uses of it
        // find the same file.
        QCOMPARE(QFileInfo(t->path()).fileName(), QStringLiteral("MixCase.DBF"));
    }
};

// A program of its own, without a display. The generated file below it holds the code for the
// Q_OBJECT class in this source.
QTEST_GUILESS_MAIN(TableTest)
#include "tst_table.moc"
