#pragma once
// A station with the day's waybills of both kinds and of two entities that share
// plan and waybill numbers, the reprint buffer, and a single-waybill form scripted
// in the registry.
#include "IssueFixture.h"

#include "context/MainScreen.h"
#include "context/RegistryKeys.h"
#include "waybill/WaybillList.h"

// The console as the list reaches it through `rodod`.
struct FakeConsole : MainScreen {
    QStringList calls;
    void tot_yejung() override { calls << "tot_yejung"; }
    void 그리드_ini() override { calls << "그리드_ini"; }
    void setEnabled(bool on) override { calls << (on ? "enabled" : "disabled"); }
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString&) override {}
    QString Text27() const override { return {}; }
};

struct ListStation : IssueStation {
    // What the single-waybill form found when it opened.
    struct FormSeen {
        int 수정발행 = -1, 임의발행 = -1;
        std::optional<WaybillRowKey> key;
        QString bufferCono, bufferChek, bufferSaho;
    };
    QList<FormSeen> forms;

    explicit ListStation(int jepum_jong = 1)
    {
        ctx->state.jepum_jong = jepum_jong;
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        ctx->screens.add(keys::singleWaybill, [this](AppContext& c) {
            tables::Cursor* b = c.data().area(18);
            b->go(1);
            forms.append({c.state.수정발행, c.state.임의발행, c.dialogs.reprintKey, b->trimmed(u"cono"),
                          b->trimmed(u"chek"), b->trimmed(u"saho")});
        });
    }

    // Plans 3 and 4 of kind 0 for entity 179, plan 3 for entity 200, plan 3 of kind 1;
    // their totals are stale so that a recompute shows.
    void seed()
    {
        for (const auto& [code, hon, entity] : {std::tuple{3, 0, "179"}, {4, 0, "179"}, {3, 0, "200"}, {3, 1, "179"}})
            plan(code, {{"hon", hon}, {"법인코드", entity}, {"nuge", 9}, {"ch", "99"}, {"jan", "1"}});
        // cono, code, scode, hcode, bcode, lube, time, cno, chek, word, hon, entity
        struct W {
            int cono, code;
            const char *scode, *hcode, *bcode, *lube, *time, *cno;
            int chek;
            const char* word;
            int hon;
            const char* entity;
        };
        const W rows[] = {
            {7, 3, "A001", "001", "0101", "10.00", "0900", "1111", 0, "", 0, "179"},
            {8, 3, "A001", "001", "0101", "12.00", "0930", "2222", 0, "", 0, "179"},
            {9, 4, "A001", "001", "0100", "11.00", "1000", "3333", 0, "", 0, "179"},
            {10, 3, "A001", "001", "0101", "5.00", "1010", "4444", 1, "삭제", 0, "179"},
            {11, 3, "A001", "001", "0101", "6.00", "1020", "5555", 5, "회차", 0, "179"},
            {7, 3, "A001", "001", "0101", "8.00", "0800", "6666", 0, "", 0, "200"},
            {7, 3, "B002", "002", "0202", "9.00", "0700", "7777", 0, "", 1, "179"},
        };
        int nuge1 = 0;
        for (const W& w : rows)
            waybill({{"cono", w.cono}, {"code", w.code}, {"scode", w.scode}, {"saho", QString("거래처") + w.scode},
                     {"hcode", w.hcode}, {"hyun", "현장" + QString(w.hcode)}, {"bcode", w.bcode},
                     {"bhap", "배합" + QString(w.bcode)}, {"lube", w.lube}, {"nuge2", w.lube}, {"time", w.time},
                     {"cno", w.cno}, {"name", "기사" + QString(w.cno)}, {"nuge1", ++nuge1}, {"temp", 160},
                     {"chek", w.chek}, {"chek_cont", w.word}, {"hon", w.hon}, {"법인코드", w.entity},
                     {"bincar", "10.00"}, {"chulman", "출하담당"}, {"gol", "    123456"}, {"prt", 1}});
    }

    // The listed rows as "cono/entity" in the list's order.
    QStringList listed()
    {
        QStringList out;
        tables::Cursor* c = ctx->data().area(4);
        const int keep = c->recno();
        for (int r : c->visibleRecords())
            c->readRecord(r, [&](const tables::Cursor& w) {
                out << QStringLiteral("%1/%2").arg(w.integer(u"cono")).arg(w.trimmed(u"법인코드"));
            });
        c->go(keep);
        return out;
    }
    QString currentRow()
    {
        tables::Cursor* c = ctx->data().area(4);
        if (c->eof()) return QStringLiteral("<eof>");
        return QStringLiteral("%1/%2").arg(c->integer(u"cono")).arg(c->trimmed(u"법인코드"));
    }
    // Puts the list's pointer on waybill `cono` of entity `entity`.
    void select(int cono, const QString& entity = QStringLiteral("179"))
    {
        tables::Cursor* c = ctx->data().area(4);
        QVERIFY(c->locate([&](const tables::Cursor& w) { return w.integer(u"cono") == cono && w.trimmed(u"법인코드") == entity; }));
    }
    QString status(int cono, const QString& entity = QStringLiteral("179"), int hon = 0)
    {
        return value("select chek, chek_cont, remk from songjang where cono = ?c and 법인코드 = ?e and hon = ?h",
                     {{"c", cono}, {"e", entity}, {"h", hon}});
    }
    QString totals(int code, const QString& entity = QStringLiteral("179"), int hon = 0)
    {
        return value("select nuge, ch, jan, f_time from yejung where code = ?c and 법인코드 = ?e and hon = ?h",
                     {{"c", code}, {"e", entity}, {"h", hon}});
    }
};
