#pragma once
// The older editions' client dialog ger ("거래처 관리") over work area 7 and site
// dialog hyun ("현장명관리") over work area 8: pick a row for the caller (pick
// protocol), or manage the list: add with a generated code, edit cells, delete.
#include "masterdata/ClientSiteCodes.h"
#include "masterdata/screens/EditMode.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace masterdata {

class NameSearchBox;

class ClientDialog : public PickEditDialog {
    Q_OBJECT
public:
    explicit ClientDialog(AppContext& ctx, QWidget* parent = nullptr);

    tables::Cursor* source() const override;
    int modeColumns() const override { return 4; }
    QString tableWord() const override { return QStringLiteral("GER"); }
    void deleteCurrentRow() override;
    void escape() override;
    PickedRow readPicked() const override;

    QLineEdit* searchCodeBox() const { return searchCode_; }
    NameSearchBox* searchNameBox() const { return searchName_; }
    QLineEdit* newCodeBox() const { return newCode_; }
    QLineEdit* newNameBox() const { return newName_; }
    QPushButton* pickButton() const { return pick_; }

    // The dispatcher of the buttons: "추가", "삭제" or the mode button.
    void _exe(const QString& button);
    void leaveNewCode();
    void leaveSearchCode();
    void addClient();
    // The delete button: asks, then deletes every row of the current code.
    void deleteClient(bool ask = true);
    // Double-click on the title label.
    void toggleDeleted();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reread(const QString& goCode);

    QLineEdit* searchCode_;
    NameSearchBox* searchName_;
    QLineEdit* newCode_;
    QLineEdit* newName_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* pick_;
};

class SiteDialog : public PickEditDialog {
    Q_OBJECT
public:
    explicit SiteDialog(AppContext& ctx, QWidget* parent = nullptr);

    tables::Cursor* source() const override;  // the site list HSearch
    int modeColumns() const override { return 8; }
    QString tableWord() const override { return QStringLiteral("HYUN"); }
    void deleteCurrentRow() override;
    void escape() override;
    void pickHighlighted() override;
    PickedRow readPicked() const override;
    bool gridKey(int keyCode, int column) override;

    QLineEdit* searchCodeBox() const { return searchCode_; }
    NameSearchBox* searchNameBox() const { return searchName_; }
    QComboBox* classCombo() const { return class_; }
    QLineEdit* clientCodeBox() const { return clientCode_; }
    QLineEdit* clientNameBox() const { return clientName_; }
    QLineEdit* siteCodeBox() const { return siteCode_; }
    QLineEdit* siteNameBox() const { return siteName_; }
    QPushButton* pickButton() const { return pick_; }

    void buildList();
    void leaveSearchCode();
    // Client-code and staff cells of the current site (13 Enter, -1 F2, -4 F5).
    void clientCell(int keyCode, const QString& text);
    void staffCell(int keyCode, const QString& text);
    // Enter (13), F2 or F5 in the client-name box.
    void clientNameKey(int keyCode);
    // A class chosen in the combo, or the combo left.
    void classChosen();
    void addSite();

protected:
    bool storeCell(int recno, const QString& field, const QVariant& value, const QVariant& old) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool updateSite(const QString& clientCode, const QString& siteCode, const QString& column, const QVariant& value);
    void goToSite(const QString& clientCode, const QString& siteCode);

    QLineEdit* searchCode_;
    NameSearchBox* searchName_;
    QComboBox* class_;
    QLineEdit* clientCode_;
    QLineEdit* clientName_;
    QLineEdit* siteCode_;
    QLineEdit* siteName_;
    QPushButton* add_;
    QPushButton* pick_;
};

using ger = ClientDialog;
using hyun = SiteDialog;

// Open the dialogs under ED_name through the context's modal runner (FORM\GER, FORM\HYUN).
void openClientDialog(AppContext& ctx);
void openSiteDialog(AppContext& ctx);

}  // namespace masterdata
