/*
 * Maintains the layouts that waybills are printed from: it opens them in the editor, copies one
 * over another and rewrites field expressions. upkeepWaybillLayouts leads the user through pairs
 * of layouts, editing the first and, if wanted, copying it onto the second before that one is
 * edited. Separately, prepareTidy copies SONG30 onto the layout tidyTarget names for a unit, and
 * 송장인쇄파일_20정리 then changes the g3 and G3 references in a layout of that name. That second step
 * needs an existing file, as it creates none.
 */
#include "waybill/LayoutUpkeep.h"

#include "shell/LocalTables.h"
#include "shell/StateLookup.h"
#include "shipment/PlanRecompute.h"

#include "context/AppContext.h"
#include "platform/report/LayoutDocument.h"
#include "platform/report/LayoutEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace waybill {

namespace {

// One round of upkeepWaybillLayouts: `reprint` is edited first and may be copied onto
// `firstPrint`. `title` heads the round's boxes and `question` is the text of the copy prompt.
struct Pass {
    QString reprint;
    QString firstPrint;
    QString question;
    QString title;
};

const Pass kPasses[] = {
    {QStringLiteral("PRINT\\SONG30"), QStringLiteral("PRINT\\SONG10"), QStringLiteral("아스콘 송장 인쇄 위치 수정"),
     QStringLiteral("인쇄 위치 수정(30->10 COPY)")},
    {QStringLiteral("PRINT\\SONG31"), QStringLiteral("PRINT\\SONG11"), QStringLiteral("순환 송장 인쇄 위치 수정"),
     QStringLiteral("인쇄 위치 수정(31->11 COPY)")},
    {QStringLiteral("PRINT\\SONG32"), QStringLiteral("PRINT\\SONG12"), QStringLiteral("재활용 상온 송장 인쇄 위치 수정"),
     QStringLiteral("인쇄 위치 수정(32->12 COPY)")},
};

const QString kWarningTitle = QStringLiteral("송장 내용 수정");

// The source is read whole before the target is touched. QSaveFile writes to a temporary file and
// replaces the target only on commit, so a failed write leaves the old layout in place. The folder
// has to be made before the open, which is why mkpath stands first in the condition.
bool writeCopy(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("양식 파일을 읽을 수 없습니다: %1 (%2)").arg(QDir::toNativeSeparators(from), in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    QSaveFile out(to);
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()
        || !out.commit()) {
        if (error) *error = QStringLiteral("양식 파일을 쓸 수 없습니다: %1 (%2)").arg(QDir::toNativeSeparators(to), out.errorString());
        return false;
    }
    return true;
}

void edit(AppContext& ctx, const QString& name, const QString& title) { editWaybillLayout(ctx, name, title); }

// Pads to three places for the listings: 7 becomes two blanks and `7`, while a longer number is
// left whole.
QString right3(int n) { return QString::number(n).rightJustified(3, u' '); }

}  // namespace

std::unique_ptr<tables::MemoryCursor> waybillLayoutSample(const ProgramState& state)
{
    // The unit-2 buffer holds every field of the others and the registration text.
    const shell::LocalTableDef* def = shell::localTable(QStringLiteral("SODBF\\SONG2_PRT"));
    // Without a table definition the structure is empty and the sample is a row without fields.
    const tables::Structure structure = def ? def->structure : tables::Structure{};
    QVariantList row;
    for (const tables::Field& f : structure) {
        switch (f.type) {
        // A character field shows its own name, so the user can tell in the editor which field
        // stands where. Numbers get 12 when more than two places are left after the decimals, else
        // 1: width 8 with 2 decimals gives 12, width 3 with 1 decimal gives 1.
        case tables::FieldType::Character: row << f.name; break;
        case tables::FieldType::Numeric:
        case tables::FieldType::Float: row << (f.width - f.decimals > 2 ? 12 : 1); break;
        case tables::FieldType::Date: row << shipment::workingDate(state); break;
        default: row << QVariant(); break;
        }
    }
    auto sample = std::make_unique<tables::MemoryCursor>(structure);
    sample->appendRow(row);
    sample->goTop();
    return sample;
}

void editWaybillLayout(AppContext& ctx, const QString& name, const QString& title)
{
    const report::RunModal run = [&ctx](QObject& w, const QString& n) { return ctx.runModal(w, n); };
    // The request holds only a plain pointer to the sample, so this owner must live until
    // editLayout has returned.
    const std::unique_ptr<tables::MemoryCursor> sample = waybillLayoutSample(ctx.state);
    report::EditRequest request;
    request.sample = sample.get();
    request.values = [&ctx](const QString& n) { return shell::stateValue(ctx.state, n); };
    const report::EditResult r = report::editLayout(report::Reports(ctx.folder), name, ctx.prompter(), run, request);
    if (!r.ok) ctx.prompter().tell(title, r.error, prompt::Icon::Stop);
}

