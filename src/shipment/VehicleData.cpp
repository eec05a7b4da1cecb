/*
 * Keeps the car register and the list disp_car in step for the vehicle pages. Typed boxes become a
 * register entry, the register is changed, and the list is then read again in code order, whether
 * or not the change succeeded. Registration looks for duplicates before it writes, while edit and
 * deletion ask for confirmation first. The current row of the list is shared state: boxesOf reads
 * it, and a deletion places it anew after the re-read.
 */
#include "shipment/VehicleData.h"

#include "common/Cp949.h"
#include "masterdata/CarNumber.h"
#include "masterdata/VehicleRegister.h"
#include "platform/sql/Connections.h"
#include "platform/tables/DataSession.h"

namespace shipment {

namespace {

// The driver's name is stored cut to its 10 positions (never half a syllable).
masterdata::CarEntry entryOf(const CarBoxes& b)
{
    const QString name = cp949::left(b.name.trimmed(), masterdata::kDriverNameWidth);
    return masterdata::carEntry(b.code, name, b.tare, b.rem, b.phone, b.belong);
}

void tell(AppContext& ctx, const QString& text) { ctx.prompter().tell(QString(), text); }

}  // namespace

QString sortColumn(const QString& choice) { return choice == kSortByName ? QStringLiteral("name") : QStringLiteral("cno"); }

// Any key other than "name" sorts by cno. The list is touched only after a successful read, and
// the result code goes back to the caller unchanged.
int 차량데이타(AppContext& ctx, const QString& orderKey)
{
    const int r = masterdata::readCars(ctx, kCarList, orderKey == u"name" ? QStringLiteral("name") : QStringLiteral("cno"));
    if (r == sql::Done) ctx.data().area(kCarList)->goTop();
    return r;
}

CarResult registerCar(AppContext& ctx, const CarBoxes& boxes)
{
    const masterdata::CarEntry e = entryOf(boxes);
    std::unique_ptr<tables::MemoryCursor> stored;
    // All codes are fetched because sameCarNumber decides what counts as equal, not a text
    // comparison in the query.
    if (ctx.sql().select(ctx.state.nhnd1, QStringLiteral("select cno from car"), QVariantMap{}, stored) != sql::Done) {
        tell(ctx, QStringLiteral("입력 실패!"));
        return CarResult::Failed;
    }
    // An empty code counts as taken, so both cases end in the one message that names them both.
    bool taken = boxes.code.trimmed().isEmpty();
    stored->scan([&](tables::Cursor& c) { taken = taken || masterdata::sameCarNumber(c.text(u"cno"), e.cno); });
    if (taken) {
        tell(ctx, kCarDuplicate);
        return CarResult::Refused;
    }
    const bool ok = masterdata::insertCar(ctx, e.columns()) == masterdata::StoreResult::Done;
    tell(ctx, ok ? QStringLiteral("입력 완료") : QStringLiteral("입력 실패!"));
    차량데이타(ctx, QStringLiteral("cno"));
    return ok ? CarResult::Done : CarResult::Failed;
}

CarResult editCar(AppContext& ctx, const CarBoxes& boxes, const QString& loadedName)
{
    const masterdata::CarEntry e = entryOf(boxes);
    if (!ctx.prompter().confirm(QStringLiteral("수정 확인"), e.cno + QStringLiteral("를 수정 합니까?")))
        return CarResult::Declined;
    QVariantMap columns = e.columns();
    // cno finds the row and is not written. The driver is looked up under loadedName, so the name
    // in the boxes may differ and becomes the new one.
    columns.remove(QStringLiteral("cno"));
    const bool ok = masterdata::updateCar(ctx, e.cno, masterdata::driverName(loadedName), columns) ==
                    masterdata::StoreResult::Done;
    tell(ctx, ok ? QStringLiteral("수정 완료!") : QStringLiteral("수정 실패!"));
    차량데이타(ctx, QStringLiteral("cno"));
    return ok ? CarResult::Done : CarResult::Failed;
}

CarResult deleteCarRow(AppContext& ctx, const CarBoxes& boxes)
{
    const QString code = boxes.code.trimmed();
    if (!ctx.prompter().confirm(QStringLiteral("삭제 확인"), code + QStringLiteral(" 를 삭제 합니까?")))
        return CarResult::Declined;
    // Noted before the deletion, because the re-read replaces the rows. With 10, 20, 30 listed and
    // the cursor on 20, this gives 10; on the first row skip(-1) reaches bof and the car's own
    // code stays.
    QString noted = masterdata::carNumber(code);
    if (tables::Cursor* list = ctx.data().area(kCarList); list && !list->eof()) {
        const int at = list->recno();
        list->skip(-1);
        if (!list->bof()) noted = list->text(u"cno");
        list->go(at);
    }
    const bool ok = masterdata::deleteCar(ctx, masterdata::carNumber(code), masterdata::driverName(boxes.name)) ==
                    masterdata::StoreResult::Done;
    tell(ctx, ok ? QStringLiteral("삭제 완료!") : QStringLiteral("삭제 실패!"));
    차량데이타(ctx, QStringLiteral("cno"));
    if (tables::Cursor* list = ctx.data().area(kCarList)) {
        list->goTop();
        if (!list->locate([&](const tables::Cursor& c) { return masterdata::sameCarNumber(c.text(u"cno"), noted); }))
            list->goTop();
    }
    return ok ? CarResult::Done : CarResult::Failed;
}

CarBoxes boxesOf(const AppContext& ctx)
{
    // Without a list, or past its last row, the boxes come back empty.
    CarBoxes b;
    tables::Cursor* list = ctx.data().area(kCarList);
    if (!list || list->eof()) return b;
    b.code = list->trimmed(u"cno");
    b.name = masterdata::rightTrimmed(list->text(u"name"));
    b.tare = list->number(u"bincar").toString(2);
    b.rem = list->trimmed(u"rem");
    b.phone = list->trimmed(u"cellphone");
    b.belong = list->trimmed(u"belong");
    return b;
}

}  // namespace shipment
