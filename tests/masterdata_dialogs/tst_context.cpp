// What the context holds: the dialog values of its own run, and the screen and
// program registries that say so when a name is not there.
#include "context/RegistryKeys.h"
#include "masterdata/PickProtocol.h"
#include "platform/tables/DataSession.h"
#include "support/ContextFixture.h"

#include <new>

using namespace masterdata;

// Checks two properties of the context: dialog values end with the object that held them, and
// lookups of unregistered names fail visibly instead of silently.
class ContextTest : public QObject {
    Q_OBJECT
private slots:
    void secondContextAtTheSameAddressStartsClean();
    void registriesRunWhatIsRegistered();
};

void ContextTest::secondContextAtTheSameAddressStartsClean()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 26), QTime(9, 0))};
    // Raw storage lets both contexts occupy one address, so values kept elsewhere under that
    // address would show up again in the second. Placement new needs the alignment, and nothing
    // destroys the objects automatically, hence the explicit destructor calls.
    alignas(AppContext) unsigned char place[sizeof(AppContext)];

    using tables::FieldType;
    const tables::Structure plan{{"date", FieldType::Date, 8, 0}, {"code", FieldType::Numeric, 2, 0},
                                 {"SCODE", FieldType::Character, 6, 0}};
    auto* first = new (place) AppContext(dir.path(), prompter, clock);
    auto rows = std::make_unique<tables::MemoryCursor>(plan);
    // SCODE is left out here; the plan key is taken from the current row, so goTop() has to come
    // before keepPlanRow().
    rows->appendRow({QDate(2026, 12, 26), 1});
    rows->goTop();
    first->data().open(10, QStringLiteral("chul_yejung"), std::move(rows));
    keepPlanRow(*first);
    first->dialogs.retval = QStringLiteral("3456 박기사");
    first->dialogs.showDeleted = true;
    QVERIFY(first->dialogs.planKey.has_value());
    first->~AppContext();

    auto* second = new (place) AppContext(dir.path(), prompter, clock);
    QCOMPARE(static_cast<void*>(second), static_cast<void*>(first));
    QVERIFY(!second->dialogs.planKey.has_value());
    QCOMPARE(second->dialogs.retval, QString());
    QVERIFY(!second->dialogs.showDeleted);
    // A mode-0 pick of the second run finds no plan row of the first run's key.
    rows = std::make_unique<tables::MemoryCursor>(plan);
    rows->appendRow({QDate(2026, 12, 27), 2});
    rows->goTop();
    // The session takes ownership of the cursor in the next statement, so the plain pointer is
    // taken first. It stays usable while the second context lives.
    tables::Cursor* plans = rows.get();
    second->data().open(10, QStringLiteral("chul_yejung"), std::move(rows));
    second->state.ch_nolo = QStringLiteral("CHUL");
    second->state.recpos = 1;
    // The new row has another date and code than the first run's (27th and 2 against 26th and 1).
    // The pick must land on record 1, the value in recpos, and write its code 07 into SCODE there.
    QCOMPARE(completePick(*second, PickDialog::Client, {QStringLiteral("07"), {}, {}, {}, {}, {}}).planRecno, 1);
    plans->go(1);
    QCOMPARE(plans->trimmed(u"SCODE"), QStringLiteral("07"));
    second->~AppContext();
}

void ContextTest::registriesRunWhatIsRegistered()
{
    testsupport::ContextFixture f;
    AppContext& ctx = *f.ctx;
    QStringList seen;
    ctx.programs.add(keys::makeDocu, [&](AppContext&, const QStringList& args) {
        seen = args;
        return QVariant(QStringLiteral("1260305001"));
    });
    // Names are matched without regard to case: the upper-case spelling finds the entry added
    // through the key constant.
    QVERIFY(ctx.programs.has(QStringLiteral("PRG\\MAKE_DOCU")));
    QCOMPARE(ctx.programs.run(keys::makeDocu, ctx, {QStringLiteral("1"), QStringLiteral("2026.03.05")}).toString(),
             QStringLiteral("1260305001"));
    QCOMPARE(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2026.03.05")}));
    int opened = 0;
    ctx.screens.add(keys::printCheck1, [&](AppContext&) { ++opened; });
    QVERIFY(ctx.screens.open(QStringLiteral("PRG\\PRT_CHK"), ctx));
    QCOMPARE(opened, 1);
    QCOMPARE(f.prompter.shown().size(), 0);

    // A name nothing registered tells the operator and the log, for screens and programs.
    QTest::ignoreMessage(QtWarningMsg, "nothing registered under prg\\prt_chk2");
    QVERIFY(!ctx.screens.open(keys::printCheck2, ctx));
    QTest::ignoreMessage(QtWarningMsg, "nothing registered under prg\\prt_chk");
    // The same key was opened as a screen above, but screens and programs are separate registries,
    // so running it as a program fails and gives an invalid QVariant.
    QVERIFY(!ctx.programs.run(keys::printCheck1, ctx).isValid());
    QCOMPARE(f.prompter.shown().size(), 2);
    for (const ScriptedPrompter::Shown& box : f.prompter.shown()) {
        QCOMPARE(box.title, QStringLiteral("작업중지"));
        QCOMPARE(box.text, QStringLiteral("사용할 수 없는 메뉴입니다."));
    }
}

QTEST_GUILESS_MAIN(ContextTest)
#include "tst_context.moc"
