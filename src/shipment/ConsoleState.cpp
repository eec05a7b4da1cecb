/*
 * Resets the program-wide state for a newly opened console and clears up when it closes. Opening
 * zeroes the issuing modes, derives the day-file names and period bounds, then reads the printed
 * flags of both queues. The working date must already be in yydate; otherwise the period falls
 * back to today's year.
 */
#include "shipment/ConsoleState.h"

#include "platform/tables/Cursor.h"
#include "platform/tables/DataSession.h"

namespace shipment {

namespace {

// Rows 1-12 of a queue: element n-1 is true when row n is printed.
void readPrinted(AppContext& ctx, int area, QList<bool>& flags)
{
    if (flags.size() < 13) flags.resize(13);
    tables::Cursor* q = ctx.data().area(area);
    if (!q) return;
    try {
        for (int n = 1; n <= 12; ++n) {
            q->go(n);
            // Row 3 sets flags[2]. A row past the end counts as not printed, and the eof test
            // keeps s_prt from being read there.
            flags[n - 1] = !q->eof() && q->integer(u"s_prt") == 1;
        }
        q->goTop();
    } catch (const tables::Error&) {
        // A queue the engine cannot read keeps the flags it had.
    }
}

}  // namespace

void openConsoleState(AppContext& ctx)
{
    ProgramState& s = ctx.state;
    s.car_recno = 1;
    s.form_name = s.main_form = QStringLiteral("RODOD");
    s.prt_chk = 1;
    s.head = s.head1 = 0;
    s.송장인쇄 = 1;
    s.bp1_on = s.bp2_on = 0;
    s.bp1_sele = 1;
    s.bp2_sele = 0;
    s.tbp1_sele = s.tbp2_sele = s.batch_count1 = s.batch_count2 = 0;
    s.다음차1 = s.다음차2 = s.chul_ip1 = s.chul_ip2 = s.prt_flag = s.prt_flag2 = 0;
    s.pbsangsan = s.pbsangsan2 = false;
    s.송장입력수정 = s.회차발행 = s.재발행 = s.삭제복구 = s.임의발행 = s.수정발행 = 0;
    s.isediting = false;
    s.moltal_ip = s.mol_ip = 0;
    s.moltal = s.moltal1 = Decimal();

    const QDate today = ctx.clock().today();
    // On 5 March 2024 this is 240305, and the first name below becomes YEDBF\YE240305.DBF.
    s.lcymd = today.toString(QStringLiteral("yyMMdd"));
    s.lcyjfname = QStringLiteral("YEDBF\\YE") + s.lcymd + QStringLiteral(".DBF");
    s.lcsjfname = QStringLiteral("SODBF\\SO") + s.lcymd + QStringLiteral(".DBF");
    s.lcsefname = QStringLiteral("SEDBF\\SE") + s.lcymd + QStringLiteral(".TXT");

    // The period follows the working date, not the clock: 2023.11.20 gives 2023.01.01 to
    // 2023.12.31 even when today is in 2024.
    QDate working = QDate::fromString(s.yydate.trimmed(), QStringLiteral("yyyy.MM.dd"));
    if (!working.isValid()) working = today;
    s.s_date = DateOrText::ofText(QDate(working.year(), 1, 1).toString(QStringLiteral("yyyy.MM.dd")));
    s.e_date = DateOrText::ofText(QDate(working.year(), 12, 31).toString(QStringLiteral("yyyy.MM.dd")));
    s.o_date = today;

    readPrinted(ctx, 1, s.sj1_prt);
    readPrinted(ctx, 2, s.sj2_prt);
}

void closeConsoleState(AppContext& ctx)
{
    ctx.folder.erase(kConsoleFlagFile);
    ctx.state.work = 0;
}

}  // namespace shipment
