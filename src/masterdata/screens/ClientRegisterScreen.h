#pragma once
// The screen of the client and site register 현장기초 over the store functions of
// masterdata/ClientRegister.h.
#include "masterdata/ClientRegister.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
namespace ui { class CursorTableModel; }
class RibbonStyle;

namespace masterdata {

class TextBox;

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
    QTableView* clientGrid() const { return clientGrid_; }
    QTableView* siteGrid() const { return siteGrid_; }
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
    void markRow(ui::CursorTableModel* model, int row);
    SiteValues siteValues(bool modification) const;

    AppContext& ctx_;
    RibbonStyle* style_;
    std::unique_ptr<tables::MemoryCursor> clients_;
    std::unique_ptr<tables::MemoryCursor> sites_;
    // The lists show copies: typing in a cell changes what the list shows only.
    std::unique_ptr<tables::MemoryCursor> clientList_;
    std::unique_ptr<tables::MemoryCursor> siteList_;
    QTableView* clientGrid_ = nullptr;
    QTableView* siteGrid_ = nullptr;
    ui::CursorTableModel* clientModel_ = nullptr;
    ui::CursorTableModel* siteModel_ = nullptr;
    int clientMarked_ = 0;  // record of the tinted row; 0 none
    int siteMarked_ = 0;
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
