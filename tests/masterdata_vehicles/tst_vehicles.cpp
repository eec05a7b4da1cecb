/*
 * Tests the combined vehicle and staff register, the driver register's telephone handling and the
 * rules for car numbers and driver names beneath them. A vehicle is known by its number together
 * with its driver, and the number may have been stored in several spellings, so many tests put
 * rows in with one spelling and type another. The usual path is to add rows, open the register,
 * fill the boxes with typeCar or move in the list, queue an answer where a question will come and
 * click a command. Messages, stored rows and the reloaded list are then compared.
 */
#include "support/GridCells.h"
#include "VehicleFixture.h"

#include "masterdata/screens/DriverRegisterScreen.h"

#include "common/Cp949.h"
#include "masterdata/CarNumber.h"
#include "masterdata/screens/RegisterWidgets.h"
#include "masterdata/screens/TextBox.h"
#include "masterdata/screens/VehicleStaffRegister.h"
#include "masterdata/screens/VehicleScreens.h"
#include "platform/ui/AppLogo.h"
#include "platform/ui/TitleBar.h"

#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>

using namespace masterdata;

namespace {

// Fills boxes 3 to 8, which hold number, driver, tare, registration, telephone and belong. The
// telephone goes in key by key, because the box sorts out digits and hyphens as they are typed;
// the others take their text directly. The defaults "0.00" and "0" are what the emptied boxes
// show.
void typeCar(VehicleStaffRegister& s, const QString& code, const QString& name, const QString& tare = "0.00",
             const QString& rem = {}, const QString& phone = {}, const QString& belong = "0")
{
    s.carBox(3)->setText(code);
    s.carBox(4)->setText(name);
    s.carBox(5)->setText(tare);
    s.carBox(6)->setText(rem);
    // Cleared first, since typed keys are added to the text already there.
    s.carBox(7)->clear();
    QTest::keyClicks(s.carBox(7), phone);
    s.carBox(8)->setText(belong);
}

QStringList gridColumn(QTableView* g, int column)
{
    QStringList out;
    for (int r = 0; r < gridcells::rows(g); ++r) out << gridcells::cell(g, r, column);
    return out;
}

}  // namespace

