/*
 * Keeps the approval boxes of a report tag in step between the chul_seo table and the program
 * state. gul makes the tag's row current, creating it on first use, and copies its count and
 * titles out; the two setters then write to whichever row is current, so gul has to run before
 * them. They all reach the table through one helper that reuses the open area or opens the file
 * shared.
 */
#include "waybill/ApprovalBoxes.h"

#include "masterdata/CarNumber.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalTables.h"

#include <algorithm>

namespace waybill {
namespace {

const QString kAlias = QStringLiteral("chul_seo");

tables::Cursor& approvalTable(AppContext& ctx)
{
    if (tables::Cursor* c = ctx.data().area(kAlias)) return *c;
    // The installation lays the table out; a missing one is reported, never made here,
    // also when the operator went on past the start-up's report of it.
    const shell::LocalTableDef* def = shell::localTable(QStringLiteral("TDBF\\SEO"));
    if (!ctx.folder.exists(def->name))
        throw tables::Error(QStringLiteral("%1 파일이 없습니다. 결재칸을 읽을 수 없습니다.").arg(def->name), tables::errors::File);
    return ctx.data().openTable(kApprovalArea, kAlias, ctx.folder.resolve(def->name), tables::OpenMode::Shared);
}

QString man(int i) { return QStringLiteral("man%1").arg(i); }

}  // namespace

QString* approvalTitle(ProgramState& s, int n, int k)
{
    // Row n-1 holds the titles of the n-box layout, so each layout keeps its own set. Slots past k
    // = n are null.
    QString* const sets[kMostApprovalBoxes][kMostApprovalBoxes] = {
        {&s.결재11},
        {&s.결재21, &s.결재22},
        {&s.결재31, &s.결재32, &s.결재33},
        {&s.결재41, &s.결재42, &s.결재43, &s.결재44},
        {&s.결재51, &s.결재52, &s.결재53, &s.결재54, &s.결재55},
        {&s.결재61, &s.결재62, &s.결재63, &s.결재64, &s.결재65, &s.결재66},
        {&s.결재71, &s.결재72, &s.결재73, &s.결재74, &s.결재75, &s.결재76, &s.결재77},
    };
    if (n < 1 || n > kMostApprovalBoxes || k < 1 || k > n) return nullptr;
    return sets[n - 1][k - 1];
}

void gul(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    tables::Cursor& seo = approvalTable(ctx);
    const QString tag = s.finame.trimmed();
    if (!seo.locate([&](const tables::Cursor& c) { return c.trimmed(u"seo") == tag; })) {
        seo.appendBlank();
        seo.replace(u"seo", s.finame);
        seo.replace(u"no1", 3);
        seo.replace(u"man1", QStringLiteral("담  당"));
        seo.replace(u"man2", QStringLiteral("대  리"));
        seo.replace(u"man3", QStringLiteral("실  장"));
    }
    const int n = std::clamp(seo.integer(u"no1"), 0, kMostApprovalBoxes);
    s.결재칸수 = n;
    // Titles are copied in reverse: with three boxes man1 goes to box 3 and man3 to box 1. The
    // clamp keeps n inside the pointer table, so no null is dereferenced, and a count of 0 copies
    // nothing.
    for (int i = 1; i <= n; ++i) *approvalTitle(s, n, n - i + 1) = masterdata::rightTrimmed(seo.text(man(i)));
    ctx.data().select(kApprovalArea);
}

void setApprovalTitle(AppContext& ctx, int i, const QString& title)
{
    if (i < 1 || i > kMostApprovalBoxes) return;
    approvalTable(ctx).replace(man(i), title);
}

bool setApprovalCount(AppContext& ctx, const QString& typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > kMostApprovalBoxes) {
        ctx.prompter().tell(QString(), kApprovalCountRange, prompt::Icon::Exclamation);
        return false;
    }
    approvalTable(ctx).replace(u"no1", n);
    return true;
}

}  // namespace waybill
