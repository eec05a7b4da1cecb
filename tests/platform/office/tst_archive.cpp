/*
 * Checks zipFolder, zipFiles and unzipFiles against archives that a Python script builds or lists,
 * so a mistake shared by packing and unpacking cannot hide itself. Each test works in its own
 * temporary folder, calls the office function, then compares the ArchiveResult and the files left
 * on disk. The refused unpacks share one rule: no file in the target may change, even when the
 * entries before the bad one were good.
 */
#include "platform/office/Archive.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs zip_tool.py and returns its exit code, 0 for success. The tests use "list" with an archive,
// and "make" with an archive followed by pairs of entry name and content. The script's error
// output is printed only when it fails.
int zipTool(const QStringList& args, QByteArray* out = nullptr)
{
    QByteArray err;
    const int rc = testsupport::run(testsupport::systemPython(),
                                    QStringList{QStringLiteral(OFFICE_TEST_DIR "/zip_tool.py")} + args, out, &err);
    if (rc != 0) qWarning().noquote() << QString::fromUtf8(err);
    return rc;
}

// Every file under `root`, relative, with its contents.
QMap<QString, QByteArray> tree(const QString& root)
{
    // Sorted by name, so directory order does not matter. A root that does not exist gives an
    // empty map, and empty folders leave no trace.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), testsupport::readFile(path));
    }
    return files;
}

}  // namespace

class ArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void folderRoundTrip();
    // Qt Test finds a _data slot by the name of its test and runs that test once per row.
    void hostileNamesWriteNothing_data();
    void hostileNamesWriteNothing();
    void damagedArchiveWritesNothing_data();
    void damagedArchiveWritesNothing();
    void oneFileNamedTwiceKeepsTheOldOne_data();
    void oneFileNamedTwiceKeepsTheOldOne();
    void destinationsCheckedBeforeAnyMove_data();
    void destinationsCheckedBeforeAnyMove();
    void zipFailuresAreReported();
};

void ArchiveTest::folderRoundTrip()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    QByteArray binary;
    // 70000 bytes do not fit a 16-bit size, and the pattern repeats every 251 bytes, out of step
    // with power-of-two blocks.
    for (int i = 0; i < 70000; ++i) binary.append(char(i * 31 % 251));
    testsupport::writeFile(source + QStringLiteral("/일보.txt"), QStringLiteral("출하 일보").toUtf8());
    testsupport::writeFile(source + QStringLiteral("/DATA.DBF"), binary);
    // Only files directly in the folder are packed, so this one must be absent from the listing.
    testsupport::writeFile(source + QStringLiteral("/sub/inner.txt"), "not packed");

    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    testsupport::writeFile(archive, "an older archive");
    const office::ArchiveResult zipped = office::zipFolder(archive, source);
    QVERIFY2(zipped.ok(), qPrintable(zipped.message));

    QByteArray listing;
    QCOMPARE(zipTool({QStringLiteral("list"), archive}, &listing), 0);
    // 13 counts UTF-8 bytes: four Hangul syllables of 3 bytes each and one blank.
    QCOMPARE(QJsonDocument::fromJson(listing).object(),
             (QJsonObject{{QStringLiteral("DATA.DBF"), 70000}, {QStringLiteral("일보.txt"), 13}}));

    const QString target = dir.filePath(QStringLiteral("out/deeper"));
    // One file shares its name with an entry and is overwritten; the other is not in the archive
    // and survives.
    testsupport::writeFile(target + QStringLiteral("/DATA.DBF"), "replaced");
    testsupport::writeFile(target + QStringLiteral("/keep.txt"), "kept");
    const office::ArchiveResult unzipped = office::unzipFiles(archive, target);
    QVERIFY2(unzipped.ok(), qPrintable(unzipped.message));
    const QMap<QString, QByteArray> expected{{QStringLiteral("일보.txt"), QStringLiteral("출하 일보").toUtf8()},
                                             {QStringLiteral("DATA.DBF"), binary},
                                             {QStringLiteral("keep.txt"), "kept"}};
    QCOMPARE(tree(target), expected);

    // The archive's own folders are kept.
    const QString nested = dir.filePath(QStringLiteral("nested.zip"));
    QCOMPARE(zipTool({QStringLiteral("make"), nested, QStringLiteral("TDBF/"), QString(), QStringLiteral("TDBF/DRIVE.txt"),
                      QStringLiteral("영업")}),
             0);
    QVERIFY(office::unzipFiles(nested, dir.filePath(QStringLiteral("n"))).ok());
    QCOMPARE(tree(dir.filePath(QStringLiteral("n"))), (QMap<QString, QByteArray>{{QStringLiteral("TDBF/DRIVE.txt"), QStringLiteral("영업").toUtf8()}}));
}

