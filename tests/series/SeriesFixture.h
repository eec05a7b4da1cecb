/*
 * Gives the series tests a station whose constructor opens area 18 and points ctx->rodod at the
 * counting screen. The series tables stay closed until open() succeeds, and params() and list()
 * dereference what they get without a check, so a test calls open() first. forPlan() and
 * setParams() then write into the first parameter record in either order, generate() reads the
 * vehicles and fills the list from that record, and listRows() turns the list into text that
 * compares in one step.
 */
#pragma once
// An issue station with the reprint buffer, the series tables open, vehicles in the
// shipment database and a main screen that counts its redraws.
#include "context/MainScreen.h"
#include "platform/tables/DataSession.h"
#include "waybill/Series.h"

#include "../waybill/IssueFixture.h"

struct CountingMainScreen : MainScreen {
    int totals = 0;
    int vehiclePanels = 0;
    bool enabled = true;
    QList<bool> enabledChanges;
    void tot_yejung() override { ++totals; }
    void refreshVehiclePanel() override { ++vehiclePanels; }
    void 그리드_ini() override {}
    void setEnabled(bool e) override
    {
        enabled = e;
        enabledChanges << e;
    }
    QString Text88() const override { return {}; }
    QString Text99() const override { return {}; }
    void setText27(const QString&) override {}
    QString Text27() const override { return {}; }
};

struct SeriesStation : IssueStation {
    CountingMainScreen main;

    SeriesStation()
    {
        openLocal(18, "song3_prt", "SODBF\\SONG3_PRT");
        ctx->rodod = &main;
    }
    bool open() { return waybill::openSeries(*ctx); }
    tables::Cursor& params() { return *waybill::seriesParams(*ctx); }
    tables::Cursor& list() { return *waybill::seriesList(*ctx); }
    // The parameter record: total, per-truck load, first truck, interval.
    void setParams(const QString& total, const QString& load, const QString& first, int interval, QVariantMap more = {})
    {
        tables::Cursor& p = params();
        p.goTop();
        p.replace(u"ye", QVariant::fromValue(Decimal::parse(total)));
        p.replace(u"mollube", QVariant::fromValue(Decimal::parse(load)));
        p.replace(u"f_carnol", first);
        p.replace(u"prt", interval);
        // Written last, so an entry in more overrides a value set above or adds another field; a
        // test passes date this way to move the series to another day.
        for (auto it = more.begin(); it != more.end(); ++it) p.replace(it.key(), it.value());
    }
    // The plan of the series: plan 1 of the working date, kind 0, entity 179.
    void forPlan(int code = 1, int hon = 0, const QString& entity = QStringLiteral("179"))
    {
        tables::Cursor& p = params();
        p.goTop();
        p.replace(u"code", code);
        p.replace(u"hon", hon);
        p.replace(u"법인코드", entity);
        p.replace(u"공장코드", QStringLiteral("001"));
        // Each field holds its own name in capitals, scode holding SCODE, so a value found in a
        // waybill or on a page tells which field it came from.
        for (const char* f : {"scode", "saho", "hcode", "hyun", "bcode"}) p.replace(QString::fromLatin1(f), QString::fromLatin1(f).toUpper());
    }
    void seriesCar(const QString& cno, const QString& name, const QString& bincar, int carno = 1)
    {
        insert("car", {{"cno", cno}, {"name", name}, {"bincar", bincar}, {"carno", carno}});
    }
    bool generate()
    {
        auto cars = waybill::seriesVehicles(*ctx);
        return waybill::generateSeries(*ctx, *cars);
    }
    // The list as "cno|time|lube|nuge2|nuge1|temp" rows.
    QStringList listRows()
    {
        QStringList out;
        list().scan([&](tables::Cursor& r) {
            out << QStringList{r.trimmed(u"cno"), r.trimmed(u"time"), r.number(u"lube").toString(2),
                               r.number(u"nuge2").toString(2), QString::number(r.integer(u"nuge1")),
                               QString::number(r.integer(u"temp"))}
                       .join(u'|');
        });
        // scan() moves the cursor, so it goes back to the first row for callers that read fields
        // next.
        list().goTop();
        return out;
    }
};