class VehicleTests : public QObject {
    Q_OBJECT
private slots:
    // Outer blanks go and the rest is set to the right of four positions: "12  " becomes "  12".
    // Zeros and letters stay as typed, and "12345" is not cut, so that it can be refused and not
    // stored as another car's number.
    void carNumberHasOneStoredForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "12" << "  12";
        QTest::newRow("leading blank") << " 12" << "  12";
        QTest::newRow("leading zeros kept") << "0012" << "0012";
        QTest::newRow("trailing blank") << "12  " << "  12";
        QTest::newRow("four digits") << "1234" << "1234";
        QTest::newRow("zero") << "0000" << "0000";
        QTest::newRow("empty") << "" << "    ";
        QTest::newRow("letters kept") << "A01" << " A01";
        QTest::newRow("too long kept for the refusal") << "12345" << "12345";
    }
    void carNumberHasOneStoredForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(carNumber(typed), stored);
        // A number and its stored form count as the same car, also when it is empty, has letters
        // or is too long.
        QVERIFY(sameCarNumber(typed, stored));
    }

    // Registration's duplicate test and the issue panel compare by numeric value.
    void sameCarNumberByValue_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("zeros and blanks") << "0012" << "  12" << true;
        QTest::newRow("plain and zeros") << "12" << "012" << true;
        QTest::newRow("other number") << "12" << "13" << false;
        QTest::newRow("letters by form") << "A01" << " A01" << true;
        QTest::newRow("letters not by value") << "A01" << "A1" << false;
        QTest::newRow("empty") << "" << "0" << false;
    }
    void sameCarNumberByValue()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(sameCarNumber(a, b), same);
        // Swapping the two sides must not change the answer.
        QCOMPARE(sameCarNumber(b, a), same);
    }

    void driverNameTakesTenPositions()
    {
        // 홍길동 takes six positions, two for each Hangul character, and four blanks fill it up to
        // ten. The second name takes twelve.
        QCOMPARE(driverName(u" 홍길동 "), QStringLiteral("홍길동    "));
        // A longer name stays whole, for the stores to refuse.
        QCOMPARE(driverName(u"가나다라마바"), QStringLiteral("가나다라마바"));
    }

    // Registration asks no question; its one message says that the row was stored. The row shows
    // what happens on the way: number and driver are padded, 10.5 becomes 10.50, the registration
    // loses its outer blanks and the telephone gets its hyphens.
    void registeringStoresTheRowAndEmptiesTheBoxes()
    {
        VehicleFixture f;
        f.ctx->state.tform7 = "대한아스콘";
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        QCOMPARE(f.ctx->state.finame, QString("car"));
        QCOMPARE(s.findChild<QLabel*>("tform7")->text(), QString("대한아스콘"));
        typeCar(s, "12", "홍길동", "10.5", " 서울12가3456 ", "01012345678", "12.50");
        s.command("Command2")->click();
        QCOMPARE(f.boxTexts(), QStringList{"입력 완료!"});
        QCOMPARE(f.cars("cno, name, bincar, rem, cellphone, belong"),
                 QStringList{"  12|홍길동    |10.50|서울12가3456|010-1234-5678|12.50"});
        QCOMPARE(gridColumn(s.carGrid(), 0), QStringList{"  12"});
        QCOMPARE(f.ctx->state.car_recno, 1);
        // The boxes are ready for the next vehicle, with the two number boxes back at their
        // defaults.
        QCOMPARE(s.carBox(3)->text(), QString());
        QCOMPARE(s.carBox(4)->text(), QString());
        QCOMPARE(s.carBox(5)->text(), QString("0.00"));
        QCOMPARE(s.carBox(8)->text(), QString("0"));
    }

    // Limits count code page positions, with Hangul as two. Four Hangul fill the 8 of the driver
    // box, and so does 김A철수B with 2+1+2+2+1. The registration reaches 20 after 마, so 바 and 사 are
    // refused.
    void textBoxesTakeCodePagePositions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("driver name, 8 positions") << 4 << "가나다라마바" << "가나다라";
        QTest::newRow("driver name, mixed") << 4 << "김A철수B" << "김A철수B";
        QTest::newRow("registration, 20 positions") << 6 << "서울12가3456나다라마바사" << "서울12가3456나다라마";
    }
    void textBoxesTakeCodePagePositions()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        VehicleFixture f;
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        s.carBox(box)->clear();
        // Each character is sent as a key event that carries its text, because a Hangul character
        // has no key code of its own.
        for (QChar ch : typed) QTest::sendKeyEvent(QTest::Click, s.carBox(box), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(s.carBox(box)->text(), kept);
    }

    // A pair is taken when the number is equal by value and the typed name begins a name stored
    // under it. An empty name begins every name, so it is refused under a used number. The number
    // is compared whole: "1" is free beside "12".
    void registrationRefusesATakenPair_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same pair") << "12" << "홍길동" << true;
        QTest::newRow("zeros make the same code") << "0012" << "홍길동" << true;
        QTest::newRow("blank before the code") << " 12" << "홍길동" << true;
        QTest::newRow("name begins an existing name") << "12" << "홍" << true;
        QTest::newRow("empty name under a used code") << "12" << "" << true;
        QTest::newRow("empty code") << "" << "김철수" << true;
        QTest::newRow("second driver of the code") << "12" << "김철수" << false;
        QTest::newRow("code that only begins alike") << "1" << "홍길동" << false;
        QTest::newRow("other code") << "13" << "홍길동" << false;
    }
    void registrationRefusesATakenPair()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        VehicleFixture f;
        f.addCar("  12", "홍길동");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        typeCar(s, code, name);
        s.command("Command2")->click();
        // One row was there before, so a refusal leaves one and a success makes two.
        QCOMPARE(f.cars().size(), refused ? 1 : 2);
        QCOMPARE(f.prompter.last().text,
                 refused ? QString("이미 등록된 코드이거나 차량번호가 공란 입니다!") : QString("입력 완료!"));
    }

    // The stored numbers are not in the four-position form, one having zeros and one standing at
    // the left. The typed spellings must still be seen as the same cars, or a driver could be
    // entered twice.
    void registrationMatchesNumbersStoredInAnotherForm()
    {
        VehicleFixture f;
        f.addCar("0012", "홍길동");
        f.addCar("7", "김철수");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        for (const char* code : {"12", " 12", "0012"}) {
            typeCar(s, code, "홍길동");
            s.command("Command2")->click();
            QCOMPARE(f.prompter.last().text, QString("이미 등록된 코드이거나 차량번호가 공란 입니다!"));
        }
        typeCar(s, "007", "김철수");
        s.command("Command2")->click();
        QCOMPARE(f.prompter.last().text, QString("이미 등록된 코드이거나 차량번호가 공란 입니다!"));
        QCOMPARE(f.cars().size(), 2);
    }

    // Calls the store function directly, without a register or its list, so the refusal comes from
    // the table's present rows. It compares by value: "0012" meets "  12". Another driver under
    // the same number is let in.
    void serverRefusesAPairStoredSinceTheListWasRead()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동    ");
        CarEntry e = carEntry("0012", "홍길동", "1", "", "", "0");
        QCOMPARE(insertCar(*f.ctx, e.columns()), StoreResult::Duplicate);
        e = carEntry("12", "김철수", "1", "", "", "0");
        QCOMPARE(insertCar(*f.ctx, e.columns()), StoreResult::Done);
        QCOMPARE(f.cars().size(), 2);
        // A number that the driver register stored left-aligned.
        f.addCar("7", "이영희");
        e = carEntry("7", "이영희", "1", "", "", "0");
        QCOMPARE(insertCar(*f.ctx, e.columns()), StoreResult::Duplicate);
        QCOMPARE(f.cars().size(), 3);
    }

    // Changing is stricter than registering: the number has to agree in its zeros too, so "0012"
    // does not reach the row "  12", though registration treats them as one number. The driver
    // must agree as well, which keeps 김철수 under the same number untouched.
    void editingChangesOnlyTheRowOfCodeAndDriver()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동    ", "old");
        f.addCar("  12", "김철수    ", "other");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        typeCar(s, "12", "홍길동", "20", "서울1가1", "01099998888", "9.5");
        f.prompter.yes();
        s.command("Command4")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("수정 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("  12를 수정 합니까?"));
        QCOMPARE(f.prompter.shown()[0].icon, prompt::Icon::Question);
        QCOMPARE(f.prompter.last().text, QString("수정 완료!"));
        // With true as its last argument, cars() gives the values without their padding.
        QCOMPARE(f.cars("cno, name, bincar, rem, cellphone, belong", true),
                 (QStringList{"12|김철수|10.50|other|010-1111-2222|0.00", "12|홍길동|20.00|서울1가1|010-9999-8888|9.50"}));
        QCOMPARE(s.carBox(3)->text(), QString());

        // Another driver name, or the code with leading zeros, addresses another
        // pair: nothing changes, and the operator is told so.
        for (const auto& [code, name] : {std::pair{"12", "이영희"}, std::pair{"0012", "홍길동"}}) {
            f.prompter.clear();
            typeCar(s, code, name, "99");
            f.prompter.yes();
            s.command("Command4")->click();
            QCOMPARE(f.prompter.last().text, QString("수정된 자료가 없습니다!"));
        }
        QCOMPARE(f.cars("bincar", true), (QStringList{"10.50", "20.00"}));

        // No answers no.
        f.prompter.clear();
        typeCar(s, "12", "홍길동", "55");
        f.prompter.no();
        s.command("Command4")->click();
        // Only the question was shown; a No ends without any message.
        QCOMPARE(f.prompter.shown().size(), 1);
        QCOMPARE(f.cars("bincar", true), (QStringList{"10.50", "20.00"}));
    }

    // Blanks make no difference in finding the row: " 12" finds "12". Saving then brings number
    // and driver into their padded forms, so the row changes its spelling along with the tare.
    void editingRewritesANumberStoredInAnotherForm()
    {
        VehicleFixture f;
        f.addCar("12", "홍길동");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        typeCar(s, " 12", "홍길동", "7");
        f.prompter.yes();
        s.command("Command4")->click();
        QCOMPARE(f.cars("cno, name, bincar"), QStringList{"  12|홍길동    |7.00"});
    }

    // Deletion goes by the row highlighted in the list, not by the boxes, and removes that driver
    // alone; the other one under number 12 stays.
    void deletingRemovesTheFoundPairOnly()
    {
        VehicleFixture f;
        f.addCar("   7", "이영희");
        f.addCar("  12", "홍길동");
        f.addCar("  12", "김철수");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        // The list is sorted by number and then by driver, so 김철수 comes before 홍길동 although he was
        // added later. The padding is removed to keep the comparison short.
        QCOMPARE(gridColumn(s.carGrid(), 1).replaceInStrings(" ", ""), (QStringList{"이영희", "김철수", "홍길동"}));
        gridcells::setCurrent(s.carGrid(), 2, 0);  // 홍길동 under 12
        QCOMPARE(s.carBox(4)->text(), QString("홍길동"));
        // Boxes typed over: the row shown selected is still the one deleted.
        typeCar(s, "7", "이영희");
        f.prompter.yes();
        s.command("Command3")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("삭제 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("12 를 삭제 합니까?"));
        QCOMPARE(f.prompter.last().text, QString("삭제 완료!"));
        QCOMPARE(f.cars("cno, name", true), (QStringList{"7|이영희", "12|김철수"}));
        // The code of the row above the deleted one is chosen again.
        QCOMPARE(s.carBox(3)->text(), QString("  12"));
        QCOMPARE(s.carBox(4)->text(), QString("김철수"));
    }

    void deletingSaysSoWhenNothingWasDeleted()
    {
        VehicleFixture f;
        f.addCar("  12", "홍길동");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        // Deleted by another station since the list was read.
        QCOMPARE(f.shipment("delete from car"), 1);
        gridcells::setCurrent(s.carGrid(), 0, 0);
        f.prompter.yes();
        s.command("Command3")->click();
        QCOMPARE(f.prompter.last().text, QString("삭제된 자료가 없습니다!"));
        // With no row in the list there is nothing to delete.
        f.prompter.clear();
        f.shipment("delete from car");
        s.sortChoice()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for the operator's own choice,
        // so it is sent by hand to make the register read its list again.
        emit s.sortChoice()->activated(1);
        typeCar(s, "99", "없음");
        s.command("Command3")->click();
        // With an empty list the click ends before the question, whatever the boxes hold.
        QVERIFY(f.prompter.shown().isEmpty());
    }

    // The boxes show the row the list highlights, also after a re-read.
    void boxesFollowTheHighlightedRow()
    {
        VehicleFixture f;
        f.addCar("   7", "이영희");
        f.addCar("  12", "홍길동");
        VehicleStaffRegister s(*f.ctx);
        QCOMPARE(gridcells::currentRow(s.carGrid()), 0);
        QCOMPARE(s.carBox(4)->text(), QString("이영희"));
        gridcells::setCurrent(s.carGrid(), 1, 0);
        QCOMPARE(s.carBox(4)->text(), QString("홍길동"));
        // The new order puts 이영희 first by name, and the highlight goes from row 1 back to row 0.
        // Boxes that kept 홍길동 would no longer match the highlighted row.
        s.sortChoice()->setCurrentIndex(1);
        emit s.sortChoice()->activated(1);  // driver-name order: 이영희, 홍길동
        QCOMPARE(gridcells::currentRow(s.carGrid()), 0);
        QCOMPARE(s.carBox(3)->text().trimmed(), QString("7"));
        QCOMPARE(s.carBox(4)->text(), QString("이영희"));
    }

    // The telephone box takes every length of number, typed with or without its
    // hyphens, and stores nothing when untouched.
    void telephoneBoxStoresWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("mobile, digits") << "01012345678" << "010-1234-5678";
        QTest::newRow("mobile, hyphens") << "010-1234-5678" << "010-1234-5678";
        QTest::newRow("old mobile, digits") << "0111234567" << "011-123-4567";
        QTest::newRow("Seoul, digits") << "021234567" << "02-123-4567";
        QTest::newRow("Seoul, hyphens") << "02-123-4567" << "02-123-4567";
        QTest::newRow("Seoul, eight digits") << "0212345678" << "02-1234-5678";
        QTest::newRow("area, hyphens") << "031-123-4567" << "031-123-4567";
        QTest::newRow("area, digits") << "0311234567" << "031-123-4567";
        QTest::newRow("nationwide") << "15881234" << "1588-1234";
        QTest::newRow("letters refused") << "010a1234" << "0101234";
        QTest::newRow("untouched") << "" << "";
    }
    void telephoneBoxStoresWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        VehicleFixture f;
        VehicleStaffRegister s(*f.ctx);
        // Shown and given the focus first, so that the box handles the keys as it would at the
        // operator's desk.
        s.show();
        s.carBox(7)->setFocus();
        typeCar(s, "15", "박기사", "10.50", {}, typed);
        f.prompter.clear();
        s.command("Command2")->click();
        QCOMPARE(f.prompter.last().text, QString("입력 완료!"));
        QCOMPARE(f.rows(f.ctx->state.nhnd1, "select cellphone from car"), QStringList{stored});
    }

    // A telephone number loaded in any stored form is written back as stored when
    // only another box was changed, in the vehicle and the driver register.
    void loadedTelephoneSavesUnchanged_data()
    {
        QTest::addColumn<bool>("driverRegister");
        QTest::addColumn<QString>("stored");
        for (const bool driver : {false, true}) {
            const char* where = driver ? "driver register, " : "vehicle register, ";
            for (const char* phone : {"011-123-4567", "02-123-4567", "010-1234-5678", "0311234567", "123--4-5"})
                QTest::newRow((QByteArray(where) + phone).constData()) << driver << QString::fromUtf8(phone);
        }
    }
    void loadedTelephoneSavesUnchanged()
    {
        QFETCH(bool, driverRegister);
        QFETCH(QString, stored);
        VehicleFixture f;
        f.addCar("  12", "홍길동");
        // Written by SQL, past the telephone box, so that it stands in the table exactly as given.
        QCOMPARE(f.shipment("update car set cellphone = ?p", {{"p", stored}}), 1);
        f.prompter.yes();
        if (driverRegister) {
            DriverRegister s(*f.ctx);
            // The driver register has its first row loaded on opening; for the vehicle register
            // the row is chosen in the list.
            QCOMPARE(s.phoneBox()->text(), stored);
            s.tareBox()->setText("20");
            s.button("수정")->click();
        } else {
            VehicleStaffRegister s(*f.ctx);
            gridcells::setCurrent(s.carGrid(), 0, 0);
            QCOMPARE(s.carBox(7)->text(), stored);
            // Only the tare changes, so a difference in the telephone could come from nothing but
            // loading and saving it.
            s.carBox(5)->setText("20");
            s.command("Command4")->click();
        }
        QCOMPARE(f.cars("bincar, cellphone", true), QStringList{"20.00|" + stored});
    }

    void failedStoresAreReported()
    {
        VehicleFixture f;
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        // Done with the register already open, so the failure falls on the insert and not on
        // reading the list.
        QCOMPARE(f.shipment("drop table car"), 1);
        typeCar(s, "12", "홍길동");
        s.command("Command2")->click();
        QCOMPARE(f.prompter.last().text, QString("입력 실패!"));
    }

    void driverOrderIsKeptAfterAChange()
    {
        VehicleFixture f;
        f.addCar("   1", "하길동");
        f.addCar("   2", "가길동");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        QCOMPARE(s.sortChoice()->currentText(), QString("차 량 번호로 정렬"));
        QCOMPARE(gridColumn(s.carGrid(), 0), (QStringList{"   1", "   2"}));
        s.sortChoice()->setCurrentIndex(1);
        // Called directly in place of the operator's choice; it sets order_key and reads the list
        // in the new order.
        s.sortChanged(1);
        QCOMPARE(f.ctx->state.order_key, QString("name"));
        QCOMPARE(gridColumn(s.carGrid(), 0), (QStringList{"   2", "   1"}));
        typeCar(s, "3", "나길동");
        s.command("Command2")->click();
        // The list is read again after the insert, still by name: 나길동 falls between 가길동 and 하길동.
        // By number it would have come last.
        QCOMPARE(gridColumn(s.carGrid(), 0), (QStringList{"   2", "   3", "   1"}));
        // car_recno is the new row's place in that order, the second, though it was stored third.
        QCOMPARE(f.ctx->state.car_recno, 2);
    }

    // "1" begins the taken "12" and is still accepted, because whole codes are compared. Blanks on
    // either side do not make a code new: "12 " and " 12" are both refused.
    void staffRegistrationComparesWholeCodes()
    {
        VehicleFixture f;
        f.addStaff("12", "김영업");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        s.staffCodeBox()->setText("1");
        s.staffNameBox()->setText(" 박영업 ");
        s.staffRemarkBox()->setText("비고");
        f.prompter.yes();
        s.command("Command6")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("삭제 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("1[박영업] 를 입력 합니까?"));
        QCOMPARE(f.prompter.last().text, QString("입력 완료!"));
        QCOMPARE(f.staff(), (QStringList{"1|박영업||비고", "12|김영업||"}));
        // Unlike the vehicle boxes, the staff boxes are not emptied after an entry; they show the
        // row just added.
        QCOMPARE(s.staffCodeBox()->text(), QString("1"));

        f.prompter.clear();
        s.staffCodeBox()->setText("12 ");
        f.prompter.yes();
        s.command("Command6")->click();
        QCOMPARE(f.prompter.last().text, QString("기존 데이타가 있읍니다!"));
        QCOMPARE(insertStaff(*f.ctx, " 12", "x", ""), StoreResult::Duplicate);
        QCOMPARE(f.staff().size(), 2);
    }

    // Only name and remark are typed here. The employee number S-77 has to be carried through the
    // change, not written over with an empty value.
    void staffEditKeepsTheRowAndItsEmployeeNumber()
    {
        VehicleFixture f;
        f.addStaff("001", "김영업", "S-77", "전");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        gridcells::setCurrent(s.staffGrid(), 0, 1);
        QCOMPARE(s.staffNameBox()->text(), QString("김영업"));
        s.staffNameBox()->setText("김영수");
        s.staffRemarkBox()->setText("후");
        f.prompter.yes();
        s.command("Command10")->click();
        QCOMPARE(f.prompter.shown()[0].title, QString("수정 확인"));
        QCOMPARE(f.prompter.shown()[0].text, QString("001를 수정 합니까?"));
        QCOMPARE(f.prompter.last().text, QString("수정 완료!"));
        QCOMPARE(f.staff(), QStringList{"001|김영수|S-77|후"});

        // A code that no row holds is added.
        f.prompter.clear();
        s.staffCodeBox()->setText("002");
        f.prompter.yes();
        s.command("Command10")->click();
        QCOMPARE(f.prompter.last().text, QString("수정 완료!"));
        QCOMPARE(f.staff().size(), 2);

        f.prompter.clear();
        s.staffCodeBox()->clear();
        s.command("Command10")->click();
        // An empty code is refused before anything is stored.
        QCOMPARE(f.prompter.last().text, QString("담당자코드를 입력 하세요!"));
    }

    // Here the highlighted row decides which one is deleted, while the separate staff register
    // goes by the code typed into its box.
    void staffDeletion()
    {
        VehicleFixture f;
        f.addStaff("001", "가");
        f.addStaff("002", "나");
        f.addStaff("003", "다");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        // The first row is shown selected at opening.
        QCOMPARE(s.staffCodeBox()->text(), QString("001"));
        // A code typed into the box does not change which row is deleted.
        gridcells::setCurrent(s.staffGrid(), 2, 0);
        s.staffCodeBox()->setText("009");
        f.prompter.yes();
        s.command("Command7")->click();
        QCOMPARE(f.prompter.shown()[0].text, QString("[003]을 삭제 합니까?"));
        QCOMPARE(f.prompter.last().text, QString("삭제 완료!"));
        QCOMPARE(f.staff("d15_code"), (QStringList{"001", "002"}));
        // 003 was the last row, so the one above it, 002, is chosen again and loaded into the
        // boxes.
        QCOMPARE(s.staffCodeBox()->text(), QString("002"));
        // Staff changes leave the vehicle list alone; it had no rows and gets none.
        QCOMPARE(gridColumn(s.carGrid(), 0), QStringList{});
    }

    // The mark starts at -1, for no column. A click moves it: column 3 becomes bold, cells
    // included, and column 1 goes back to plain.
    void staffHeaderHighlightMoves()
    {
        VehicleFixture f;
        f.addStaff("001", "가");
        VehicleStaffRegister s(*f.ctx);
        gridcells::test(s.carGrid());
        gridcells::test(s.staffGrid());
        QCOMPARE(s.highlightedStaffColumn(), -1);
        s.staffHeaderClicked(1);
        QVERIFY(gridcells::headerFont(s.staffGrid(), 1).bold());
        s.staffHeaderClicked(3);
        QVERIFY(!gridcells::headerFont(s.staffGrid(), 1).bold());
        QVERIFY(gridcells::font(s.staffGrid(), 0, 3).bold());
        QCOMPARE(s.highlightedStaffColumn(), 3);
    }

    // Closing, by the button or by the title bar, hides the window, sets work back to 0 and
    // empties finame, which opening had set.
    void closingClearsTheFormTag()
    {
        VehicleFixture f;
        registerVehicleScreens(f.ctx->screens);
        for (const char* name : {"FORMS\\car", "CARENG", "SALES", "FORM\\BHAP"}) QVERIFY(f.ctx->screens.has(name));
        f.ctx->state.work = 1;
        {
            VehicleStaffRegister s(*f.ctx);
            gridcells::test(s.carGrid());
            gridcells::test(s.staffGrid());
            s.show();
            // The house look: its own title bar and the logo panel.
            QVERIFY(s.windowFlags().testFlag(Qt::FramelessWindowHint));
            auto* bar = s.findChild<TitleBar*>(QStringLiteral("titleBar"));
            QVERIFY(bar);
            QCOMPARE(bar->caption(), QStringLiteral("차량 및 담당자관리"));
            auto* logo = s.findChild<AppLogo*>(QStringLiteral("myapplogo"));
            QVERIFY(logo);
            QCOMPARE(logo->text(), QStringLiteral("차량및 영업담당자관리"));
            s.command("Command8")->click();
            QVERIFY(!s.isVisible());
        }
        {
            // The title bar's close box closes it as 닫기 does.
            f.ctx->state.work = 1;
            VehicleStaffRegister s(*f.ctx);
            s.show();
            emit s.findChild<TitleBar*>(QStringLiteral("titleBar"))->closeRequested();
            QVERIFY(!s.isVisible());
            // Read while the register still exists, so closing itself does the clearing and not
            // the destructor.
            QCOMPARE(f.ctx->state.work, 0);
        }
        QCOMPARE(f.ctx->state.work, 0);
        QCOMPARE(f.ctx->state.finame, QString());
    }
};

QTEST_MAIN(VehicleTests)
#include "tst_vehicles.moc"
