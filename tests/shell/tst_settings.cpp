/*
 * Runs the four settings readers on files made byte by byte and compares the program state with
 * expected values. A case names a reader and its bytes; ReaderRun writes them under that reader's
 * file name in a temporary folder, sets the start-up values and then calls the reader. Results are
 * compared by member name, so members that a case does not list go unchecked. Apart from good
 * files, the cases cover short and long ones, a refused entity view and a missing file.
 */
#include "StateCheck.h"
#include "common/Cp949.h"
#include "common/Prompter.h"
#include "common/WorkFolder.h"
#include "platform/tables/Cursor.h"
#include "shell/Settings.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A new reader needs a case in both info and runReader.
enum class Reader { ComIni, Com1Ini, Status, ReadyMix };

struct ReaderInfo {
    const char* file;
    Edition edition;
    int profile;
};

// Gives the file a reader opens and the edition and profile its state starts from. ComIni and
// ReadyMix share the name config.chu but expect different layouts in it, so the reader decides
// what the bytes mean.
ReaderInfo info(Reader r)
{
    switch (r) {
    case Reader::ComIni: return {"config.chu", Edition::Ribbon, 1};
    case Reader::Com1Ini: return {"config1.chu", Edition::Ribbon, 2};
    case Reader::Status: return {"config.lis", Edition::Status, 1};
    case Reader::ReadyMix: return {"config.chu", Edition::ReadyMix, 1};
    }
    return {};
}

// True means that the file was read, false that it could not be opened. A refused entity view
// comes out as a tables::Error instead.
bool runReader(Reader r, ProgramState& s, const WorkFolder& f, Prompter& p)
{
    switch (r) {
    case Reader::ComIni: return shell::com_ini(s, f, p);
    case Reader::Com1Ini: return shell::com1_ini(s, f, p);
    case Reader::Status: return shell::status_ini(s, f, p);
    case Reader::ReadyMix: return shell::readymix_ini(s, f, p);
    }
    return false;
}

// One reader over `bytes` as its file, on the edition's start-up values.
struct ReaderRun {
    Reader reader;
    // Removes the folder when the run object goes, so the object must outlive the reading.
    QTemporaryDir dir;
    ProgramState state;
    ScriptedPrompter prompter;
    ReaderRun(Reader r, const QByteArray& bytes) : reader(r)
    {
        const ReaderInfo ri = info(r);
        testsupport::writeFile(dir.filePath(QString::fromLatin1(ri.file)), bytes);
        // Fields the reader does not set keep these values, which several cases rely on.
        initialize(state, ri.edition, QDate(2026, 2, 15), ri.profile);
    }
    bool run() { return runReader(reader, state, WorkFolder(dir.path()), prompter); }
};

// A blank file of `length` bytes with texts placed at 1-based byte positions.
QByteArray layout(int length, const QList<QPair<int, QString>>& fields)
{
    QByteArray b(length, ' ');
    // Positions count bytes, not characters. The text is encoded first because a Hangul syllable
    // takes two bytes in CP949.
    for (const auto& [pos, text] : fields) {
        const QByteArray bytes = cp949::encode(text);
        // Byte 1 is index 0, so {5, "2"} sets b[4].
        b.replace(pos - 1, bytes.size(), bytes);
    }
    // A text that runs over the end is cut here: "CHUL" at byte 58 of a 60-byte file leaves "CHU".
    return b.left(length);
}

// A fully filled 126-byte file; under config1.chu the same bytes mean other things.
QByteArray ribbonFile()
{
    // The third and fourth port slots are chosen to read differently in the two layouts. From
    // "109600N81" one reader takes port "10" and speed "9600", the other port "1" and speed
    // "09600".
    return layout(126, {{1, "1010"}, {5, "2"}, {6, "C"}, {7, "2"},
                        {11, "119200N81"}, {23, "2 9600E72"},
                        {35, "109600N81"}, {47, " 42400O71"},
                        {56, "D"}, {57, "3"}, {58, "CHUL"}, {62, "G"}, {63, "H"}, {64, "12"},
                        {66, "DATA"}, {81, " 192.168.0.5"}, {96, "5000"}});
}

}  // namespace

// Needed for Reader to be used as a column type.
Q_DECLARE_METATYPE(Reader)

