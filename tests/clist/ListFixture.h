#pragma once
// A ribbon station with a day of waybills for the console's waybill page: plan 1
// exists for two kinds and two entities, each with a waybill numbered 1.
//   own plan 1 (kind 0, entity 179): A no.1 09:00 live, B no.2 08:00 deleted,
//     C no.3 10:00 moved (5, 회차), D no.5 11:00 탕수 (5)
//   own plan 2: E no.4 09:30
//   kind 1, entity 179, plan 1: F no.1 07:00;  kind 0, entity 180, plan 1: G no.1 08:50
//   the day before: H no.1 of own plan 1
// Every plan starts with the marker totals nuge 99, ch 0, so a recompute shows.
#include "IssueFixture.h"

#include "platform/tables/Cursor.h"
#include "shipment/PlanList.h"
#include "waybill/ConsoleWaybillList.h"

struct ListStation : IssueStation {
    explicit ListStation(bool withWaybills = true)
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        ProgramState& s = ctx->state;
        s.del_chk = 1;
        s.code_chk = 1;
        s.order_key = QStringLiteral("time");
        const QVariantMap marker{{"nuge", 99}, {"ch", "0"}, {"jan", "100"}};
        auto with = [&](QVariantMap extra) {
            for (auto it = marker.begin(); it != marker.end(); ++it) extra.insert(it.key(), it.value());
            return extra;
        };
        plan(1, with({}));
        plan(2, with({{"scode", "B002"}}));
        plan(1, with({{"hon", 1}}));
        plan(1, with({{"법인코드", "180"}}));
        if (withWaybills) {
            waybill(row(1, 1, "0900", "10.00", 1, "1111", 0, ""));
            waybill(row(1, 2, "0800", "12.00", 2, "2222", 1, "삭제"));
            waybill(row(1, 3, "1000", "11.00", 3, "3333", 5, "회차"));
            waybill(row(1, 5, "1100", "9.00", 4, "1111", 5, "탕수"));
            waybill(row(2, 4, "0930", "8.00", 1, "4444", 0, ""));
            QVariantMap f = row(1, 1, "0700", "20.00", 1, "7777", 0, "");
            f.insert("hon", 1);
            waybill(f);
            QVariantMap g = row(1, 1, "0850", "30.00", 1, "8888", 0, "");
            g.insert("법인코드", "180");
            waybill(g);
            QVariantMap h = row(1, 1, "0600", "5.00", 1, "1111", 0, "");
            h.insert("date", day.addDays(-1));
            waybill(h);
        }
        QCOMPARE(shipment::readPlanList(*ctx), 1);
    }

    static QVariantMap row(int code, int cono, const char* time, const char* lube, int nuge1, const char* cno, int chek,
                           const char* word)
    {
        return {{"code", code},      {"cono", cono}, {"time", time},   {"lube", lube},   {"nuge1", nuge1},
                {"nuge2", lube},     {"cno", cno},   {"chek", chek},   {"chek_cont", word}, {"scode", "A001"},
                {"saho", "한국건설"}, {"hcode", "001"}, {"hyun", "시청현장"}, {"bcode", "0101"},
                {"bhap", "밀입도13"}, {"name", "김기사"}, {"temp", 165},  {"gol", "      1200"}, {"h_tel", "02-111"}};
    }

    tables::Cursor& list() { return *waybill::waybillList(*ctx); }
    // The listed waybills as kind/entity/number, in list order.
    QStringList listed()
    {
        QStringList out;
        tables::Cursor* l = waybill::waybillList(*ctx);
        if (!l) return out;
        for (int recno : l->visibleRecords())
            l->readRecord(recno, [&](const tables::Cursor& c) {
                out << QStringLiteral("%1/%2/%3").arg(c.integer(u"hon")).arg(c.trimmed(u"법인코드")).arg(c.integer(u"cono"));
            });
        return out;
    }
    // Puts the list's pointer on own waybill `cono`.
    void select(int cono)
    {
        QVERIFY(list().locate([&](const tables::Cursor& c) {
            return c.integer(u"cono") == cono && c.integer(u"hon") == 0 && c.trimmed(u"법인코드") == u"179";
        }));
    }
    // chek and word of own waybill `cono` of the day.
    QString status(int cono, int hon = 0, const QString& entity = QStringLiteral("179"))
    {
        return value("select chek || '|' || coalesce(chek_cont, '') from songjang where date = ?d and cono = ?n and hon = ?h "
                     "and 법인코드 = ?e",
                     {{"d", day}, {"n", cono}, {"h", hon}, {"e", entity}});
    }
    // nuge|ch of plan `code`.
    QString planTotals(int code, int hon = 0, const QString& entity = QStringLiteral("179"))
    {
        return value("select nuge, ch from yejung where date = ?d and code = ?c and hon = ?h and 법인코드 = ?e",
                     {{"d", day}, {"c", code}, {"h", hon}, {"e", entity}});
    }
};
