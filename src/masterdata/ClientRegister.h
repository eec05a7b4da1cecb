#pragma once
// The client and site register 현장기초: clients of tovr110 and the sites of the
// selected client in tovr165. The work is done by the plain functions below; the
// screen gathers its controls' values, calls them and shows the results.
#include "context/AppContext.h"
#include "platform/tables/Cursor.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class RibbonStyle;

namespace masterdata {

class TextBox;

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

// Adds the register's columns that an older embedded file lacks (tovr165.현장구분).
void ensureRegisterColumns(AppContext& ctx);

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
// True when the client row was stored.
bool registerClient(AppContext& ctx, ClientValues v, const tables::Cursor* list);
// Modification: one update of the panel's columns (an insert when the code is new),
// then the rename cascade. True when stored.
bool modifyClient(AppContext& ctx, ClientValues v);
// Deletion of the client and its sites after the question. *select receives the
// client to show afterwards. False when not confirmed.
bool deleteClient(AppContext& ctx, const QString& code, const QString& name, const tables::Cursor* list, QString* select);
// Rows of the list whose name contains the text (case-insensitive), into im_ger,
// then browse1. Returns the chosen code; empty when nothing matched.
QString searchClient(AppContext& ctx, const QString& text, tables::Cursor& list, QWidget* host = nullptr,
                     RibbonStyle* style = nullptr);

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

class ClientRegisterScreen : public QDialog {
    Q_OBJECT
public:
    explicit ClientRegisterScreen(AppContext& ctx, RibbonStyle* style = nullptr, QWidget* parent = nullptr);
    ~ClientRegisterScreen() override;

    // Controls by name (the panel's captions in the code).
    TextBox* box(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QRadioButton* vatOption(int n) const;  // 1 별도, 2 포함
    QTableWidget* clientGrid() const { return clientGrid_; }
    QTableWidget* siteGrid() const { return siteGrid_; }
    const tables::MemoryCursor* clientList() const { return clients_.get(); }
    const tables::MemoryCursor* siteList() const { return sites_.get(); }
    const SiteValues& heldSite() const { return held_; }

    // Operations of the screen, as its controls run them.
    void selectClientRow(int row);
    void selectSiteRow(int row);
    void sortBy(int column);
    void search();
    void newClient();
    void registerClientClicked();
    void modifyClientClicked();
    void deleteClientClicked();
    void newSite();
    void registerSiteClicked();
    void modifySiteClicked();
    void deleteSiteClicked();
    void shippedSitesClicked();
    void closeScreen();

    ClientValues panelValues() const;

protected:
    void done(int r) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void buildUi();
    void loadStaff();
    void reloadClients(const QString& orderKey, const QString& selectCode);
    void fillClientGrid();
    void fillClientPanel(const ClientValues& v);
    void loadSites(const QString& clientCode);
    void fillSiteGrid();
    void clearSitePanel(bool withClient);
    int clientRowOf(const QString& code) const;
    void markRow(QTableWidget* grid, int row);
    SiteValues siteValues(bool modification) const;

    AppContext& ctx_;
    RibbonStyle* style_;
    std::unique_ptr<tables::MemoryCursor> clients_;
    std::unique_ptr<tables::MemoryCursor> sites_;
    std::vector<int> clientRecnos_;
    QTableWidget* clientGrid_ = nullptr;
    QTableWidget* siteGrid_ = nullptr;
    QString selectedClient_;
    QString selectedMg_;
    QString clientStaffCode_;
    QString siteStaffCode_;
    SiteValues held_;
    bool filling_ = false;
    bool closed_ = false;
};

using 현장기초 = ClientRegisterScreen;

}  // namespace masterdata