class SettingsTests : public QObject {
    Q_OBJECT
private slots:
    void readsFields_data();
    void readsFields();
    void entityViewRefused_data();
    void entityViewRefused();
    void missingFileKeepsDefaults_data();
    void missingFileKeepsDefaults();
    void leadingNumber_data();
    void leadingNumber();
};

void SettingsTests::readsFields_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariantMap>("expected");

    // The byte at 62 serves twice: as_re holds the letter itself, and a G there makes jepum_jong
    // 2. The drive letter gets a colon and the folder a closing backslash. The port's data bits go
    // to com1_data1, and com1_data stays empty.
    QTest::newRow("config.chu all fields")
        << Reader::ComIni << ribbonFile()
        << QVariantMap{{"com1_use", "1"}, {"com2_use", "0"}, {"com3_use", "1"}, {"com4_use", "0"},
                       {"lpt", 2}, {"drv", "C"}, {"bpan", "2"},
                       {"com1_port", "1"}, {"com1_speed", "19200"}, {"com1_chk", "N"}, {"com1_data1", "8"},
                       {"com1_stop", "1"}, {"com2_port", "2"}, {"com2_speed", " 9600"}, {"com2_chk", "E"},
                       {"com2_data1", "7"}, {"com2_stop", "2"},
                       {"com3_port", "10"}, {"com3_speed", "9600"}, {"com3_chk", "N"}, {"com3_data1", "8"},
                       {"com3_stop", "1"}, {"com4_port", " 4"}, {"com4_speed", "2400"}, {"com4_chk", "O"},
                       {"com4_data1", "7"}, {"com4_stop", "1"},
                       {"ram_d", "D"}, {"company_jong", 3}, {"ch_nolo", "CHUL"}, {"as_re", "G"}, {"jepum_jong", 2},
                       {"sha_d", "H:"}, {"t_majin", 12}, {"def_dir", "DATA\\"}, {"net_ip", "192.168.0.5"},
                       {"net_port", "5000"}, {"com1_data", ""}};

    // Slots 3 and 4 have 1-byte ports and 5-byte speeds, the folder runs to byte 125.
    QTest::newRow("config1.chu same bytes")
        << Reader::Com1Ini << ribbonFile()
        << QVariantMap{{"com3_port", "1"}, {"com3_speed", "09600"}, {"com4_port", " "}, {"com4_speed", "42400"},
                       {"com3_chk", "N"}, {"com4_chk", "O"}, {"company_jong", 3},
                       {"def_dir", "DATA            192.168.0.5   5000\\"}, {"net_ip", ""}, {"net_port", ""}};

    // Text that does not start with a number gives 0, so "X" and "x1" both do. A small g does not
    // count as G, which leaves jepum_jong at 1. A blank drive letter gives "G:", and a blank
    // folder stays empty instead of becoming a lone backslash. Single-byte fields are not trimmed,
    // so com1_use is a blank.
    QTest::newRow("config.chu letters for numbers, blanks")
        << Reader::ComIni << layout(126, {{5, "X"}, {57, "2"}, {62, "g"}, {64, "x1"}})
        << QVariantMap{{"lpt", 0}, {"company_jong", 2}, {"jepum_jong", 1}, {"t_majin", 0}, {"sha_d", "G:"},
                       {"def_dir", ""}, {"com1_use", " "}, {"ch_nolo", "    "}};

    // The blanks around the folder go and the one inside stays. The name must be decoded from its
    // CP949 bytes before the backslash is added.
    QTest::newRow("config.chu Hangul folder")
        << Reader::ComIni << layout(126, {{57, "1"}, {66, "  자료 폴더"}})
        << QVariantMap{{"def_dir", "자료 폴더\\"}};

    // Bytes beyond the end read as empty; the numbers as 0.
    QTest::newRow("config.chu short file")
        << Reader::ComIni << layout(60, {{1, "1"}, {5, "3"}, {57, "2"}, {58, "CHUL"}})
        << QVariantMap{{"com1_use", "1"}, {"lpt", 3}, {"company_jong", 2}, {"ch_nolo", "CHU"}, {"as_re", ""},
                       {"jepum_jong", 1}, {"sha_d", "G:"}, {"t_majin", 0}, {"def_dir", ""}};

    // The folder field ends at byte 125, so neither the X at 126 nor the text at 130 reaches it.
    QTest::newRow("config.chu longer file reads 126 bytes")
        << Reader::Com1Ini << layout(200, {{57, "3"}, {66, "D:\\DATA"}, {126, "X"}, {130, "IGNORED"}})
        << QVariantMap{{"def_dir", "D:\\DATA\\"}};

    // Here the folder starts at byte 40 and stops before the Z at 60. Data bits go to com1_data
    // instead of com1_data1, and the digit at byte 31 goes to company, leaving company_jong at its
    // start value. Unlike in the ribbon layout, the G in as_re does not raise jepum_jong.
    QTest::newRow("ready-mix config.chu")
        << Reader::ReadyMix
        << layout(60, {{1, "11"}, {3, "3"}, {4, "C"}, {5, "2"}, {9, "319200N81"}, {21, "4 9600O72"},
                       {30, "D"}, {31, "2"}, {32, "CHUL"}, {36, "G"}, {37, "K"}, {38, " 5"}, {40, "D:\\REMICON"},
                       {60, "Z"}})
        << QVariantMap{{"com1_use", "1"}, {"com2_use", "1"}, {"lpt", 3}, {"drv", "C"}, {"bpan", "2"},
                       {"com1_port", "3"}, {"com1_speed", "19200"}, {"com1_chk", "N"}, {"com1_data", "8"},
                       {"com1_stop", "1"}, {"com2_port", "4"}, {"com2_speed", " 9600"}, {"com2_chk", "O"},
                       {"com2_data", "7"}, {"com2_stop", "2"}, {"ram_d", "D"}, {"company", 2},
                       {"ch_nolo", "CHUL"}, {"as_re", "G"}, {"jepum_jong", 1}, {"sha_d", "K:"}, {"t_majin", 5},
                       {"def_dir", "D:\\REMICON\\"}, {"com1_data1", ""}, {"company_jong", 1}};

    // "07" reads as 7, and the blank byte 11 gives the drive "G:". path_data is built from the
    // finished folder: "SUPER\" plus "DATA\".
    QTest::newRow("status config.lis")
        << Reader::Status
        << layout(100, {{1, "2"}, {2, "C"}, {3, "1"}, {4, "D"}, {5, "3"}, {6, "NOLO"}, {10, "G"}, {12, "07"},
                        {14, "  SUPER"}, {74, " admin"}, {89, "secret"}, {99, "ZZ"}})
        << QVariantMap{{"lpt", 2}, {"drv", "C"}, {"bpan", "1"}, {"ram_d", "D"}, {"company", 3},
                       {"ch_nolo", "NOLO"}, {"as_re", "G"}, {"jepum_jong", 2}, {"sha_d", "G:"}, {"t_majin", 7},
                       {"def_dir", "SUPER\\"}, {"id_chk", "admin"}, {"path_data", "SUPER\\DATA\\"}};

    // A letter other than G at byte 10 gives jepum_jong 1, and the letter at byte 11 is taken as
    // the drive.
    QTest::newRow("status config.lis other letter")
        << Reader::Status << layout(100, {{10, "A"}, {11, "H"}})
        << QVariantMap{{"jepum_jong", 1}, {"sha_d", "H:"}, {"def_dir", ""}, {"id_chk", ""}};
}

