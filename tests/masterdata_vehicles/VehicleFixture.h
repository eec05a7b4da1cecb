#pragma once
// The shared context fixture with helpers to fill the car and staff tables.
#include "support/ContextFixture.h"
#include "support/TestSupport.h"

struct VehicleFixture : testsupport::ContextFixture {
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

    using ContextFixture::rows;
    // Rows of a query as "a|b|c" lines; text kept as stored unless `trim`.
    QStringList rows(int handle, const QString& stmt, bool trim = true) { return rows(handle, stmt, QVariantMap{}, trim); }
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
