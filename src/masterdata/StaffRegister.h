#pragma once
// Sales staff (tovr150 of the sales database): the store steps that both staff
// registers use, the stand-alone register SALES and the pick list look_sales.
#include "context/AppContext.h"
#include "platform/sql/NamedStatement.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>

class QTableWidget;
class QPushButton;

namespace masterdata {

class TextBox;

// Outcome of a register's store step.
enum class StoreResult {
    Done,
    Duplicate,     // the key is already on the server
    NothingFound,  // no row of that key on the server
    Failed,        // the statement failed
};

// Rows of `table` that satisfy `where` (values bound by name) on the handle; -1 when the read fails.
int serverCount(AppContext& ctx, int handle, const QString& table, const QString& where, const sql::Lookup& values);
// Runs `body` in one transaction on the handle: committed when it returns Done, else rolled back.
StoreResult storeInTransaction(AppContext& ctx, int handle, const std::function<StoreResult()>& body);
// Reads every row of a table on a handle into a cursor that is put into `area`
// under `alias` (0: where the alias is open, else the first free area). 1 or negative.
int readInto(AppContext& ctx, int handle, const QString& statement, int area, const QString& alias);

// All rows of tovr150 into the cursor `alias`, in the server's order.
int readStaff(AppContext& ctx, const QString& alias, int area = 0);
// A new staff row, unless a row of that code (compared whole, without surrounding blanks) is stored.
StoreResult insertStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark);
// The row of the code (compared without surrounding blanks) takes the name and remark
// and keeps its other columns; without such a row one is added. One transaction.
StoreResult updateStaff(AppContext& ctx, const QString& code, const QString& name, const QString& remark);
// Deletes the rows whose stored code is exactly `storedCode`.
StoreResult deleteStaff(AppContext& ctx, const QString& storedCode);

// Next code of a register: the last three characters of `start` plus one, in three
// digits ("009" gives "010", "2045" gives "046"); empty when `start` is blank or
// has no three-digit successor.
QString nextThreeDigitCode(const QString& start);

// The staff register SALES (caption "영업담당자관리").
class SalesStaffRegister : public QDialog {
    Q_OBJECT
public:
    explicit SalesStaffRegister(AppContext& ctx, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    TextBox* codeBox() const { return code_; }
    TextBox* nameBox() const { return name_; }
    TextBox* remarkBox() const { return remark_; }
    QPushButton* button(const QString& caption) const;
    // Column whose header is highlighted; -1 for none.
    int highlightedColumn() const { return marked_; }

    void reload();
    // Moves to a list row: marks it and loads it into the boxes.
    void chooseRow(int row);
    void proposeCode();
    void registerStaff();
    void modifyStaff();
    void deleteStaff();
    void headerClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fill();
    int rowOfCode(const QString& code) const;  // first listed row whose trimmed code equals it; -1
    void focusRow(int row);

    AppContext& ctx_;
    QTableWidget* grid_ = nullptr;
    TextBox* code_ = nullptr;
    TextBox* name_ = nullptr;
    TextBox* remark_ = nullptr;
    QList<QPushButton*> buttons_;
    QList<int> recnos_;
    int marked_ = -1;
    bool filling_ = false;
};
using SALES = SalesStaffRegister;

// Where look_sales opens beside a control: the character cell (column, row) of its
// left and top positions, in cells of 6 x 12 pixels.
QPoint lookSalesCell(int left, int top);
// The staff pick list: reads tovr150 into `sales`, starts on the first row whose
// code begins with `look_code` and leaves the chosen row current there.
void look_sales(AppContext& ctx, const QString& look_code, int nkeycode, QWidget* s_fname, const QString& s_oname);

}  // namespace masterdata
