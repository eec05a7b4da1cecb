#pragma once
// A fresh context on a temporary working folder with the embedded sales and
// shipment databases on nhnd and nhnd1, a scripted prompter and a fixed clock.
#include "common/AppContext.h"
#include "platform/sql/Connections.h"
#include "platform/sql/Embedded.h"
#include "platform/tables/DataSession.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct VehicleFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 26), QTime(9, 0))};
    std::unique_ptr<AppContext> ctx;

    VehicleFixture()
    {
        ctx = std::make_unique<AppContext>(dir.path(), prompter, clock);
        initialize(ctx->state, Edition::Ribbon, clock.today(), 1);
        ctx->state.nhnd = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Sales);
        ctx->state.nhnd1 = sql::connectEmbedded(ctx->sql(), ctx->folder, sql::Database::Shipment);
    }

    int exec(int handle, const QString& stmt, const QVariantMap& v = {}) { return ctx->sql().execute(handle, stmt, v); }
    int sales(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhnd, stmt, v); }
    int shipment(const QString& stmt, const QVariantMap& v = {}) { return exec(ctx->state.nhnd1, stmt, v); }

    // A car row stored exactly as given.
    void addCar(const QString& cno, const QString& name, const QString& rem = {}, const QString& belong = "0",
                int carno = 0)
    {
        QVERIFY(shipment("insert into car (cno, name, bincar, rem, cellphone, belong, carno) "
                         "values (?a, ?b, 10.5, ?c, '010-1111-2222', ?d, ?e)",
                         {{"a", cno}, {"b", name}, {"c", rem}, {"d", belong}, {"e", carno}}) == 1);
    }
    void addStaff(const QString& code, const QString& name, const QString& swno = {}, const QString& remk = {})
    {
        QVERIFY(sales("insert into tovr150 (d15_code, d15_name, d15_swno, d15_remk) values (?a, ?b, ?c, ?d)",
                      {{"a", code}, {"b", name}, {"c", swno}, {"d", remk}}) == 1);
    }

    // Rows of a query as "a|b|c" lines; text kept as stored unless `trim`.
    QStringList rows(int handle, const QString& stmt, bool trim = true)
    {
        std::unique_ptr<tables::MemoryCursor> c;
        if (ctx->sql().select(handle, stmt, QVariantMap{}, c) != 1)
            return {QStringLiteral("<error: %1>").arg(ctx->sql().lastError(handle))};
        QStringList out;
        c->scan([&](tables::Cursor& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const QString v = r.text(r.structure()[i].name);
                cells << (trim ? v.trimmed() : v);
            }
            out << cells.join(u'|');
        });
        return out;
    }
    QStringList cars(const QString& columns = "cno, name", bool trim = false)
    {
        return rows(ctx->state.nhnd1, "select " + columns + " from car order by cno, name", trim);
    }
    QStringList staff(const QString& columns = "d15_code, d15_name, d15_swno, d15_remk")
    {
        return rows(ctx->state.nhnd, "select " + columns + " from tovr150 order by d15_code");
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto& s : prompter.shown()) out << s.text;
        return out;
    }
};
