// The styled message box through QtPrompter: button numbers, close, time-out.
#include "platform/ui/QtPrompter.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyledMessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace prompt;

namespace {
// Runs `act` on the message box once it is open.
void whenOpen(std::function<void(StyledMessageBox*)> act)
{
    // The timer is armed before the test calls ask(), which blocks until the box closes; its ticks
    // then arrive inside the box's own modal event loop. So whenOpen must come before ask(), and
    // whatever `act` captures by reference must live until ask() returns.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<StyledMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping first keeps a later tick from running `act` twice if it spins an event
            // loop. The timer is freed with deleteLater because this lambda, and the `act` it
            // holds, belong to a connection of the timer that is emitting right now.
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}
}  // namespace

// Qt Test runs each private slot as a test, with answers_data() supplying the rows for answers().
// Where a prompt blocks, its reaction is scheduled first.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void timeOutAnswersMinusOne()
    {
        RibbonStyle style;
        QtPrompter prompter(nullptr, &style);
        bool hadProgress = false;
        // This action only looks and leaves the box open, so nothing but the 200 ms time-out can
        // end the ask() below.
        whenOpen([&](StyledMessageBox* box) { hadProgress = box->progressBar() != nullptr; });
        QElapsedTimer t;
        t.start();
        const Answer a = prompter.ask({QStringLiteral("입력 확인"), QStringLiteral("등록하시겠습니까?"), Buttons::YesNo,
                                       Icon::Question, 200});
        QCOMPARE(int(a), -1);
        // The lower bound sits 10 ms under the 200 asked for, so a timer firing slightly early
        // still passes.
        QVERIFY(t.elapsed() >= 190);
        QVERIFY(t.elapsed() < 5000);
        QVERIFY(hadProgress);
    }

    void progressBarFollowsStyle()
    {
        RibbonStyle style;
        style.setProgressOnTimedBoxes(false);
        // The boxes here are built but never shown, so the constructor alone must settle whether
        // there is a bar. This one has a time-out of 1000 and the style turns the bar off; the
        // next has no time-out and no style.
        StyledMessageBox off({QStringLiteral("t"), QStringLiteral("x"), Buttons::Ok, Icon::None, 1000}, &style);
        QVERIFY(!off.progressBar());
        StyledMessageBox untimed({QStringLiteral("t"), QStringLiteral("x"), Buttons::Ok, Icon::None, 0}, nullptr);
        QVERIFY(!untimed.progressBar());
    }

    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");  // an Answer, or 0 to close the box
        QTest::newRow("yes") << int(Buttons::YesNoCancel) << int(Answer::Yes);
        QTest::newRow("no") << int(Buttons::YesNoCancel) << int(Answer::No);
        QTest::newRow("cancel") << int(Buttons::YesNoCancel) << int(Answer::Cancel);
        QTest::newRow("ok") << int(Buttons::Ok) << int(Answer::Ok);
        QTest::newRow("retry") << int(Buttons::RetryCancel) << int(Answer::Retry);
        QTest::newRow("closed") << int(Buttons::YesNoCancel) << 0;
        QTest::newRow("closed timed") << int(Buttons::Ok) << 0;
    }
    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QtPrompter prompter;
        whenOpen([press](StyledMessageBox* box) {
            // `press` is both the instruction and the expected result: 0 closes the box and must
            // come back as 0, any other value names the button to click.
            if (press == 0) box->close();
            else box->button(Answer(press))->click();
        });
        // Only the "closed timed" row gets a time-out, 60000 ms, so closing must answer 0 well
        // before it runs out. Wrapping the tag in a QByteArray compares the text, not the
        // pointers.
        const Answer a = prompter.ask({QStringLiteral("Warning"), QStringLiteral("The style has changed. Save changes?"),
                                       Buttons(buttons), Icon::Question, QTest::currentDataTag() == QByteArray("closed timed") ? 60000 : 0});
        QCOMPARE(int(a), press);
    }

    // A box opens over the window that asked, not over the main window it was given.
    void boxBelongsToTheAskingWindow()
    {
        QWidget main;
        main.show();
        QtPrompter prompter(&main);
        QDialog screen(&main);
        QWidget* owner = nullptr;
        // The shot fires inside screen.exec(), when the dialog is already the active modal widget.
        // whenOpen passes over the dialog, as its cast fails, and waits for the message box.
        QTimer::singleShot(0, &screen, [&] {
            whenOpen([&](StyledMessageBox* box) {
                owner = box->parentWidget();
                box->close();
            });
            prompter.ask({QStringLiteral("종료 확인"), QStringLiteral("송장 인쇄 하시겠습니까?"), Buttons::YesNo, Icon::Question, 0});
            // Runs once ask() has returned, and ends the exec() below; without it the test would
            // hang.
            screen.reject();
        });
        screen.exec();
        QCOMPARE(owner, static_cast<QWidget*>(&screen));
    }

    void keysAndEscape()
    {
        QtPrompter prompter;
        // Each whenOpen serves one box, so the second question needs its own.
        whenOpen([](StyledMessageBox* box) { QTest::keyClick(box, Qt::Key_N); });
        QCOMPARE(prompter.ask({QStringLiteral("t"), QStringLiteral("x"), Buttons::YesNoCancel, Icon::None, 0}), Answer::No);
        whenOpen([](StyledMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(prompter.ask({QStringLiteral("t"), QStringLiteral("x"), Buttons::YesNoCancel, Icon::None, 0}), Answer::Closed);
    }

    // The choice list's buttons are Korean too, with or without Qt's translations.
    void choiceButtonsAreKorean()
    {
        QtPrompter prompter;
        QStringList seen;
        // whenOpen reacts only to a StyledMessageBox, so the list is polled for as a plain
        // QDialog. The parent frees the timer if the comparison below fails and returns before the
        // delete.
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [&seen, poll] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            poll->stop();
            for (QPushButton* b : dlg->findChildren<QPushButton*>()) seen << b->text();
            dlg->reject();
        });
        poll->start();
        QCOMPARE(prompter.choose({QStringLiteral("선택"), QString(), {QStringLiteral("하나"), QStringLiteral("둘")}, 0}), -1);
        delete poll;
        // Sorting makes the check independent of the order in which the buttons were created.
        seen.sort();
        QCOMPARE(seen, (QStringList{"취소", "확인"}));
    }

    // A language file changes nothing of the box's words: they are Korean.
    void captionsAreKoreanWhateverLanguageFile()
    {
        QTemporaryDir dir;
        const QString lng = dir.filePath(QStringLiteral("Español.lng"));
        testsupport::writeFile(lng, QStringLiteral("[Text]\r\nOTH007=Sí\r\nOTH008=\r\nOTH009=Ok\r\n").toUtf8());
        RibbonStyle style;
        QVERIFY(style.captions().load(lng));
        const std::pair<Buttons, QStringList> cases[] = {
            {Buttons::YesNoCancel, {"예", "아니오", "취소"}}, {Buttons::YesNo, {"예", "아니오"}},
            {Buttons::OkCancel, {"확인", "취소"}},            {Buttons::Ok, {"확인"}},
            {Buttons::RetryCancel, {"다시 시도", "취소"}},    {Buttons::AbortRetryIgnore, {"중단", "다시 시도", "무시"}},
        };
        for (const auto& [buttons, words] : cases) {
            // Six button sets with two styles make twelve boxes. The casts give both list entries
            // one type, which the loop needs to deduce it.
            for (const RibbonStyle* s : {static_cast<const RibbonStyle*>(&style), static_cast<const RibbonStyle*>(nullptr)}) {
                StyledMessageBox box({QStringLiteral("Warning"), QStringLiteral("x"), buttons, Icon::Question, 0}, s);
                QStringList shown;
                // The list is not sorted here, so the buttons must also be created in the order of
                // `words`.
                for (QPushButton* b : box.findChildren<QPushButton*>()) shown << b->text();
                QCOMPARE(shown, words);
            }
        }
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
