/*
 * Registers the pick-and-edit dialogs under their screen keys and implements the vehicle dialog,
 * which lists work area 5. A caller first places the area's record pointer, by digits or by record
 * number, and runVehicleDialog then shows the dialog modally. The constructor copies that position
 * into car_recno, which serves as the highlighted row from then on. Picking moves the cursor to
 * that row and leaves the result text in retval, which the opener returns. Cell edits and
 * deletions go to the database first and touch the list's cursor only after they succeed.
 */
#include "masterdata/screens/DialogScreens.h"
#include "context/RegistryKeys.h"

#include "masterdata/screens/ClientSiteDialogs.h"
#include "masterdata/screens/MaterialDialogs.h"
#include "masterdata/VehicleRegister.h"
#include "platform/tables/DataSession.h"
#include "shell/DataRouting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

// The entries capture nothing and read the context when they run, so a caller sets CAR_RECNO just
// before opening the vehicle dialog, not at registration. The three material keys share one opener
// and differ only in the kind they pass.
void registerDialogScreens(ScreenRegistry& screens)
{
    screens.add(keys::clientDialog, [](AppContext& ctx) { openClientDialog(ctx); });
    screens.add(keys::siteDialog, [](AppContext& ctx) { openSiteDialog(ctx); });
    screens.add(keys::aggregateDialog, [](AppContext& ctx) { openMaterialDialog(ctx, PickDialog::Aggregate); });
    screens.add(keys::cementDialog, [](AppContext& ctx) { openMaterialDialog(ctx, PickDialog::Cement); });
    screens.add(keys::admixtureDialog, [](AppContext& ctx) { openMaterialDialog(ctx, PickDialog::Admixture); });
    // Opened by name, the dialog starts on the row the caller set in CAR_RECNO.
    screens.add(keys::vehicleDialog, [](AppContext& ctx) { openVehicleDialogAt(ctx, ctx.state.car_recno); });
}

VehicleDialog::VehicleDialog(AppContext& ctx, QWidget* parent) : PickEditDialog(ctx, PickDialog::Vehicle, parent)
{
    setObjectName(QStringLiteral("car"));
    setWindowTitle(QStringLiteral("차량관리"));
    title_->setText(ctx.state.isediting ? QStringLiteral("차량 관리") : QStringLiteral("차량 선택"));
    setColumns({{QStringLiteral("차량번호"), QStringLiteral("cno"), 70},
                {QStringLiteral("기사명"), QStringLiteral("name"), 120},
                {QStringLiteral("공차중량"), QStringLiteral("bincar"), 80},
                {QStringLiteral("전화번호"), QStringLiteral("cellphone"), 120}});
    pick_ = new QPushButton(this);
    pick_->setObjectName(QStringLiteral("Command1"));
    // Qt makes a push button inside a dialog auto-default, so without this Enter could press the
    // pick button.
    pick_->setAutoDefault(false);
    auto* lay = titleAndListLayout(pick_);
    lay->addWidget(modeButton_);
    connect(pick_, &QPushButton::clicked, this, [this] { pickHighlighted(); });
    // The button passes -1, the code the lookup boxes use for F2.
    connect(modeButton_, &QPushButton::clicked, this, [this] { gkey_chk(-1, 0, tableWord(), 1, this); });
    tables::Cursor* cars = source();
    // The highlight starts where the opener left the cursor. No table, or a cursor at its end,
    // gives 0, which pickHighlighted takes as "do not move".
    ctx.state.car_recno = (cars && !cars->eof()) ? cars->recno() : 0;
    applyOpeningStyle(modecolor::highlight());
    fillGrid();
    grid_->setFocus();
}

tables::Cursor* VehicleDialog::source() const { return context().data().area(5); }
int& VehicleDialog::highlightVar() { return context().state.car_recno; }

PickedRow VehicleDialog::readPicked() const
{
    const tables::Cursor* c = source();
    return {c->text(u"cno"), c->trimmed(u"name"), {}, {}, {}, {}};
}