bool copyLayout(AppContext& ctx, const QString& from, const QString& to, QString* error)
{
    // Both names are checked before any file is looked up or written.
    if (!report::checkLayoutName(from, error) || !report::checkLayoutName(to, error)) return false;
    const report::Reports reports(ctx.folder);
    const QString source = reports.find(from);
    if (source.isEmpty()) {
        if (error) *error = QStringLiteral("양식 파일이 없습니다: %1").arg(from);
        return false;
    }
    const QString target = reports.stationFile(to);
    const QFileInfo src(source);
    const QString targetBase = QFileInfo(target).baseName();
    // Companion files first, so that the layout itself is the last file written.
    const QFileInfoList beside = src.dir().entryInfoList(QDir::Files);
    // Companions are the files beside the source with the same base name, in any case. Everything
    // after the first dot is kept, so `SONG30.x.y` goes to `SONG10.x.y`. If one copy fails, those
    // made before it stay, but the layout itself has not been replaced yet.
    for (const QFileInfo& f : beside) {
        if (f.fileName() == src.fileName() || f.baseName().compare(src.baseName(), Qt::CaseInsensitive) != 0) continue;
        const QString companion = QFileInfo(target).dir().filePath(targetBase + u'.' + f.completeSuffix());
        // An existing companion of the target keeps its stored case.
        const QString resolved = WorkFolder(QFileInfo(target).absolutePath()).resolve(QFileInfo(companion).fileName());
        if (!writeCopy(f.absoluteFilePath(), resolved, error)) return false;
    }
    return writeCopy(source, target, error);
}

void upkeepWaybillLayouts(AppContext& ctx)
{
    const prompt::Box warning{kWarningTitle,
                              QStringLiteral("송장 인쇄 내용을 수정하는 화면입니다.\n임의로 하지읺으시길 바람니다."),
                              prompt::Buttons::YesNo, prompt::Icon::Stop, 0};
    if (ctx.prompter().ask(warning) != prompt::Answer::Yes) return;
    for (const Pass& pass : kPasses) {
        edit(ctx, pass.reprint, pass.title);
        // Yes copies and then edits the second layout, No edits it as it is, and any other answer
        // moves on to the next pair without ending the upkeep. A failed copy also moves on, so the
        // second layout is not opened after it.
        const prompt::Answer a =
            ctx.prompter().ask({pass.title, pass.question + QStringLiteral("\n\n"), prompt::Buttons::YesNoCancel, prompt::Icon::Stop, 0});
        if (a == prompt::Answer::Yes) {
            QString error;
            if (!copyLayout(ctx, pass.reprint, pass.firstPrint, &error)) {
                ctx.prompter().tell(pass.title, error, prompt::Icon::Stop);
                continue;
            }
        } else if (a != prompt::Answer::No) {
            continue;
        }
        edit(ctx, pass.firstPrint, pass.title);
    }
}

QString tidyTarget(int unit) { return unit == 2 ? QStringLiteral("PRINT\\SONG20") : QStringLiteral("PRINT\\SONG10"); }

// Starts from SONG30 for every unit and overwrites the target layout, including edits made to it
// before.
bool prepareTidy(AppContext& ctx, int unit, QString* error)
{
    return copyLayout(ctx, QStringLiteral("PRINT\\SONG30"), tidyTarget(unit), error);
}

QString rebuiltExpression(const QString& expression, int unit)
{
    // Both positions are looked up in the unchanged text, and each replacement swaps one character
    // for one, so neither moves the other. For unit 2 `G3+g3` becomes `G2+g `; for other units
    // both digits turn into blanks.
    QString out = expression;
    const qsizetype lower = expression.indexOf(QStringLiteral("g3"));
    const qsizetype upper = expression.indexOf(QStringLiteral("G3"));
    if (lower >= 0) out[lower + 1] = u' ';
    if (upper >= 0) out[upper + 1] = unit == 2 ? u'2' : u' ';
    return out;
}

TidyResult 송장인쇄파일_20정리(AppContext& ctx, int unit)
{
    TidyResult result;
    const QString path = report::Reports(ctx.folder, QString()).stationFile(tidyTarget(unit));
    if (!QFileInfo(path).isFile()) {
        result.error = report::LayoutError{path, 0, QStringLiteral("파일이 없습니다")}.text();
        return result;
    }
    report::LayoutDocument doc;
    if (!doc.open(path, QString(), &result.error)) return result;
    // The open can succeed and still leave no layout; the reason then comes from the document and
    // not from `result.error`.
    if (!doc.layout()) {
        result.error = doc.error().text();
        return result;
    }
    struct Change {
        int line;
        QString expression;
    };
    // Changes are gathered first and applied after the loops, so the bands are not walked while
    // the document is being altered.
    QList<Change> changes;
    for (const report::Band& band : doc.layout()->bands) {
        for (const report::Object& o : band.objects) {
            if (o.kind != report::ObjectKind::Field) continue;
            const QString e = doc.attribute(o.line, QStringLiteral("expr"));
            // Each field is listed, changed or not, with its line and the place of `G3` counted
            // from 1. Without a `G3` indexOf gives -1, which shows as 0.
            result.listed << e + QStringLiteral("  ") + right3(o.line) + QStringLiteral("  ")
                                 + right3(int(e.indexOf(QStringLiteral("G3")) + 1));
            if (!e.contains(QStringLiteral("g3")) && !e.contains(QStringLiteral("G3"))) continue;
            const QString rebuilt = rebuiltExpression(e, unit);
            result.rebuilt << rebuilt + QStringLiteral("  ") + right3(o.line);
            changes.append({o.line, rebuilt});
        }
    }
    // The first attribute that cannot be set ends the run before the save. With nothing to change
    // the file is not written and the result is still ok. The lists filled so far stay in the
    // result on a failure too.
    for (const Change& c : changes)
        if (!doc.setAttribute(c.line, QStringLiteral("expr"), c.expression, &result.error)) return result;
    if (!changes.isEmpty() && !doc.save(&result.error)) return result;
    result.ok = true;
    return result;
}

}  // namespace waybill