void SettingsTests::readsFields()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariantMap, expected);

    ReaderRun r(reader, bytes);
    QVERIFY(r.run());
    // A good read must not show a box.
    QCOMPARE(r.prompter.shown().size(), 0);
    const QString bad = statecheck::mismatch(r.state, expected);
    // The mismatch text doubles as the failure message, naming the member with both values.
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

// An entity view other than 1, 2 or 3 would leave the entity code empty: the reader
// reads the other fields, keeps the start-up's view, and refuses with the byte and
// the file named.
void SettingsTests::entityViewRefused_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Byte 5 holds a 2 in these files, so that lpt can prove the other fields were read before the
    // refusal.
    QTest::newRow("letter") << Reader::ComIni << layout(126, {{5, "2"}, {57, "A"}}) << "'A'";
    QTest::newRow("blank") << Reader::ComIni << layout(126, {{5, "2"}}) << "빈칸";
    QTest::newRow("zero") << Reader::Com1Ini << layout(126, {{5, "2"}, {57, "0"}}) << "'0'";
    QTest::newRow("four") << Reader::ComIni << layout(126, {{5, "2"}, {57, "4"}}) << "'4'";
    // At 40 bytes the file stops short of byte 57, which must be told apart from a blank there.
    QTest::newRow("file ends before it") << Reader::ComIni << layout(40, {{5, "2"}}) << "없음";
    // Byte 57 is index 56, which the loop's steps of three pass by, so it stays 0xFF and is none
    // of the allowed digits. The bytes around it are no ordinary text either, and the reader still
    // has to raise its own error.
    QByteArray garbled(126, '\xFF');
    for (int i = 0; i < garbled.size(); i += 3) garbled[i] = char(0x81 + i);
    garbled[4] = '2';
    QTest::newRow("garbled") << Reader::Com1Ini << garbled << "";
}

