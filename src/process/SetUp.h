#pragma once
// The production set-up of a mixer unit (super, super2): its settings and work tables
// opened into their work areas, the mix set chosen, the mix designs listed.
#include "context/AppContext.h"

#include <QDate>
#include <QString>

namespace shell { class ErrorGuard; }
namespace tables { class Table; }

namespace process {

// Captions and names of the set-up screens.
QString setUpCaption(const QString& hogi);  // "Brisel(1) 기초관리"

// The set-up's opening. Every settings table of the unit is opened (HAB exclusively)
// before any work area changes: a missing or refused one goes to the guard naming the
// file and the engine's message, and nothing is made, no area changes, false. Then the
// missing templates are made from their definitions, REV and SUPPAN become copies of
// their templates, HAB is emptied, and the set of PP's first row (1 when it is not a
// positive number) is opened as MDESIGN; mmsx and MMSX_org take it. hogi is set first,
// ddate and start_date become today.
bool openSetUp(AppContext& ctx, const QString& hogi, shell::ErrorGuard& guard);

// gridchk: opens MDBF\ascon<set> into area 53 as MDESIGN, shared, in the text order of
// its codes, on its first design. A set without its table gets an empty one with every
// column and the notice "MDBF\ascon<n> 배합 자료가 없어 새로 만들었습니다.".
tables::Table& openMixSet(AppContext& ctx, const QString& set);
// The mix-set list left: the set goes into sx of every PP row, into MMSX_org and mmsx,
// and is opened (gridchk).
tables::Table& applyMixSet(AppContext& ctx, const QString& set);
// PP's first row's set: its sx when that is a positive number, else "1".
QString setOfFirstRow(AppContext& ctx);

// The code search: the first design in code order whose code reads as `code`; when
// none has it, the first design. False when none matched.
bool findDesign(AppContext& ctx, const Decimal& code);
// "배합추가" after Yes: a blank design, current (first in code order until coded).
void addDesign(AppContext& ctx);
// The work date box validated.
void setWorkDate(AppContext& ctx, const QDate& day);
// The close button answered Yes: areas SUPPAN and REV close.
void closeSetUp(AppContext& ctx);

}  // namespace process
