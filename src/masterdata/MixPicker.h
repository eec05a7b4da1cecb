#pragma once
// The mix picker FORM\BHAP ("배합관리"): lists the products of work area 6 in code
// order, finds one by code or name, adds and edits products in management mode and
// closes with one product chosen. The choice comes back as the result text (code,
// one blank, the 90-position product text), as the positioned row of work area 6
// with its `type` written, and as CCODE and HHONHWA.
#include "context/AppContext.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;
namespace tables { class Cursor; }

namespace masterdata {

class TextBox;

inline constexpr int kMixPickerArea = 6;

// The 90-position product text of the current row: name 20, the first five
// positions of the size, bitumen material 35, filler or admixture 30.
QString productText(const tables::Cursor& products);
// The result of a pick: the stored code in 5 positions, one blank, the product text.
// Without a row: 96 blanks.
QString mixResult(const tables::Cursor* products);
// Next product code: the highest code plus one in four digits ('0001' for none);
// empty once the highest is 9999.
QString nextMixCode(const tables::Cursor& products);

// The product set of work area 6. Where the area holds a local table the rows are
// the file's; otherwise the area is a view of the sales table tovr140, which is
// read again on requery and receives every change made here.
class ProductSet {
public:
    explicit ProductSet(AppContext& ctx) : ctx_(ctx) {}
    tables::Cursor* cursor() const;
    bool isView() const;
    // Reads the set again and puts it in code order. False when the read failed.
    bool requery();
    void orderByCode();
    // Writes a field of the current row (and of its tovr140 row). False when the store failed.
    bool write(const QString& field, const QVariant& value);
    bool append(const QString& code);
    bool removeCurrent();

private:
    AppContext& ctx_;
};

class MixPicker : public QDialog {
    Q_OBJECT
public:
    // Runs the opening steps with the optional search text `sType`.
    MixPicker(AppContext& ctx, const QString& sType = {}, QWidget* parent = nullptr);
    ~MixPicker() override;

    QLabel* heading() const { return heading_; }
    TextBox* searchBox() const { return text1_; }
    QTableWidget* grid() const { return grid1_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* modeButton() const { return mode_; }
    QToolButton* exitButton() const { return command1_; }
    const QString& retval() const { return retval_; }
    int b_recno() const { return b_recno_; }
    bool released() const { return released_; }

    // The button dispatcher: "추가", "삭제" or the mode button's name.
    void _exe(const QString& button);
    // Leaving the search box.
    void searchByCode();
    // Moving to a list row.
    void rowChanged(int row);
    // The exit button, Enter in selection mode and Esc: chooses and closes.
    void chooseAndClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { chooseAndClose(); }

private:
    void setUpList();
    void fill();
    void followCursor();
    void applyMode();
    void addProduct();
    void deleteProduct();
    void switchMode();
    void cellEdited(int row, int column);
    void release();

    AppContext& ctx_;
    ProductSet products_;
    QString F_CODE;
    QString retval_;
    int b_recno_ = 0;
    QLabel* heading_ = nullptr;
    TextBox* text1_ = nullptr;
    QTableWidget* grid1_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* mode_ = nullptr;
    QToolButton* command1_ = nullptr;
    QList<int> recnos_;
    bool filling_ = false;
    bool released_ = false;
    bool flagFile_ = false;
};
using bhap = MixPicker;

// How an open picker waits for the operator: modal by default; tests install one
// that drives the dialog and returns.
using MixPickerRunner = std::function<void(MixPicker&)>;
void setMixPickerRunner(MixPickerRunner runner);
void resetMixPickerRunner();

// Opens the picker under ED_name and returns its result text.
QString openMixPicker(AppContext& ctx, const QString& sType = {}, QWidget* parent = nullptr);

}  // namespace masterdata
