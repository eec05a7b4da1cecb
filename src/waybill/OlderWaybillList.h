#pragma once
// The ready-mix edition's older list of the day's waybills (sujung1): the day files it
// works on, its working copy of the selected plan's waybills, and the load, time and car
// corrections that its grid cells make. No widgets: the screen maps its grid's cell
// events onto these calls.
#include "context/AppContext.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace tables { class Cursor; class Table; }

namespace waybill {

// The grid's columns in display order: heading and field of the day's waybill file.
struct OlderListColumn {
    QString heading;
    QString field;
};
const QList<OlderListColumn>& olderListColumns();
// Column numbers the corrections hang on.
namespace olderlist {
inline constexpr int Cono = 0, Code = 1, Lube = 8, Nuge2 = 9, Time = 11, Cno = 12, Name = 13;
}

// Work areas of the list.
inline constexpr int kWaybillArea = 4, kPlanArea = 10, kCarArea = 5, kCopyArea = 13;

// The plan `code` of the day's plan file gets ch, nuge and jan afresh from the live
// waybills (chek neither 1 nor 5) that the day's waybill file shows. False when the
// plan file has no such plan.
bool recomputeDayPlan(const tables::Cursor& waybills, tables::Cursor& plans, int code);

// A time as the list takes it: four digits HHMM, 0000 to 2359.
bool isListTime(const QString& text);

class OlderWaybillList {
public:
    explicit OlderWaybillList(AppContext& ctx);
    ~OlderWaybillList();
    OlderWaybillList(const OlderWaybillList&) = delete;
    OlderWaybillList& operator=(const OlderWaybillList&) = delete;

    // Opens today's waybill and plan files, the vehicles and the working copy into their
    // areas, filters the waybills by entity and fills the copy with the plan `yyecode`.
    // A file that is missing, damaged, lacks a field or is held elsewhere: a stop box,
    // false, and nothing written.
    bool open();
    bool isOpen() const { return open_; }

    tables::Cursor* waybills() const;
    tables::Table* copy() const;

    // The grid wrote `field` of the waybill at `recno`; the copy follows, and the plans
    // of the old and new plan number are noted as changed.
    void cellStored(int recno, const QString& field, const QVariant& old);
    // The copy's current row follows the grid's (left at EOF for a waybill it lacks).
    void follow(int recno);
    // Copy record of a waybill, 0 when the copy does not hold it.
    int copyRowOf(int recno) const;

    // The load correction: entering the load cell, entering and leaving the total cell.
    void enterLoadCell(int recno);
    void enterTotalCell(int recno);
    void leaveTotalCell(int recno);
    // Enter in the time cell.
    void timeEntered(int recno);
    // Entering the car cell, and Enter in it with the typed text. `host` goes into
    // form_chk for the vehicle pick. False when the pick gave nothing: the car stays.
    void enterCarCell(int recno);
    bool carEntered(int recno, const QString& typed, QObject* host);

    // 삭  제: the key program with code 7 on the waybill; true when it was deleted.
    bool deleteWaybill(int recno);
    // 회차발행 (-1) and 재 발 행 (-2): handed to the key program as they are.
    void keyProgram(int code);

    // Sorts the waybills by the column's key; false for a column that does not sort.
    bool sortBy(int column);

    // Closing: the modes cleared, every changed plan recomputed from its live waybills,
    // the main screen's totals redrawn, the area selected before put back.
    void close();

    Decimal rememberedLoad() const { return jsuLube_; }
    const QString& rememberedCar() const { return jsuCno_; }
    const std::set<int>& changedPlans() const { return changed_; }

private:
    void fillCopy();
    void markCorrected(int recno);
    void recomputePlan(int code);
    tables::Cursor* plans() const;

    AppContext& ctx_;
    bool open_ = false;
    std::vector<int> copyRows_;  // waybill record of each copy record
    std::set<int> changed_;      // plans whose waybills changed
    Decimal jsuLube_;
    int jsuRecno_ = 0;           // the waybill jsuLube_ was taken from
    QString jsuCno_;
};

// The console's "거래처송장관리": 수정발행 set to 1, the list opened by name.
void 거래처송장관리(AppContext& ctx);

}  // namespace waybill
