/*
 * Checks the layout arithmetic of the choice dialog from tables of cases, without opening a
 * window. A _data slot supplies the rows that the test slot of the same name fetches by column
 * name. The caption cases cut one string into three pieces of a fixed byte width; the geometry
 * cases compare window size, message line, last button group and last button.
 */
#include "shell/ChoiceLayout.h"

#include <QTest>

class ChoiceLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void geometry_data();
    void geometry();
};

void ChoiceLayoutTest::captions_data()
{
    QTest::addColumn<QString>("str1");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<QStringList>("want");
    QTest::newRow("no comma: from the start")
        << QStringLiteral("   예    선  택  취  소 ") << 8
        << QStringList{QStringLiteral("   예   "), QStringLiteral(" 선  택 "), QStringLiteral(" 취  소 ")};
    // The cut starts behind the second comma, at 예. Width 4 takes 예 with two blanks, then 아니, and
    // the last piece is just the 오 that remains.
    QTest::newRow("after the second comma")
        << QStringLiteral("1,2,예  아니오") << 4 << QStringList{QStringLiteral("예  "), QStringLiteral("아니"), QStringLiteral("오")};
    QTest::newRow("one comma: from the start")
        << QStringLiteral("ab,cdef") << 3 << QStringList{QStringLiteral("ab,"), QStringLiteral("cde"), QStringLiteral("f")};
    // A Hangul syllable counts as two bytes, so width 4 holds two of them; nothing is left for the
    // third piece, which comes out empty.
    QTest::newRow("bytes, not characters")
        << QStringLiteral(",,가나다라") << 4 << QStringList{QStringLiteral("가나"), QStringLiteral("다라"), QString()};
}

void ChoiceLayoutTest::captions()
{
    QFETCH(QString, str1);
    QFETCH(int, m_leng);
    QFETCH(QStringList, want);
    QCOMPARE(shell::choiceCaptions(str1, m_leng, 3), want);
}

void ChoiceLayoutTest::geometry_data()
{
    QTest::addColumn<int>("mcount");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<int>("y_no");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("lastGroup");
    // A button of 8 bytes is 8 * 10 + 10 = 90 wide. Two columns at a step of 100, plus 20, give
    // 220. A further row adds 27 to the height: 90 for one row, 117 for two, 144 for three.
    QTest::newRow("test program: 2 x 2 of 8 bytes") << 2 << 8 << 2 << QSize(220, 117) << QRect(110, 50, 90, 52);
    QTest::newRow("y_no empty: one row") << 2 << 8 << 0 << QSize(220, 90) << QRect(110, 50, 90, 25);
    QTest::newRow("three groups of 4 bytes, 3 rows") << 3 << 4 << 3 << QSize(200, 144) << QRect(130, 50, 50, 79);
}

void ChoiceLayoutTest::geometry()
{
    QFETCH(int, mcount);
    QFETCH(int, m_leng);
    QFETCH(int, y_no);
    QFETCH(QSize, size);
    QFETCH(QRect, lastGroup);
    const shell::ChoiceLayout l =
        shell::yesnoLayout(QStringLiteral("m"), QStringLiteral("c"), mcount, m_leng, QStringLiteral("x"), y_no);
    QCOMPARE(l.size, size);
    QCOMPARE(l.message, QRect(3, 10, size.width() - 6, 25));
    QCOMPARE(l.groups.size(), mcount);
    QCOMPARE(l.groups.last().geometry, lastGroup);
    QCOMPARE(l.groups.last().name, QStringLiteral("Cr_CmdGrp%1").arg(mcount, 2, 10, QLatin1Char('0')));
    QCOMPARE(l.groups.last().buttons.size(), qMax(1, y_no));
    QCOMPARE(l.groups.last().buttons.last().size(), QSize(m_leng * 10 + 10, 25));
}

QTEST_GUILESS_MAIN(ChoiceLayoutTest)
#include "tst_choicelayout.moc"
