#pragma once
// Lookups of clients, sites, products and material suppliers by a code or a piece
// of a name. The look_ger, look_hyun and look_bhap family leave a search cursor
// selected; look_gername and look_ger_jaje let the operator choose in a browse
// window (through the prompter's pick list; closing always chooses). The
// transport-firm list 운반회사 is screens/TransportFirms.h.
#include "context/AppContext.h"

#include <QString>

#include <memory>

namespace tables { class Cursor; class MemoryCursor; }

namespace masterdata {

// Ger_Search (and the raw rows in ger1). Both a code and a name narrow the search.
void look_ger(AppContext& ctx, const QString& cls, const QString& code, const QString& name, int keyCode = 13);
// Hyun_Search (and ger1, hyun1, V18A, Hyun_Search1). A site code narrows the
// client's sites to those whose code contains it.
void look_hyun(AppContext& ctx, const QString& cls, const QString& clientCode, const QString& siteCode,
               const QString& siteName, int keyCode = 13);
// Baehap_Search (and every product in baehap).
void look_bhap(AppContext& ctx, const QString& code, const QString& name, int keyCode = 13);
// Browses the clients of the table named by GER_DBF (im_ger when empty) in name
// order, never offering public-sector clients; leaves the choice current there.
void look_gername(AppContext& ctx, const QString& name, const QString& cls);
// jGer_Search from the supplier view Ger_jaje; browses it and leaves the choice current.
void look_ger_jaje(AppContext& ctx, const QString& name, int keyCode = 13);

// The transport firms: the clients of class 6 in code order, as a list of its own
// (what is added to it is not stored).
std::unique_ptr<tables::MemoryCursor> transportFirms(AppContext& ctx);
// F1 of the firm list: appends a firm with the next code beginning with '6'.
void addTransportFirm(tables::Cursor& firms);

// The pattern that finds a text anywhere in a value, its wildcards taken literally
// (used with ESCAPE '!').
QString containsPattern(const QString& text);

}  // namespace masterdata
