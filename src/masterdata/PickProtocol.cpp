/*
 * Carries a row picked in a dialog to the places its caller expects: a buffer record, a plan
 * record or controls on the calling form. The decision is made first as a plain list of writes,
 * without touching tables or forms, and is then applied in a separate step. A completed pick joins
 * both and updates the shared program state. For picks that go into a plan, the plan row must have
 * been remembered beforehand, since its key or record number decides where the values land.
 */
#include "masterdata/PickProtocol.h"

#include "platform/tables/DataSession.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

namespace masterdata {

namespace {

constexpr int kPlanArea = 10;
constexpr int kBufferArea = 18;

// Blanks and case are ignored, so "nolo " matches.
bool statusStation(const QString& chNolo) { return chNolo.trimmed().compare(u"NOLO", Qt::CaseInsensitive) == 0; }

void add(QList<PickWrite>& w, PickTarget t, const char* name, const QVariant& v)
{
    w.append({t, QString::fromUtf8(name), v});
}

// The three routes of each dialog, as a shipping station takes them.
void bufferRoute(PickDialog d, const PickedRow& r, QList<PickWrite>& w, bool statusCement)
{
    using T = PickTarget;
    switch (d) {
    case PickDialog::Client:
        add(w, T::Buffer, "SCODE", r.code);
        add(w, T::Buffer, "SAHO", r.name);
        add(w, T::Buffer, "S_tel", r.tel);
        add(w, T::Buffer, "S_GER", r.remk);
        add(w, T::Caller, "TEXT2", r.code);
        add(w, T::Caller, "TEXT3", r.name);
        break;
    case PickDialog::Site:
    case PickDialog::Vehicle: break;
    case PickDialog::Aggregate:
        add(w, T::Buffer, "GOL", r.name);
        add(w, T::Caller, "TEXT12", r.code);
        add(w, T::Caller, "TEXT13", r.name);
        break;
    case PickDialog::Cement:
        // With statusCement the buffer keeps its SIMEN; FLY and SLAG are still written and the
        // caller still shows the new name.
        if (!statusCement) add(w, T::Buffer, "SIMEN", r.name);
        add(w, T::Buffer, "FLY", r.fly.toString());
        add(w, T::Buffer, "SLAG", r.slag.toString());
        add(w, T::Caller, "TEXT22", r.code);
        add(w, T::Caller, "TEXT21", r.name);
        break;
    case PickDialog::Admixture:
        add(w, T::Buffer, "HONHWA", r.name);
        add(w, T::Caller, "txtHCode", r.code);
        add(w, T::Caller, "txtHonhwa", r.name);
        break;
    }
}

// Only the client also writes to the form. Its two grid3 paths name cells of the current grid row,
// which writeControl resolves through the grid's model.
void planRoute(PickDialog d, const PickedRow& r, QList<PickWrite>& w)
{
    using T = PickTarget;
    switch (d) {
    case PickDialog::Client:
        add(w, T::PlanRow, "SCODE", r.code);
        add(w, T::PlanRow, "SAHO", r.name);
        add(w, T::PlanRow, "S_tel", r.tel);
        add(w, T::PlanRow, "S_GER", r.remk);
        add(w, T::Caller, "grid3.column2.text1", r.code);
        add(w, T::Caller, "grid3.column3.text1", r.name);
        break;
    case PickDialog::Site:
    case PickDialog::Vehicle: break;
    case PickDialog::Aggregate:
        add(w, T::PlanRow, "GNO", r.code);
        add(w, T::PlanRow, "GOL", r.name);
        break;
    case PickDialog::Cement:
        add(w, T::PlanRow, "SNO", r.code);
        add(w, T::PlanRow, "SIMEN", r.name);
        add(w, T::PlanRow, "FLY", r.fly.toString());
        add(w, T::PlanRow, "SLAG", r.slag.toString());
        break;
    case PickDialog::Admixture:
        add(w, T::PlanRow, "hNO", r.code);
        add(w, T::PlanRow, "HONHWA", r.name);
        break;
    }
}

// Writes controls only, no table fields. For aggregate, cement and admixture just the name is
// passed on, not the code.
void panelRoute(PickDialog d, const PickedRow& r, QList<PickWrite>& w)
{
    using T = PickTarget;
    switch (d) {
    case PickDialog::Client:
        add(w, T::Caller, "yej_input1.TEXT18", r.code);
        add(w, T::Caller, "yej_input1.TEXT19", r.name);
        add(w, T::Caller, "yej_input1.TEXT33", r.tel);
        add(w, T::Caller, "yej_input1.TEXT34", r.remk);
        break;
    case PickDialog::Site:
        add(w, T::Caller, "yej_input1.TEXT20", r.code);
        add(w, T::Caller, "yej_input1.TEXT21", r.name);
        break;
    case PickDialog::Aggregate: add(w, T::Caller, "yej_input1.TEXT22", r.name); break;
    case PickDialog::Cement: add(w, T::Caller, "yej_input1.TEXT23", r.name); break;
    case PickDialog::Admixture: add(w, T::Caller, "yej_input1.txtHonhwa", r.name); break;
    case PickDialog::Vehicle: break;
    }
}

// Looks through the direct children before going deeper, so of two controls with the same name the
// one directly under the parent wins.
QObject* childNamed(QObject* parent, const QString& name)
{
    for (QObject* c : parent->children())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    for (QObject* c : parent->children())
        if (QObject* f = childNamed(c, name)) return f;
    return nullptr;
}

// Gives dates in ISO form and other values trimmed, so the key saved by keepPlanRow and the fields
// compared in planTarget have the same form. A missing field gives an empty text.
QString fieldKeyText(const tables::Cursor& c, const char* field)
{
    const int f = c.fieldIndex(QString::fromUtf8(field));
    if (f < 0) return {};
    const QVariant v = c.value(f);
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return c.text(QString::fromUtf8(field)).trimmed();
}

// Record number of the plan row a mode-0 pick goes into; 0 when there is none.
int planTarget(AppContext& ctx, tables::Cursor& plans)
{
    const DialogValues& dv = ctx.dialogs;
    // A pick that finds no row leaves the caller's plan where it stood.
    const int at = plans.eof() ? 0 : plans.recno();
    // Puts the cursor back where it was before reporting no row; 0 in `at` means it stood at end
    // of file.
    auto none = [&] {
        if (at > 0) plans.go(at);
        return 0;
    };
    // A kept key outranks recpos. If no row matches it, the record number is not tried instead, so
    // the values cannot land in a different plan.
    if (dv.planKey) {
        const PickPlanRow k = *dv.planKey;
        const QString date = k.date.isValid() ? k.date.toString(Qt::ISODate) : QString();
        const bool found = plans.locate([&](const tables::Cursor& c) {
            auto same = [&](const char* field, const QString& want) {
                // A field the table does not have counts as equal, so a plan without 공장코드 is
                // matched by the remaining fields.
                return c.fieldIndex(QString::fromUtf8(field)) < 0 || fieldKeyText(c, field) == want.trimmed();
            };
            return same("date", date) && same("code", k.code) && same("법인코드", k.entity) && same("공장코드", k.plant);
        });
        return found ? plans.recno() : none();
    }
    const int rec = ctx.state.recpos;
    // Checked before moving: recpos 0, or a number past the last record, returns with the cursor
    // untouched.
    if (rec < 1 || rec > plans.recordCount()) return 0;
    plans.go(rec);
    if (plans.eof() || plans.isDeleted()) return none();
    return rec;
}

// Fields the table lacks are skipped, so one list of writes can serve tables with different
// fields.
void replaceIfThere(tables::Cursor& c, const QString& field, const QVariant& v)
{
    const int f = c.fieldIndex(field);
    if (f >= 0) c.replace(f, v);
}

}  // namespace

// The tests run from strongest to weakest: selectOnly gives no writes, head 10 only closes, and
// then station, waybill flags and head pick the route. Cases that match none return an empty list.
PickDecision decidePick(const PickCase& c, const PickedRow& row)
{
    PickDecision d;
    if (c.selectOnly) return d;
    if (c.head == 10) {
        d.closeOnly = true;
        return d;
    }
    const bool status = statusStation(c.ch_nolo);
    const bool waybill = c.임의발행 == 1 || c.수정발행 == 1;
    switch (c.dialog) {
    case PickDialog::Client:
        // The waybill route comes first, even at a NOLO station. Without it, such a station with
        // head 0 gets no writes, while head 5 fills the panel anywhere.
        if (waybill) bufferRoute(c.dialog, row, d.writes, false);
        else if (c.head == 0 && !status) planRoute(c.dialog, row, d.writes);
        else if (c.head == 5) panelRoute(c.dialog, row, d.writes);
        break;
    case PickDialog::Site:
        if (status) break;
        if (c.head == 5) panelRoute(c.dialog, row, d.writes);
        break;
    case PickDialog::Vehicle: break;  // the vehicle dialog hands its pick back in retval
    case PickDialog::Aggregate:
    case PickDialog::Cement:
    case PickDialog::Admixture:
        if (status) {
            // At a NOLO station only 임의발행 leads to this route; 수정발행 alone goes on to the head 5
            // test.
            if (c.임의발행 == 1) {
                bufferRoute(c.dialog, row, d.writes, c.dialog == PickDialog::Cement);
                // An aggregate here keeps only its TEXT12 and TEXT13 writes. Cement keeps its
                // buffer writes, as FLY and SLAG are still stored.
                if (c.dialog != PickDialog::Cement)
                    d.writes.removeIf([](const PickWrite& w) { return w.target == PickTarget::Buffer; });
            } else if (c.head == 5) {
                panelRoute(c.dialog, row, d.writes);
            }
        } else if (waybill) {
            bufferRoute(c.dialog, row, d.writes, false);
        } else if (c.head == 0) {
            planRoute(c.dialog, row, d.writes);
        } else if (c.head == 5) {
            panelRoute(c.dialog, row, d.writes);
        }
        break;
    }
    return d;
}

// Copies the deciding values out of the context, so decidePick depends on its arguments alone.
PickCase pickCaseOf(const AppContext& ctx, PickDialog dialog)
{
    const ProgramState& s = ctx.state;
    return {dialog, s.head, s.임의발행, s.수정발행, s.ch_nolo, ctx.dialogs.selectOnly};
}

void keepPlanRow(AppContext& ctx)
{
    tables::Cursor* plans = ctx.data().area(kPlanArea);
    DialogValues& dv = ctx.dialogs;
    // Both traces are cleared, so a later pick finds no target instead of writing into a plan
    // remembered earlier.
    if (!plans || plans->eof()) {
        ctx.state.recpos = 0;
        dv.planKey.reset();
        return;
    }
    ctx.state.recpos = plans->recno();
    PickPlanRow k;
    const int df = plans->fieldIndex(u"date");
    if (df >= 0) k.date = plans->value(df).toDate();
    k.code = fieldKeyText(*plans, "code");
    k.entity = fieldKeyText(*plans, "법인코드");
    k.plant = fieldKeyText(*plans, "공장코드");
    dv.planKey = k;
}

// Each part is searched below the control found for the part before: "yej_input1.TEXT18" finds the
// panel, then TEXT18 inside it. An empty path returns the form itself.
QObject* findControl(QObject* form, const QString& path)
{
    QObject* at = form;
    for (const QString& part : path.split(u'.', Qt::SkipEmptyParts)) {
        if (!at) return nullptr;
        at = childNamed(at, part);
    }
    return at;
}

bool writeControl(QObject* form, const QString& path, const QString& value)
{
    if (!form) return false;
    const QStringList parts = path.split(u'.', Qt::SkipEmptyParts);
    // A grid cell of the current row: grid<n>.column<k>.text1. A grid is a control
    // holding its item model and selection model as direct children.
    if (parts.size() == 3 && parts[1].startsWith(u"column", Qt::CaseInsensitive)) {
        if (QObject* grid = findControl(form, parts[0])) {
            auto* model = grid->findChild<QAbstractItemModel*>(QString(), Qt::FindDirectChildrenOnly);
            QItemSelectionModel* selection = nullptr;
            // The selection model must belong to the model found above, otherwise its current row
            // would refer to other data.
            for (auto* s : grid->findChildren<QItemSelectionModel*>(QString(), Qt::FindDirectChildrenOnly))
                if (model && s->model() == model) selection = s;
            if (selection) {
                // Columns in the path count from 1, in the model from 0: "column2" gives 1. Text
                // without a number gives -1 and is turned away below.
                const int col = parts[1].mid(6).toInt() - 1;
                const int row = selection->currentIndex().row();
                if (row < 0 || col < 0 || col >= model->columnCount()) return false;
                return model->setData(model->index(row, col), value);
            }
        }
    }
    QObject* c = findControl(form, path);
    if (!c) return false;
    // Qt returns false when the control declares no "text" property, so such a control is not
    // reported as written.
    return c->setProperty("text", value);
}

// Tables are written before controls. A work area is selected only after its record was written,
// so a pick without a target leaves the selection alone.
PickOutcome applyPick(AppContext& ctx, const PickDecision& d)
{
    PickOutcome out;
    bool anyPlan = false, anyBuffer = false;
    for (const PickWrite& w : d.writes) {
        anyPlan |= w.target == PickTarget::PlanRow;
        anyBuffer |= w.target == PickTarget::Buffer;
    }
    if (anyPlan) {
        if (tables::Cursor* plans = ctx.data().area(kPlanArea)) {
            const int rec = planTarget(ctx, *plans);
            if (rec > 0) {
                // planTarget has already found the row; fixing the position here keeps the
                // replaces on that record.
                plans->go(rec);
                for (const PickWrite& w : d.writes)
                    if (w.target == PickTarget::PlanRow) replaceIfThere(*plans, w.name, w.value);
                out.planRecno = rec;
                ctx.data().select(kPlanArea);
            }
        }
    }
    if (anyBuffer) {
        tables::Cursor* buf = ctx.data().area(kBufferArea);
        if (buf && !buf->eof()) {
            for (const PickWrite& w : d.writes)
                if (w.target == PickTarget::Buffer) replaceIfThere(*buf, w.name, w.value);
            out.bufferWritten = true;
            ctx.data().select(kBufferArea);
        }
    }
    QObject* form = ctx.state.form_chk.data();
    // A null form makes each control write fail, and only names that were really written are
    // reported.
    for (const PickWrite& w : d.writes)
        if (w.target == PickTarget::Caller && writeControl(form, w.name, w.value.toString())) out.controls << w.name;
    return out;
}

PickOutcome completePick(AppContext& ctx, PickDialog dialog, const PickedRow& row)
{
    const PickDecision d = decidePick(pickCaseOf(ctx, dialog), row);
    PickOutcome out;
    // A select-only dialog ends edit mode but leaves head and the code fields as they were.
    if (ctx.dialogs.selectOnly) {
        ctx.state.isediting = false;
        return out;
    }
    // With closeOnly the codes stay unchanged, though head is still reset below.
    if (!d.closeOnly) {
        out = applyPick(ctx, d);
        ProgramState& s = ctx.state;
        // Set whether or not a write found its target, so the caller can read the picked code from
        // the state.
        s.ccode = row.code;
        if (dialog == PickDialog::Aggregate) s.ggno = row.code;
        if (dialog == PickDialog::Cement) {
            s.ssno = row.code;
            s.ffly = row.fly;
            s.sslag = row.slag;
        }
    }
    ctx.state.isediting = false;
    ctx.state.head = 0;
    return out;
}

// Only the value 1 counts as running; a single one of these flags is enough.
bool waybillOperationRunning(const ProgramState& s)
{
    return s.임의발행 == 1 || s.수정발행 == 1 || s.송장입력수정 == 1 || s.회차발행 == 1 || s.재발행 == 1 || s.삭제복구 == 1;
}

}  // namespace masterdata
