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
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* box = qobject_cast<StyledMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}
}  // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void timeOutAnswersMinusOne()
    {
        RibbonStyle style;
        QtPrompter prompter(nullptr, &style);
        bool hadProgress = false;
        whenOpen([&](StyledMessageBox* box) { hadProgress = box->progressBar() != nullptr; });
        QElapsedTimer t;
        t.start();
        const Answer a = prompter.ask({QStringLiteral("입력 확인"), QStringLiteral("등록하시겠습니까?"), Buttons::YesNo,
                                       Icon::Question, 200});
        QCOMPARE(int(a), -1);
        QVERIFY(t.elapsed() >= 190);
        QVERIFY(t.elapsed() < 5000);
        QVERIFY(hadProgress);
    }

    void progressBarFollowsStyle()
    {
        RibbonStyle style;
        style.setProgressOnTimedBoxes(false);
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
            if (press == 0) box->close();
            else box->button(Answer(press))->click();
        });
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
        QTimer::singleShot(0, &screen, [&] {
            whenOpen([&](StyledMessageBox* box) {
                owner = box->parentWidget();
                box->close();
            });
            prompter.ask({QStringLiteral("종료 확인"), QStringLiteral("송장 인쇄 하시겠습니까?"), Buttons::YesNo, Icon::Question, 0});
            screen.reject();
        });
        screen.exec();
        QCOMPARE(owner, static_cast<QWidget*>(&screen));
    }

    void keysAndEscape()
    {
        QtPrompter prompter;
        whenOpen([](StyledMessageBox* box) { QTest::keyClick(box, Qt::Key_N); });
        QCOMPARE(prompter.ask({QStringLiteral("t"), QStringLiteral("x"), Buttons::YesNoCancel, Icon::None, 0}), Answer::No);
        whenOpen([](StyledMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(prompter.ask({QStringLiteral("t"), QStringLiteral("x"), Buttons::YesNoCancel, Icon::None, 0}), Answer::Closed);
    }

    void captionsFromLanguageFile()
    {
        QTemporaryDir dir;
        const QString lng = dir.filePath(QStringLiteral("Español.lng"));
        testsupport::writeFile(lng, QStringLiteral("[Text]\r\nOTH007=Sí\r\nOTH008=\r\n").toUtf8());
        RibbonStyle style;
        QVERIFY(style.captions().load(lng));
        StyledMessageBox box({QStringLiteral("Warning"), QStringLiteral("x"), Buttons::YesNoCancel, Icon::Question, 0}, &style);
        QCOMPARE(box.button(Answer::Yes)->text(), QStringLiteral("Sí"));
        QCOMPARE(box.button(Answer::No)->text(), QStringLiteral("&No"));
        QCOMPARE(box.button(Answer::Cancel)->text(), QStringLiteral("&Cancel"));
        QVERIFY(!box.button(Answer::Ok));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
