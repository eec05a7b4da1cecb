/*
 * Opens a two-column choice dialog through shell::bp_test and plays the user from inside the modal
 * call. The handler registered on modals_ for form1 receives the open window, runs the checks and
 * the click, and hands the dialog's result back to the waiting caller. Flags and captions gathered
 * there are compared after bp_test returns, together with the answer left in the prompter and in
 * ctx.dialogs.retval.
 */
#include "context/AppContext.h"
#include "shell/screens/ChoiceDialog.h"
#include "support/ContextFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class ChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void dialogReturnsThePressedButton();

private:
    QTemporaryDir dir_;
    ScriptedPrompter prompter_;
    testsupport::ScriptedModalRunner modals_;
    FixedClock clock_{QDateTime(QDate(2024, 2, 1), QTime(9, 0))};
};

void ChoiceTest::dialogReturnsThePressedButton()
{
    AppContext ctx(dir_.path(), prompter_, clock_);
    ctx.setModalRunner(modals_);
    bool hiddenAtFirst = false, escIgnored = false, closeIgnored = false;
    QStringList shownCaptions;
    // Checks of the open dialog; a failed one returns here and the script leaves
    // the dialog, so that the test fails at once.
    auto check = [&](shell::ChoiceDialog* dlg) {
        QVERIFY(dlg);
        QVERIFY(ctx.state.yyes.data() == dlg);
        hiddenAtFirst = !dlg->isVisible();
        // The dialog starts hidden and this call brings it up, so it must come before the Escape,
        // close and click steps, which need a visible window.
        dlg->yesno();  // what the timer's tick does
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
        // The search starts in the second group, so the button found belongs to the right-hand
        // caption and has to yield 1/2.
        auto* lower = dlg->findChild<QWidget*>(QStringLiteral("Cr_CmdGrp02"))->findChild<QPushButton*>(QStringLiteral("Command2"));
        QTest::mouseClick(lower, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
    };
    modals_.on(QStringLiteral("form1"), [&](QObject& window) {
        auto* dlg = qobject_cast<shell::ChoiceDialog*>(&window);
        check(dlg);
        return dlg ? dlg->result() : 0;
    });
    shell::bp_test(ctx);
    // A failed check leaves only the lambda, so the failure has to be tested again here to stop
    // the test function.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(modals_.ran(), QStringList{QStringLiteral("form1")});
    QVERIFY(hiddenAtFirst);
    QVERIFY(escIgnored);
    QVERIFY(closeIgnored);
    QCOMPARE(shownCaptions, (QStringList{QStringLiteral("예"), QStringLiteral("예"), QStringLiteral("선  택"),
                                         QStringLiteral("선  택")}));
    QCOMPARE(prompter_.last().text, QStringLiteral("1/2"));
    QCOMPARE(ctx.dialogs.retval, QStringLiteral("1/2"));  // left in the program-wide result
    QVERIFY(ctx.state.yyes.isNull());
}

QTEST_MAIN(ChoiceTest)
#include "tst_choice.moc"