void ArchiveTest::hostileNamesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    // With the target at a/b, both "../evil.txt" and "a/../../evil.txt" lead to a/evil.txt, which
    // is still within the temporary folder, where tree() would find it.
    QTest::newRow("parent") << QStringLiteral("../evil.txt");
    QTest::newRow("parent inside") << QStringLiteral("a/../../evil.txt");
    QTest::newRow("backslash parent") << QStringLiteral("..\\evil.txt");
    QTest::newRow("absolute") << QStringLiteral("/tmp/evil.txt");
    QTest::newRow("drive") << QStringLiteral("C:/evil.txt");
}

void ArchiveTest::hostileNamesWriteNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("bad.zip"));
    // The good entry comes first, so an unpack that wrote files as it met them would leave
    // good.txt behind.
    QCOMPARE(zipTool({QStringLiteral("make"), archive, QStringLiteral("good.txt"), QStringLiteral("fine"), name,
                      QStringLiteral("evil")}),
             0);
    const QString target = dir.filePath(QStringLiteral("a/b"));
    const office::ArchiveResult r = office::unzipFiles(archive, target);
    QVERIFY(!r.ok());
    QVERIFY(r.message.contains(name));
    const QMap<QString, QByteArray> all = tree(dir.path());
    // The whole temporary folder is searched, since these names lead above the target.
    QCOMPARE(all.keys(), QStringList{QStringLiteral("bad.zip")});
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
}

void ArchiveTest::damagedArchiveWritesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not an archive") << QStringLiteral("garbage");
    QTest::newRow("cut short") << QStringLiteral("truncate");
    QTest::newRow("data changed") << QStringLiteral("crc");
}

void ArchiveTest::damagedArchiveWritesNothing()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("d.zip"));
    QCOMPARE(zipTool({QStringLiteral("make"), archive, QStringLiteral("first.txt"), QStringLiteral("first entry"),
                      QStringLiteral("second.txt"), QStringLiteral("SECOND-ENTRY-DATA")}),
             0);
    QByteArray bytes = testsupport::readFile(archive);
    // A ZIP file without a comment ends in a 22-byte end record, so cutting 30 bytes takes that
    // record and part of the directory before it. The last case changes one letter of the second
    // entry and keeps the length, so offsets stay right and only the checksum disagrees. This
    // needs the script to store entries uncompressed, or the text would not be found.
    if (damage == u"garbage") bytes = QByteArray(300, 'Z');
    else if (damage == u"truncate") bytes.chop(30);
    else bytes.replace("SECOND-ENTRY-DATA", "SECOND-ENTRY-DATX");
    testsupport::writeFile(archive, bytes);

    const QString target = dir.filePath(QStringLiteral("t"));
    const office::ArchiveResult r = office::unzipFiles(archive, target);
    QVERIFY(!r.ok());
    QVERIFY(!r.message.isEmpty());
    QVERIFY(tree(target).isEmpty());
}

void ArchiveTest::oneFileNamedTwiceKeepsTheOldOne_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("dot folder") << QStringLiteral("a.txt") << QStringLiteral("./a.txt");
    QTest::newRow("doubled slash") << QStringLiteral("sub/a.txt") << QStringLiteral("sub//a.txt");
    QTest::newRow("backslash") << QStringLiteral("sub/a.txt") << QStringLiteral("sub\\a.txt");
}

