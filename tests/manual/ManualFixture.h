#pragma once
// A station with the reprint buffer song3_prt, the client, site, product and vehicle
// views, and a day of plans and waybills in which two kinds and two entities share
// plan and waybill numbers. The pick lists browse3..browse7 are stand-ins that
// record what they were given and leave the scripted row current.
#include "IssueFixture.h"

#include "context/RegistryKeys.h"
#include "platform/tables/DataSession.h"
#include "shell/LocalData.h"
#include "waybill/WaybillKey.h"

#include <deque>

struct ManualStation : IssueStation {
    // What each pick list showed: "browse5: A001 한국건설 / ..."
    QStringList listed;
    // The row (0-based) each next list leaves current; -1 leaves none.
    std::deque<int> choices;

    ManualStation()
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        const QList<QPair<QString, QString>> lists{{"browse3", "bhap_Search1"}, {"browse5", "ger_Search"},
                                                   {"browse6", "hyun_Search"},  {"browse7", "im_car2"}};
        for (const auto& [name, alias] : lists)
            ctx->screens.add(keys::pickList(name), [this, name, alias](AppContext& c) {
                tables::Cursor* cur = c.data().area(alias);
                QStringList rows;
                cur->scan([&](tables::Cursor& r) { rows << r.trimmed(r.structure()[0].name) + u' ' + r.trimmed(r.structure()[1].name); });
                listed << name + QStringLiteral(": ") + rows.join(QStringLiteral(" / "));
                const int choice = choices.empty() ? 0 : choices.front();
                if (!choices.empty()) choices.pop_front();
                cur->goTop();
                if (choice < 0) {
                    cur->goBottom();
                    if (!cur->eof()) cur->skip(1);
                    return;
                }
                for (int i = 0; i < choice && !cur->eof(); ++i) cur->skip(1);
            });
    }

    // Clients, sites, products and vehicles, and the views over them.
    void masters()
    {
        for (auto [code, name] : {std::pair{"A001", "한국건설"}, {"A002", "대한토건"}, {"B001", "한국건설"}, {"A0011", "동부산업"}})
            must(sales("insert into tovr110 (d11_code, d11_cname) values (?c, ?n)", {{"c", code}, {"n", name}}), ctx->state.nhnd);
        for (auto [client, code, name] : {std::tuple{"A001", "002", "외곽현장"}, {"A001", "001", "시청현장"}, {"A0011", "001", "남부현장"},
                                          {"", "009", "무소속현장"}, {"A002", "001", "NULL현장"}})
            must(sales("insert into tovr165 (d11_code, d16_code, d16_cname) values (?c, ?s, ?n)",
                       {{"c", client}, {"s", code}, {"n", name}}),
                 ctx->state.nhnd);
        product("0202", "세립도", "10mm", "AP-5", "소석회");
        product("0101", "밀입도", "13mm", "AP-3", "석회석분");
        must(sales("update tovr140 set type = d14_name || ' ' || misize, minondo1 = 150, maxondo1 = 170"), ctx->state.nhnd);
        car("1234", "김기사", "10.50", "경기12가3456");
        car("5678", "이기사", "11.00", "서울34나5678");
        for (const char* alias : {"im_ger", "im_hyun", "im_baehap"})
            shell::openView(*ctx, *shell::viewByAlias(QString::fromUtf8(alias)));
        reread();
    }

    // Plans 1 and 2 of kind 0 and plan 1 of kind 1 for entity 179, plan 1 of kind 0
    // for entity 010; waybill 7 on each plan 1, waybill 8 deleted, waybill 9 of kind 1.
    void dayRows()
    {
        plan(1);
        plan(2, {{"bcode", "0202"}});
        plan(1, {{"hon", 1}});
        plan(2, {{"hon", 1}, {"bcode", "0202"}});
        plan(1, {{"법인코드", "010"}});
        auto w = [&](int code, int cono, QVariantMap extra) {
            QVariantMap v{{"code", code}, {"cono", cono}, {"scode", "A001"}, {"saho", "한국건설"}, {"hcode", "001"},
                          {"hyun", "시청현장"}, {"bcode", "0101"}, {"bhap", "밀입도"}, {"cno", "1234"}, {"name", "김기사"},
                          {"lube", "12.00"}, {"bincar", "10.50"}, {"time", "0900"}, {"nuge1", 1}, {"nuge2", "12.00"}, {"temp", 160}};
            for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
            waybill(v);
        };
        w(1, 7, {});
        w(1, 8, {{"chek", 1}, {"lube", "5.00"}, {"time", "0800"}});
        w(1, 7, {{"hon", 1}});
        w(1, 9, {{"hon", 1}, {"lube", "3.00"}});
        w(1, 7, {{"법인코드", "010"}});
        reread();
    }

    WaybillRowKey key(int code = 1, int cono = 7, int hon = 0, const QString& entity = "179")
    {
        return {day, code, cono, hon, entity, "001"};
    }

    // Copies the stored waybill into row 1 of song3_prt and records its key, as a
    // reissue or a correction does.
    void intoBuffer(const WaybillRowKey& k)
    {
        std::unique_ptr<tables::MemoryCursor> row;
        QVERIFY(ctx->sql().select(ctx->state.nhnd1, "select * from songjang" + waybill::kWaybillKeyCondition,
                                  waybill::waybillKeyValues(k), row) == 1);
        QVERIFY(!row->eof());
        tables::Cursor* b = ctx->data().area(18);
        b->goTop();
        for (const tables::Field& f : b->structure())
            if (row->fieldIndex(f.name) >= 0) b->replace(f.name, row->value(f.name));
        ctx->dialogs.reprintKey = k;
    }
    void setBuffer(const QVariantMap& v)
    {
        tables::Cursor* b = ctx->data().area(18);
        b->goTop();
        for (auto it = v.begin(); it != v.end(); ++it) b->replace(it.key(), it.value());
    }
    QString buffer(const QString& field)
    {
        tables::Cursor* b = ctx->data().area(18);
        b->goTop();
        const QVariant v = b->value(field);
        if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
        return v.toString().trimmed();
    }
    // One stored waybill's columns, "a|b|c".
    QString stored(const WaybillRowKey& k, const QString& columns)
    {
        return shipmentRows("select " + columns + " from songjang" + waybill::kWaybillKeyCondition, waybill::waybillKeyValues(k))
            .value(0);
    }
    QString planTotals(int code, int hon = 0, const QString& entity = "179")
    {
        return value("select nuge || ' ' || ch || ' ' || jan || ' ' || coalesce(f_time, '') from yejung where code = ?c and hon = ?k and 법인코드 = ?e",
                     {{"c", code}, {"k", hon}, {"e", entity}});
    }
};
