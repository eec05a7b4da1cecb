#pragma once
// The client and site register 현장기초: clients of tovr110 and the sites of the
// selected client in tovr165. The work is done by the plain functions below; the
// screen (screens/ClientRegisterScreen.h) gathers its controls' values, calls them
// and shows the results.
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"

#include <QString>

#include <memory>

namespace masterdata {

struct ClientValues {
    QString code, cname, mgcode = QStringLiteral("1"), cno, name, jmno, addr, uptae, jong, tel, hp, fax, email, remk;
    QString staffCode, staffName;
    QString vat = QStringLiteral("별도");
    QString cgubun = QStringLiteral("1");
    QString siteClass = QStringLiteral("거래처별");
    QString post;
};

struct SiteValues {
    QString clientCode, siteCode, siteName, staffCode, staffName, tele, posi, remk, post, addr, siteClass;
    // Held values without a control.
    QString priper = QStringLiteral("0"), jogun, time = QStringLiteral("0"), kiro = QStringLiteral("0");
    QString priceClass = QStringLiteral("1");
};


// ---- clients
// The sort column of a header (a fixed list); anything else gives d11_code.
QString clientOrderColumn(const QString& key);
// The client list in the order of `orderKey`; an empty cursor when the read fails.
std::unique_ptr<tables::MemoryCursor> readClientList(AppContext& ctx, const QString& orderKey);
// The client's full row; false when there is none.
bool readClient(AppContext& ctx, const QString& code, ClientValues& out);
// The code "신규입력" proposes for the code box's text.
QString nextClientCode(AppContext& ctx, const QString& codeBox, bool automatic);
// Registration with its refusals, the 3-second question and the automatic site.
// True when the client row and its automatic site were stored; a failed site is
// reported and gives false, the client row staying stored.
bool registerClient(AppContext& ctx, ClientValues v, const tables::Cursor* list);
// Modification: one update of the panel's columns (an insert when the code is new),
// then the rename cascade. True when stored.
bool modifyClient(AppContext& ctx, ClientValues v);
// Deletion of the client and its sites after the question. *select receives the
// client to show afterwards. False when not confirmed.
bool deleteClient(AppContext& ctx, const QString& code, const QString& name, const tables::Cursor* list, QString* select);
// Rows of the list whose name contains the text (case-insensitive), into im_ger,
// the cursor of browse1. False, after the message, when nothing matched.
bool findClients(AppContext& ctx, const QString& text, tables::Cursor& list);
// The client of im_ger's current row; empty when there is none.
QString chosenClient(AppContext& ctx);

// ---- sites
// The client's sites joined with its client row, in site-code order.
std::unique_ptr<tables::MemoryCursor> readSiteList(AppContext& ctx, const QString& clientCode);
QString nextSiteCode(AppContext& ctx, const QString& clientCode);
// The four refusals, duplicate check (list and server), question and insert.
bool registerSite(AppContext& ctx, SiteValues v, const QString& clientName, const tables::Cursor* sites);
// One update of the site's columns (an insert when new), then the site cascade.
bool modifySite(AppContext& ctx, SiteValues v, const QString& clientName);
// After the question; nothing without both codes. True when a deletion was sent.
bool deleteSite(AppContext& ctx, const QString& clientCode, const QString& siteCode);
// The client's waybill totals per site, shown in a list window.
void showShippedSites(AppContext& ctx, const QString& clientCode);
// The price-cut unit held after selecting a site whose d17_jogun is `stored`.
QString heldPriceCutUnit(const QString& stored, const QString& before);

// A field of a register row as the panel shows it: text trimmed, numbers without
// trailing zeros; empty when the row has no such field.
QString valueText(const tables::Cursor& c, const QString& field);

}  // namespace masterdata
