#include "context/AppContext.h"
#include "shell/ChoiceDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void geometry_data();
    void geometry();
    void dialogReturnsThePressedButton();

private:
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    FixedClock clock_{QDateTime(QDate(2024, 2, 1), QTime(9, 0))};
};

void ChoiceTest::captions_data()
{
    QTest::addColumn<QString>("str1");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<QStringList>("want");
    QTest::newRow("no comma: from the start")
        << QStringLiteral("   예    선  택  취  소 ") << 8
        << QStringList{QStringLiteral("   예   "), QStringLiteral(" 선  택 "), QStringLiteral(" 취  소 ")};
    QTest::newRow("after the second comma")
        << QStringLiteral("1,2,예  아니오") << 4 << QStringList{QStringLiteral("예  "), QStringLiteral("아니"), QStringLiteral("오")};
    QTest::newRow("one comma: from the start")
        << QStringLiteral("ab,cdef") << 3 << QStringList{QStringLiteral("ab,"), QStringLiteral("cde"), QStringLiteral("f")};
    QTest::newRow("bytes, not characters")
        << QStringLiteral(",,가나다라") << 4 << QStringList{QStringLiteral("가나"), QStringLiteral("다라"), QString()};
}

void ChoiceTest::captions()
{
    QFETCH(QString, str1);
    QFETCH(int, m_leng);
    QFETCH(QStringList, want);
    QCOMPARE(shell::choiceCaptions(str1, m_leng, 3), want);
}

void ChoiceTest::geometry_data()
{
    QTest::addColumn<int>("mcount");
    QTest::addColumn<int>("m_leng");
    QTest::addColumn<int>("y_no");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("lastGroup");
    QTest::newRow("test program: 2 x 2 of 8 bytes") << 2 << 8 << 2 << QSize(220, 117) << QRect(110, 50, 90, 52);
    QTest::newRow("y_no empty: one row") << 2 << 8 << 0 << QSize(220, 90) << QRect(110, 50, 90, 25);
    QTest::newRow("three groups of 4 bytes, 3 rows") << 3 << 4 << 3 << QSize(200, 144) << QRect(130, 50, 50, 79);
}

void ChoiceTest::geometry()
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

void ChoiceTest::dialogReturnsThePressedButton()
{
    AppContext ctx(dir_.path(), prompter_, clock_);
    bool hiddenAtFirst = false, escIgnored = false, closeIgnored = false;
    QStringList shownCaptions;
    QTimer::singleShot(250, [&] {
        auto* dlg = qobject_cast<shell::ChoiceDialog*>(ctx.state.yyes.data());
        hiddenAtFirst = dlg && !dlg->isVisible();
    });
    QTimer::singleShot(800, [&] {
        auto* dlg = qobject_cast<shell::ChoiceDialog*>(ctx.state.yyes.data());
        if (!dlg) return;
        QTest::keyClick(dlg, Qt::Key_Escape);
        escIgnored = dlg->isVisible();
        dlg->close();
        closeIgnored = dlg->isVisible();
        QCOMPARE(dlg->size(), QSize(220, 117));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("선택"));
        QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QStringLiteral("선택 하십시요."));
        for (const char* g : {"Cr_CmdGrp01", "Cr_CmdGrp02"})
            for (QPushButton* b : dlg->findChild<QWidget*>(QString::fromLatin1(g))->findChildren<QPushButton*>())
                shownCaptions.append(b->text().trimmed());
        auto* lower = dlg->findChild<QWidget*>(QStringLiteral("Cr_CmdGrp02"))->findChild<QPushButton*>(QStringLiteral("Command2"));
        QTest::mouseClick(lower, Qt::LeftButton);
    });
    shell::bp_test(ctx);
    QVERIFY(hiddenAtFirst);
    QVERIFY(escIgnored);
    QVERIFY(closeIgnored);
    QCOMPARE(shownCaptions, (QStringList{QStringLiteral("예"), QStringLiteral("예"), QStringLiteral("선  택"),
                                         QStringLiteral("선  택")}));
    QCOMPARE(prompter_.last().text, QStringLiteral("1/2"));
    QVERIFY(ctx.state.yyes.isNull());
}

QTEST_MAIN(ChoiceTest)
#include "tst_choice.moc"