// The two names differ as text but lead to one file. The message must give the second spelling,
// and neither "one" nor "two" may replace the content that was there before.
void ArchiveTest::oneFileNamedTwiceKeepsTheOldOne()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("twice.zip"));
    QCOMPARE(zipTool({QStringLiteral("make"), archive, first, QStringLiteral("one"), second, QStringLiteral("two")}), 0);
    const QString target = dir.filePath(QStringLiteral("t"));
    const QString old = QDir(target).filePath(QString(first).replace(u'\\', u'/'));
    testsupport::writeFile(old, "old");

    const office::ArchiveResult r = office::unzipFiles(archive, target);
    QVERIFY(!r.ok());
    QVERIFY(r.message.contains(second));
    const QMap<QString, QByteArray> files = tree(target);
    QCOMPARE(files.keys(), QStringList{QDir(target).relativeFilePath(old)});
    QCOMPARE(files.first(), QByteArray("old"));
}

void ArchiveTest::destinationsCheckedBeforeAnyMove_data()
{
    // The target holds old.txt ("old"), a folder clash/ and a link out/ to a folder beside
    // the target; the archive replaces old.txt first, then puts `name` in place.
    QTest::addColumn<QString>("name");
    QTest::newRow("through a link") << QStringLiteral("out/evil.txt");
    QTest::newRow("onto a link") << QStringLiteral("out");
    QTest::newRow("file over a folder") << QStringLiteral("clash");
}

// All destinations have to be checked before the first file is moved: old.txt could be replaced
// without trouble, yet it must still hold "old" once the second entry is refused.
void ArchiveTest::destinationsCheckedBeforeAnyMove()
{
#ifdef _WIN32
    QSKIP("symbolic links need rights on Windows");
#endif
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    QStringList args{QStringLiteral("make"), archive, QStringLiteral("old.txt"), QStringLiteral("new")};
    args << name << QStringLiteral("evil");
    QCOMPARE(zipTool(args), 0);
    const QString target = dir.filePath(QStringLiteral("t")), outside = dir.filePath(QStringLiteral("outside"));
    testsupport::writeFile(QDir(target).filePath(QStringLiteral("old.txt")), "old");
    QVERIFY(QDir().mkpath(QDir(target).filePath(QStringLiteral("clash"))));
    QVERIFY(QDir().mkpath(outside));
    // Writing out/evil.txt would follow this link and create the file in `outside`, although the
    // entry name has no ".." in it.
    QVERIFY(QFile::link(outside, QDir(target).filePath(QStringLiteral("out"))));

    const office::ArchiveResult r = office::unzipFiles(archive, target);
    QVERIFY(!r.ok());
    QVERIFY(!r.message.isEmpty());
    QVERIFY(tree(outside).isEmpty());
    QCOMPARE(testsupport::readFile(QDir(target).filePath(QStringLiteral("old.txt"))), QByteArray("old"));
    // Hidden and System entries are listed too, so a leftover temporary file or a dangling link
    // would show.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             (QStringList{"clash", "old.txt", "out"}));
}

void ArchiveTest::zipFailuresAreReported()
{
    QTemporaryDir dir;
    const QString present = dir.filePath(QStringLiteral("a.txt"));
    testsupport::writeFile(present, "a");

    // The file that exists comes first, so packing could begin before the missing one is met; even
    // then no partial x.zip may remain.
    office::ArchiveResult r = office::zipFiles(dir.filePath(QStringLiteral("x.zip")), {present, dir.filePath(QStringLiteral("gone.txt"))});
    QVERIFY(!r.ok());
    QVERIFY(r.message.contains(QStringLiteral("gone.txt")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.zip"))));

    r = office::zipFiles(dir.filePath(QStringLiteral("no/such/folder/x.zip")), {present});
    QVERIFY(!r.ok());

    // A folder that is missing is an error, unlike the empty one below.
    r = office::zipFolder(dir.filePath(QStringLiteral("y.zip")), dir.filePath(QStringLiteral("missing")));
    QVERIFY(!r.ok());

    // An empty folder gives an empty archive, which unpacks to nothing.
    QDir().mkpath(dir.filePath(QStringLiteral("blank")));
    r = office::zipFolder(dir.filePath(QStringLiteral("empty.zip")), dir.filePath(QStringLiteral("blank")));
    QVERIFY2(r.ok(), qPrintable(r.message));
    r = office::unzipFiles(dir.filePath(QStringLiteral("empty.zip")), dir.filePath(QStringLiteral("blank2")));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QVERIFY(tree(dir.filePath(QStringLiteral("blank2"))).isEmpty());
}

// No window is needed, so a QCoreApplication is enough. The .moc include has to follow, because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ArchiveTest)
#include "tst_archive.moc"
