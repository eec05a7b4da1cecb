#pragma once
// A station with plan 1 of the working date open in the loads list: the issue
// station plus the reprint buffer, and waybills written from short rows.
#include "../waybill/IssueFixture.h"

struct LoadsStation : IssueStation {
    LoadsStation()
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        ctx->state.yyecode = 1;
        ctx->state.ch_nolo = QStringLiteral("CHUL");
    }
    // "cono time nuge1 lube chek cno [bcode]" of plan `code`; `extra` overrides columns.
    void loads(const QStringList& rows, int code = 1, QVariantMap extra = {})
    {
        for (const QString& r : rows) {
            const QStringList f = r.split(u' ', Qt::SkipEmptyParts);
            QVariantMap v{{"code", code},         {"cono", f[0].toInt()}, {"time", f[1]},
                          {"nuge1", f[2].toInt()}, {"lube", f[3]},         {"chek", f[4].toInt()},
                          {"cno", f[5].rightJustified(4)}, {"bcode", f.value(6, "0101")}, {"scode", "A001"},
                          {"saho", "한국건설"},    {"hcode", "001"},        {"hyun", "시청현장"},
                          {"name", "김기사"},      {"nuge2", "0"}, {"chek_cont", word(f[4].toInt())}};
            for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
            waybill(v);
        }
    }
    static QString word(int chek)
    {
        static const QStringList words{"", "삭제", "재발", "수정", "", "회차"};
        return words.value(chek);
    }
    // "cono|nuge1|nuge2|chek" of every waybill of kind 0, entity 179, by number.
    QStringList numbers()
    {
        return shipmentRows("select cono, nuge1, nuge2, chek from songjang where hon = 0 and 법인코드 = '179' order by cono");
    }
    QString planTotals(int code = 1)
    {
        return value("select nuge, ch, jan, f_time from yejung where code = ?c and hon = 0 and 법인코드 = '179'",
                     {{"c", code}});
    }
};
