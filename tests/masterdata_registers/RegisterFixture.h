/*
 * Fills the staff, client and site tables with the few columns the register tests depend on,
 * through the sales database of the shared context fixture.
 */
#pragma once
#include "support/ContextFixture.h"

using RegisterFixture = testsupport::ContextFixture;

// Rows of the client and site registers, stored as the register stores them.
inline void seedStaff(RegisterFixture& f)
{
    f.sales("insert into tovr150 (d15_code, d15_name) values ('010', '김영업'), ('020', '이영업')");
}

inline void addClient(RegisterFixture& f, const QString& code, const QString& name, const QString& staff = "010",
                      const QString& staffName = "김영업")
{
    // A failed QCOMPARE returns only from this helper; the calling test goes on with the row
    // missing.
    QCOMPARE(f.sales("insert into tovr110 (d11_code, d11_cname, d11_mgcode, d15_code, d15_name, d11_부가세구분, d11_cgubun, "
                     "d11_관리번호, d11_여신액, d11_거래구분) values (?c, ?n, '1', ?s, ?sn, '별도', '1', '거래처별', 0, '매출')",
                     {{"c", code}, {"n", name}, {"s", staff}, {"sn", staffName}}),
             1);
}

inline void addSite(RegisterFixture& f, const QString& client, const QString& site, const QString& name,
                    const QString& extra = {})
{
    Q_UNUSED(extra);
    // Sites are stored with staff member 020 while clients default to 010, so a test can tell
    // whether a save copied the client's staff member to its sites.
    QCOMPARE(f.sales("insert into tovr165 (d11_code, d16_code, d16_cname, d15_code, d16_15name) values (?c, ?s, ?n, '020', '이영업')",
                     {{"c", client}, {"s", site}, {"n", name}}),
             1);
}