void VehicleDialog::pickHighlighted()
{
    AppContext& ctx = context();
    tables::Cursor* c = source();
    if (c) {
        const int hl = highlightVar();
        // A highlight beyond the table falls back to the last row: with 12 records, 15 picks
        // record 12, 7 picks record 7, and 0 leaves the cursor where it stands.
        if (hl > c->recordCount()) c->goBottom();
        else if (hl > 0) c->go(hl);
    }
    // The result text is handed back in every mode, mode 10 included.
    ctx.dialogs.retval = (c && !c->eof()) ? vehicleResult(c->text(u"cno"), c->text(u"name")) : QString();
    ctx.state.isediting = false;
    ctx.state.head = 0;
    closeDialog();
}

void VehicleDialog::deleteCurrentRow()
{
    tables::Cursor* c = source();
    if (!c || c->eof()) return;
    // Several drivers may share a car number: the row is the number with its driver.
    const int r = shell::데이타처리(context(), QString(), QStringLiteral("car"), QStringLiteral("cno = ?cno and name = ?name"), {},
                                   QStringLiteral("D"),
                                   sql::lookupFrom({{QStringLiteral("cno"), c->text(u"cno")}, {QStringLiteral("name"), c->text(u"name")}}));
    // The list row goes only after the database reports 1, so a failed deletion leaves the list
    // unchanged.
    if (r != 1) {
        context().prompter().tell(QString(), QStringLiteral("삭제 실패!"));
        return;
    }
    c->deleteRecord();
    fillGrid();
}

// Returns true when the edit may stand. A field outside the four stored columns is accepted
// without any write. When the name changes from A to B, the row is found by the cursor's number
// and the old name A.
bool VehicleDialog::storeCell(int, const QString& field, const QVariant& value, const QVariant& old)
{
    static const QStringList columns{QStringLiteral("cno"), QStringLiteral("name"), QStringLiteral("bincar"),
                                     QStringLiteral("cellphone")};
    const QString col = field.toLower();
    if (!columns.contains(col)) return true;
    tables::Cursor* c = source();
    // The row is its number with its driver, both as they were before this edit.
    const QString keyCno = col == u"cno" ? old.toString() : c->text(u"cno");
    const QString keyName = col == u"name" ? old.toString() : c->text(u"name");
    QVariant stored;
    const StoreResult r = storeCarCell(context(), keyCno, keyName, col, value.toString(), &stored);
    if (r == StoreResult::Failed) context().prompter().tell(QString(), QStringLiteral("수정 실패!"));
    if (r == StoreResult::NothingFound) context().prompter().tell(QString(), QStringLiteral("수정된 자료가 없습니다!"));
    // Results other than the two reported above, such as Refused, also reject the edit, but
    // without a message from here.
    if (r != StoreResult::Done) return false;
    // The list holds the stored form (the number right-justified).
    c->replace(field, stored);
    return true;
}

QString openVehicleDialog(AppContext& ctx, const QString& digits)
{
    positionVehicle(ctx, digits);
    return runVehicleDialog(ctx);
}

QString openVehicleDialogAt(AppContext& ctx, int recno)
{
    tables::Cursor* cars = ctx.data().area(5);
    // A record number outside the table, such as a leftover after deletions, is not passed to go.
    if (cars && recno > 0 && recno <= cars->recordCount()) cars->go(recno);
    else if (cars) cars->goTop();
    return runVehicleDialog(ctx);
}

QString runVehicleDialog(AppContext& ctx)
{
    // The cast gives null when form_chk holds no widget, and the dialog then opens without a
    // parent.
    VehicleDialog dlg(ctx, qobject_cast<QWidget*>(ctx.state.form_chk.data()));
    ctx.state.ed_name = &dlg;
    ctx.runModal(dlg, keys::vehicleDialog);
    return ctx.dialogs.retval;
}

}  // namespace masterdata
