#pragma once
// The daily report screen's work (rview, "일보출력"): dis_grid fetches the waybills and
// plans of the period, works out the month and period totals and builds the report
// table of one kind, which the screen shows, prints and exports.
//
// A run fetches everything first; only when every fetch worked are the report table,
// the totals and the program-wide values replaced, so a failed fetch leaves the report
// shown as it was.
#include "context/AppContext.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tables { class Cursor; class MemoryCursor; }

namespace reports {

struct ReportColumn {
    QString header;
    QString field;
    int width = 80;
};

// One report kind: its button, title, tags, layout and table.
struct ReportKind {
    int kind = 0;
    QString button;      // caption of the button that asks for it
    QString title;       // Label1
    QString tag;         // finame while it is shown
    QString layout;      // system name of the layout printed
    QString printedTag;  // finame after printing
    QString table;       // the report table file, relative to the working folder
    QString alias;       // the work area it is open under
    QList<ReportColumn> columns;  // the grid
};

const QList<ReportKind>& reportKinds();
// nullptr for a kind the screen does not know.
const ReportKind* reportKind(int kind);

// What the screen's boxes hand to the builders.
struct Selection {
    QString clientCode;  // 거래처코드
    QString siteCode;    // 현장코드
    bool check1 = false; // 거래처현장선택인쇄
};

// The totals and the range text of the last run.
struct Totals {
    Decimal TMg1, TMg2;                          // month 사급, 관급
    Decimal LUBE_TOTAL, GA_TOTAL, PO_TOTAL;      // period all, 관급, 사급
    Decimal 총수금액;
    QString Label14;
};

struct RunResult {
    bool ok = false;
    QString error;   // the database's message, or the refusal
    Totals totals;
};

// Called before a report table file is replaced: the grid lets go of its cursor.
using Release = std::function<void()>;

// The weekday of a date as one character, Sunday first: 일 월 화 수 목 금 토.
QString weekday(const QDate& date);
// "월계: yyyy.mm.01 부터 yyyy.mm.dd까지" of the period.
QString monthLabel(const QDate& start, const QDate& end);
// HHMM time text as HH:MM (830 and 0830 read 08:30).
QString timeText(const QString& time);

// The screen's opening values: jepum_jong 2 for anything but 1, hhon, the dates of the
// working date, form_name; no report yet.
void openScreen(AppContext& ctx);
// Opening steps 6 and 7, run on opening and whenever the end date is left:
// start_date1/end_date1, s_date/e_date, the weekdays, TMg1 and TMg2 to 0.
void periodValues(AppContext& ctx);

// The preamble and the builder of `kind`; see the file comment. The refusal of kind 11
// without a client or site code builds nothing.
RunResult dis_grid(AppContext& ctx, int kind, const Selection& selection, const Release& release = {});

// The report table of the kind shown (prt_chk), open in its work area, or nullptr.
tables::Cursor* shownTable(AppContext& ctx);

// The clients whose name holds `text` (literally), for browse5: d11_code, d11_cname,
// d15_name by code. False and the database's message when the statement failed.
bool searchClients(AppContext& ctx, const QString& text, std::unique_ptr<tables::MemoryCursor>& out, QString* error);
// The sites of a client whose name holds `text`, for browse6: d16_code, d16_cname,
// d11_code by site code.
bool searchSites(AppContext& ctx, const QString& clientCode, const QString& text,
                 std::unique_ptr<tables::MemoryCursor>& out, QString* error);

}  // namespace reports
