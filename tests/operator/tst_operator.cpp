// What an operator expects of every screen: Enter moves to the next field, windows fit
// the screen, and the standard dialogs speak Korean. Screenshots go to the build folder.
#include "masterdata/screens/ClientRegisterScreen.h"
#include "masterdata/screens/TextBox.h"
#include "platform/ui/AppLogo.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/Korean.h"
#include "platform/ui/ScreenFit.h"
#include "support/ContextFixture.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QString shot(QWidget& w, const QString& name)
{
    const QString dir = QStringLiteral(TEST_BUILD_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    return w.grab().save(path) ? path : QString();
}

}  // namespace

class OperatorTests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(ui::useKorean(*qApp)); }

    // A form with three boxes, a spin box, a box whose Enter is its own, and a default button.
    void enterMovesNext_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");       // the field that has the focus after the key
        QTest::addColumn<bool>("accepted");    // the default button pressed
        QTest::newRow("Enter") << "a" << int(Qt::Key_Return) << "b" << false;
        QTest::newRow("keypad Enter") << "b" << int(Qt::Key_Enter) << "n" << false;
        QTest::newRow("Enter in a spin box") << "n" << int(Qt::Key_Return) << "own" << false;
        QTest::newRow("Tab as before") << "a" << int(Qt::Key_Tab) << "b" << false;
        QTest::newRow("a box whose Enter is its own") << "own" << int(Qt::Key_Return) << "own" << true;
        QTest::newRow("a button keeps its Enter") << "ok" << int(Qt::Key_Return) << "ok" << true;
    }
    void enterMovesNext()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(bool, accepted);
        QDialog form;
        auto* layout = new QVBoxLayout(&form);
        for (const char* n : {"a", "b"}) {
            auto* e = new QLineEdit(&form);
            e->setObjectName(QString::fromLatin1(n));
            layout->addWidget(e);
        }
        auto* n = new QSpinBox(&form);
        n->setObjectName("n");
        layout->addWidget(n);
        auto* own = new QLineEdit(&form);
        own->setObjectName("own");
        own->setProperty(ui::kKeepsEnter, true);
        layout->addWidget(own);
        auto* ok = new QPushButton("확인", &form);
        ok->setObjectName("ok");
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
        layout->addWidget(ok);
        ui::enterMovesNext(&form);
        activate(form);
        auto* start = form.findChild<QWidget*>(from);
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(form.result() == QDialog::Accepted, accepted);
        if (!accepted) QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // The client register: Enter leaves the code box for the next field; the register
    // fits a small screen; a screenshot in Korean.
    void clientRegister()
    {
        testsupport::ContextFixture f;
        masterdata::ClientRegisterScreen s(*f.ctx);
        activate(s);
        QWidget* code = s.box("거래처코드");
        code->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), code);
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != code);
        QVERIFY(s.isVisible());
        auto* logo = s.findChild<AppLogo*>();
        QVERIFY(logo);
        QCOMPARE(logo->text(), QStringLiteral("거래처 / 현장관리"));
        QVERIFY(!shot(s, QStringLiteral("client-register.png")).isEmpty());
    }

    // The logo panel paints in the shared style's colours and follows its changes.
    void logoTakesTheStyle()
    {
        RibbonStyle style;
        AppLogo logo(QStringLiteral("차량및 영업담당자관리"), nullptr, &style);
        QCOMPARE(logo.objectName(), QStringLiteral("myapplogo"));
        QCOMPARE(logo.bandTop(), StyleSettings{}.backColor1);
        StyleSettings changed = style.settings();
        changed.backColor1 = QColor(1, 2, 3);
        changed.fontColor = QColor(200, 0, 0);
        style.setSettings(changed);
        QCOMPARE(logo.bandTop(), QColor(1, 2, 3));
        QCOMPARE(logo.textColour(), QColor(200, 0, 0));
        logo.resize(logo.sizeHint());
        const QImage picture = logo.grab().toImage();
        const QColor top = picture.pixelColor(picture.width() - 2, 0);  // the band's top, near the style's colour
        QVERIFY2(top.red() < 12 && top.green() < 12 && top.blue() < 12, qPrintable(top.name()));
    }

    void fitted_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("fits as placed") << QRect(0, 0, 1480, 950) << screen << QRect(0, 0, 1480, 950);
        QTest::newRow("moved back in") << QRect(540, 195, 1100, 850) << screen << QRect(500, 150, 1100, 850);
        QTest::newRow("larger than the screen") << QRect(10, 10, 1920, 1080) << screen << screen;
        QTest::newRow("below a top bar") << QRect(0, 0, 800, 600) << QRect(0, 30, 1600, 970) << QRect(0, 30, 800, 600);
        QTest::newRow("second screen") << QRect(1500, 0, 800, 600) << QRect(1600, 0, 1280, 1024) << QRect(1600, 0, 800, 600);
    }
    void fitted()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(ui::fittedInto(wanted, available), fitted);
    }

    void windowFitsItsScreen()
    {
        QWidget w;
        w.move(300, 300);
        w.resize(5000, 4000);
        ui::fitToScreen(&w);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(available.contains(QRect(w.pos(), w.size())));
    }

    // A standard dialog speaks Korean; the locale is Korean.
    void standardDialogInKorean()
    {
        QCOMPARE(QLocale().language(), QLocale::Korean);
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        activate(dialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("확인"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
        QVERIFY(!shot(dialog, QStringLiteral("colour-dialog.png")).isEmpty());
    }
};

QTEST_MAIN(OperatorTests)
#include "tst_operator.moc"
