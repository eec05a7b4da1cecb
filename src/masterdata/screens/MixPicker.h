#pragma once
// The mix picker FORM\BHAP ("배합관리"): lists the products of work area 6 in code
// order, finds one by code or name, adds and edits products in management mode and
// closes with one product chosen. The choice comes back as the result text (code,
// one blank, the 90-position product text), as the positioned row of work area 6
// with its `type` written, and as CCODE and HHONHWA.
#include "masterdata/ProductSet.h"

#include <QDialog>
#include <QList>
#include <QString>


class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace masterdata {

class TextBox;

class MixPicker : public QDialog {
    Q_OBJECT
public:
    // Runs the opening steps with the optional search text `sType`.
    MixPicker(AppContext& ctx, const QString& sType = {}, QWidget* parent = nullptr);
    ~MixPicker() override;

    QLabel* heading() const { return heading_; }
    TextBox* searchBox() const { return text1_; }
    QTableView* grid() const { return grid1_; }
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
    bool cellEdited(int row, int column, const QString& text);  // false: not stored
    void release();

    AppContext& ctx_;
    ProductSet products_;
    QString F_CODE;
    QString retval_;
    int b_recno_ = 0;
    QLabel* heading_ = nullptr;
    TextBox* text1_ = nullptr;
    QTableView* grid1_ = nullptr;
    class ListModel;
    ListModel* model_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* mode_ = nullptr;
    QToolButton* command1_ = nullptr;
    bool filling_ = false;
    bool released_ = false;
    bool flagFile_ = false;
};
using bhap = MixPicker;

// Opens the picker under ED_name through the context's modal runner (FORM\BHAP)
// and returns its result text.
QString openMixPicker(AppContext& ctx, const QString& sType = {}, QWidget* parent = nullptr);

}  // namespace masterdata
