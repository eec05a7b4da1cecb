// A test program whose tests raise boxes and modals that nothing scripted; the
// strict-prompt tests run it and read its verdicts.
#include "support/ContextFixture.h"

// Each test builds its own fixture, so no script carries over from one to the next. The first four
// script nothing before they raise their box or modal, while scripted() queues its answers first
// and shows that the same calls then pass.
class ProbeTests : public QObject {
    Q_OBJECT
private slots:
    void notice()
    {
        testsupport::ContextFixture f;
        f.ctx->prompter().tell(QStringLiteral("알림"), QStringLiteral("저장했습니다"));
    }
    void question()
    {
        testsupport::ContextFixture f;
        f.ctx->prompter().confirm(QStringLiteral("삭제"), QStringLiteral("지울까요?"));
    }
    void pick()
    {
        testsupport::ContextFixture f;
        f.ctx->prompter().pick({QStringLiteral("목록"), {QStringLiteral("코드")}, {{QStringLiteral("1")}}, 0});
    }
    void modal()
    {
        testsupport::ContextFixture f;
        // A plain object is enough, as the runner finds scripts by name.
        QObject window;
        f.ctx->runModal(window, QStringLiteral("FORM\\GER"));
    }
    void scripted()
    {
        testsupport::ContextFixture f;
        f.prompter.yes();
        QVERIFY(f.ctx->prompter().confirm(QStringLiteral("삭제"), QStringLiteral("지울까요?")));
        // The script's 1 comes back as the result of runModal.
        f.modals.on(QStringLiteral("FORM\\GER"), [](QObject&) { return 1; });
        QObject window;
        QCOMPARE(f.ctx->runModal(window, QStringLiteral("FORM\\GER")), 1);
    }
};

QTEST_GUILESS_MAIN(ProbeTests)
#include "probe_unscripted.moc"
