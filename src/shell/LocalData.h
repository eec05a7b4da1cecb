#pragma once
// The local data set-up: the views of the local container over the shipment and
// sales databases and the local tables, opened into their numbered work areas.
#include "context/AppContext.h"
#include "platform/sql/Dialect.h"
#include "platform/sql/NamedStatement.h"

#include <QList>
#include <QString>

#include <functional>

namespace shell {

class Frame;

// A view of the local container: one statement over a plant database. Its
// parameters come from the program-wide state (see viewValues).
struct ViewDef {
    int area;
    QString alias;
    QString view;  // the container's name for it
    sql::Database database;
    QString statement;
};

// The views in the order of opening.
const QList<ViewDef>& localViews();
// The view opened under that alias (case-insensitive), or nullptr.
const ViewDef* viewByAlias(const QString& alias);

// The order-sheet views, which no start-up opens: 관수주문서 (area 20 as K18A) and
// 민수주문서 (area 19 as K17A), every row of their table by order number. viewByAlias
// finds them after the start-up views.
const QList<ViewDef>& orderViews();
// The view of that container name among all views (case-insensitive), or nullptr.
const ViewDef* viewNamed(const QString& name);

// Parameters of the views: ?work_date (the working date yydate), ?s_date and
// ?e_date (the period, as dates whether the edition keeps them as text or as
// dates), ?start_date1 and ?end_date1, then any other program-wide name.
sql::Lookup viewValues(const ProgramState& state);

// Opens the view into its area (replacing what the area held). Throws tables::Error
// with the database's message when the statement fails; the area is then left empty.
void openView(AppContext& ctx, const ViewDef& view);
// The same for a view whose rows a screen edits and stores back (sql::commitBuffered):
// the area holds a buffered cursor with full-width text fields.
void openEditableView(AppContext& ctx, const ViewDef& view);
// Re-reads the view open under `alias` with the current parameters, in the area that
// holds it. 1 on success; negative when the read failed or the alias is no view
// (the area then keeps its rows).
int requery(AppContext& ctx, const QString& alias);

// Brings the view under `alias` up to date with one row that the caller has just
// stored: the row whose `keys` columns hold `row`'s values takes `row`'s values (the
// columns `row` lacks keep theirs); an `added` row, or one the view lacks, goes where
// the view's order puts it, its other columns at the table's defaults. A view that is
// not open, empty, or of another day than `day` is re-read whole instead. 1 or negative.
int putViewRow(AppContext& ctx, const QString& alias, const QStringList& keys, const QVariantMap& row,
               const QDate& day, bool added = false);

// Runs one step of the set-up, reporting what it throws; false when the operator
// chose to end the program.
using StepRunner = std::function<bool(const QString& source, const std::function<void()>& step)>;

enum class SetUp {
    Opened,     // the areas are open (some may be empty after a reported failure)
    Altered,    // modi.txt: the mix-design tables were altered; the program ends
    Abandoned,  // the operator ended the program from the error box
};

// Caption shown before the group that starts at the area.
QString openingCaption(int area);

// db_open (profile 1, the status and ready-mix editions; container vext출하) and
// db_open1 (profile 2; container vext출하1, profile-2 titles, no alteration step).
SetUp db_open(AppContext& ctx, Frame& frame, const StepRunner& run);
SetUp db_open1(AppContext& ctx, Frame& frame, const StepRunner& run);

// The one-off alteration of mdbf\ascon1..9 (five new columns each). False when
// the operator ended the program from the error box.
bool alterMixDesignTables(AppContext& ctx, const StepRunner& run);

}  // namespace shell
