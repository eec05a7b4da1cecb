#pragma once
// Upkeep of the waybill layouts in the working folder's PRINT: the first-print
// layouts are copied from the reprint layouts and opened in the layout editor, and
// the tools rewrite the field expressions of such a copy.
#include "common/ProgramState.h"
#include "platform/tables/Cursor.h"

#include <QString>
#include <QStringList>

#include <memory>

class AppContext;

namespace waybill {

// Copies layout `from` over layout `to` in the working folder (system names such as
// "PRINT\SONG30"): from the station's file, else from the shipped one. A companion
// file of the same base name beside the source goes along under the target's base
// name. An existing target is overwritten. False and the message when it fails.
bool copyLayout(AppContext& ctx, const QString& from, const QString& to, QString* error);

// A waybill layout in the editor, previewed over a sample record of the print
// buffers' structure (texts their field names, numbers 12, the working date) and the
// program values; a layout that cannot be opened gives a box titled `title`.
void editWaybillLayout(AppContext& ctx, const QString& name, const QString& title);
std::unique_ptr<tables::MemoryCursor> waybillLayoutSample(const ProgramState& state);

// The right-click on the manual-issue page's "송장 인쇄": the warning, then for the
// ordinary, recycled and cold-recycled waybills the reprint layout in the editor,
// the question, and the first-print layout of unit 1 (copied over on Yes) in the editor.
void upkeepWaybillLayouts(AppContext& ctx);

// The tool windows' layout: PRINT\SONG10 for unit 1, PRINT\SONG20 for unit 2.
QString tidyTarget(int unit);
// Opening a tool window: PRINT\SONG30 copied over the unit's layout.
bool prepareTidy(AppContext& ctx, int unit, QString* error);
// A field expression as the tool of `unit` rebuilds it: the 3 of the first "g3"
// becomes a blank, the 3 of the first "G3" a blank (unit 1) or a 2 (unit 2).
QString rebuiltExpression(const QString& expression, int unit);

struct TidyResult {
    bool ok = false;
    QStringList listed;   // every field object: expression, line, place of "G3"
    QStringList rebuilt;  // every rebuilt one: new expression, line
    QString error;        // why the layout was left as it was
};
// "파일정리": rewrites the field expressions of the unit's layout in place. A layout
// that cannot be read, or would not parse after the rewrite, is left as it was.
TidyResult 송장인쇄파일_20정리(AppContext& ctx, int unit);

}  // namespace waybill
