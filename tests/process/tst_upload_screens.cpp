// The upload buttons of the process screen (Text1 follows the sending) and the two
// mix-design buttons of the set-up screen, built disabled and pressed through their handlers.
#include "process/screens/ProcessScreen.h"
#include "process/screens/SetUpScreen.h"
#include "context/RegistryKeys.h"
#include "platform/sql/Embedded.h"
#include "UnitFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace process;
using namespace unittest;

namespace {

// Connects the quality database into state.nhnd2 and puts two mix designs in place. quality()
// reads through that same connection, so a test sees the rows an upload left there.
struct Buttons : UnitFixture {
    Buttons()
    {
        ctx->state.V_법인코드 = QStringLiteral("001");
        ctx->state.V_공장코드 = QStringLiteral("001");
        ctx->state.amsx = QStringList{"1", "2", "3"};
        ctx->state.nhnd2 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Quality);
        registerSetUpScreens(ctx->screens);
        registerProcessScreens(ctx->screens);
        folder();
        designs({design("0012", QStringLiteral("WC-12")), design("0014", QStringLiteral("BB-14"))});
    }
    QStringList quality(const QString& stmt) { return rows(ctx->state.nhnd2, stmt, {}); }
    // Matches the object name or the caption, so Command3 and 배합(판넬) are both found with one call.
    // The first match wins; null comes back when no button fits, so check the result before using
    // it.
    QPushButton* button(QWidget& w, const QString& name)
    {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->objectName() == name || b->text() == name) return b;
        return nullptr;
    }
};

}  // namespace

class UploadScreensTest : public QObject {
    Q_OBJECT

private slots:
    void processScreenButtons()
    {
        Buttons f;
        Row b1{{"time", "08:01:13"}, {"bno", "1"}, {"on4", 1}, {"sno", 12}, {"m3", "3"}, {"type", "WC-12"}, {"gtot", "3000"}};
        Row b2 = b1;
        // insert() replaces the value of a key that is already there, so the two rows differ in
        // bno alone and make batches 1 and 2.
        b2.insert(QStringLiteral("bno"), "2");
        f.write(batchTableName(f.hogi, kDay), {b1, b2}, batchTableTemplate(f.hogi));
        f.flush();
        testsupport::writeFile(f.ctx->folder.resolve(printFileName(f.hogi, kDay)), "print\r\n");
        QVERIFY(openSetUp(*f.ctx, f.hogi, f.guard));
        setWorkDate(*f.ctx, kDay);
        f.modals.on(kProcessInstance, [&](QObject& w) {
            // The checks sit in an inner lambda without a result because a failing QVERIFY or
            // QCOMPARE does a bare return, while the modal handler itself has to return an int.
            [&] {
                auto& s = static_cast<ProcessScreen&>(w);
                QPushButton* whole = f.button(s, QStringLiteral("Command3"));
                QVERIFY(whole && whole->isEnabled());
                QCOMPARE(f.button(s, QStringLiteral("Command8"))->text(), QStringLiteral("온도 전송"));
                // The answer is set before the click, since click() runs the button's handler
                // before it returns and the question is asked in there.
                f.prompter.yes();
                whole->click();
                // The text is overwritten batch by batch, so the last of the two batches is what
                // remains.
                QCOMPARE(s.progress()->text(), QStringLiteral("2024.05.03 2번 배치 전송중"));
                QCOMPARE(f.prompter.last().title, QStringLiteral("전송요청"));
                f.prompter.yes();
                f.button(s, QStringLiteral("Command10"))->click();
                // After both buttons each batch has two rows, GUBUN 0 and 1. The order by rowid
                // also pins that batch 1 is complete before batch 2 begins.
                QCOMPARE(f.quality("select bno, GUBUN from ds1000000 order by rowid"),
                         (QStringList{"1|0", "1|1", "2|0", "2|1"}));
                QCOMPARE(f.quality("select gubun from wBatcher"), (QStringList{"1", "3"}));
                s.reject();
            }();
            return 0;
        });
        QVERIFY(f.ctx->screens.open(keys::processScreen1, *f.ctx));
    }

    void setUpScreenButtons()
    {
        Buttons f;
        f.flush();
        f.modals.on(kSetUpInstance, [&](QObject& w) {
            [&] {
                auto& s = static_cast<SetUpScreen&>(w);
                QPushButton* panel = f.button(s, QStringLiteral("배합(판넬)"));
                QPushButton* products = f.button(s, QStringLiteral("배합(출하)"));
                QVERIFY(panel && products);
                QVERIFY(!panel->isEnabled());
                QVERIFY(!products->isEnabled());
                f.prompter.yes();
                // click() does nothing on a disabled button, so the handler is called directly,
                // here and for the products below.
                s.uploadToPanel();
                QCOMPARE(f.quality("select msx, code, type from Mdesign order by rowid"),
                         (QStringList{"99|0012|WC-12", "99|0014|BB-14"}));
                f.prompter.yes();
                s.uploadToProducts();
                QCOMPARE(f.prompter.last().text, QStringLiteral("출하 규격 업로드 완료."));
                // Sorted by code, so the order in which the upload inserts the designs does not
                // matter here.
                QCOMPARE(f.salesRows("select d14_code, d14_name from tovr140 order by d14_code"),
                         (QStringList{"0012|WC-12", "0014|BB-14"}));
                s.reject();
            }();
            return 0;
        });
        QVERIFY(f.ctx->screens.open(keys::production1, *f.ctx));
    }
};

// The screens are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(UploadScreensTest)
#include "tst_upload_screens.moc"