void SettingsTests::entityViewRefused()
{
    QFETCH(Reader, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    ReaderRun r(reader, bytes);
    // Stays empty if nothing is thrown, and then the first check below fails, so a missing error
    // is caught too.
    QString message;
    try {
        r.run();
    } catch (const tables::Error& e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QString::fromLatin1(info(reader).file) + " 의 57번째 바이트(법인 구분)"), qPrintable(message));
    QVERIFY2(message.contains(shown), qPrintable(message));
    // The refused value must not reach the state; 1 is what initialize set.
    QCOMPARE(r.state.company_jong, 1);
    QCOMPARE(r.state.lpt, 2);  // the other fields are read
}

// The start-up values differ by edition: lpt is 1 for the two ribbon readers and 0 for the others.
void SettingsTests::missingFileKeepsDefaults_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("com_ini") << Reader::ComIni
                             << QVariantMap{{"lpt", 1}, {"company_jong", 1}, {"jepum_jong", 1}, {"sha_d", "G:"},
                                            {"def_dir", ""}, {"com1_use", ""}, {"ch_nolo", ""}};
    QTest::newRow("com1_ini") << Reader::Com1Ini << QVariantMap{{"lpt", 1}, {"company_jong", 1}, {"sha_d", "G:"}};
    QTest::newRow("status") << Reader::Status
                            << QVariantMap{{"lpt", 0}, {"jepum_jong", 1}, {"sha_d", "G:"}, {"def_dir", ""}};
    QTest::newRow("ready-mix") << Reader::ReadyMix
                               << QVariantMap{{"lpt", 0}, {"jepum_jong", 1}, {"company", 0}, {"sha_d", "G:"}};
}

// The files of the other readers are filled with the digit 9. A reader that fell back on one of
// them would not report its own file as missing, and values such as lpt would no longer match.
void SettingsTests::missingFileKeepsDefaults()
{
    QFETCH(Reader, reader);
    QFETCH(QVariantMap, expected);

    QTemporaryDir dir;
    // The other editions' files are there; only this reader's own file is missing.
    for (const char* other : {"config.lis", "config1.chu", "config.chu"})
        if (QString::fromLatin1(other) != QString::fromLatin1(info(reader).file))
            testsupport::writeFile(dir.filePath(QString::fromLatin1(other)), QByteArray(126, '9'));
    ProgramState s;
    initialize(s, info(reader).edition, QDate(2026, 2, 15), info(reader).profile);
    ScriptedPrompter prompter;
    QVERIFY(!runReader(reader, s, WorkFolder(dir.path()), prompter));
    // One box with an OK button tells the user, and the caller learns of it from the false result.
    QCOMPARE(prompter.shown().size(), 1);
    QCOMPARE(prompter.last().text, QStringLiteral(" 환경 화일 열기 실패 "));
    QCOMPARE(prompter.last().buttons, prompt::Buttons::Ok);
    const QString bad = statecheck::mismatch(s, expected);
    QVERIFY2(bad.isEmpty(), qPrintable(bad));
}

// Leading blanks are skipped, a sign is accepted, and reading stops at the first character that is
// not a digit. Text without a number at its start gives 0, as blank or damaged settings bytes
// need.
void SettingsTests::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("leading blank") << " 5" << 5;
    QTest::newRow("digits then letters") << "3a" << 3;
    QTest::newRow("letter") << "a3" << 0;
    QTest::newRow("blank") << " " << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sign") << "-4" << -4;
}

void SettingsTests::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(shell::leadingNumber(text), number);
}

// No GUI application is needed, since boxes go to the scripted prompter.
QTEST_GUILESS_MAIN(SettingsTests)
#include "tst_settings.moc"
