#pragma once
// The stand-alone staff register SALES over the staff store steps.
#include "masterdata/StaffRegister.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;

namespace masterdata {

class StaffList;
class TextBox;

// The staff register SALES (caption "영업담당자관리").
class SalesStaffRegister : public QDialog {
    Q_OBJECT
public:
    explicit SalesStaffRegister(AppContext& ctx, QWidget* parent = nullptr);

    StaffList* grid() const { return grid_; }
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
    StaffList* grid_ = nullptr;
    TextBox* code_ = nullptr;
    TextBox* name_ = nullptr;
    TextBox* remark_ = nullptr;
    QList<QPushButton*> buttons_;
    int marked_ = -1;
    bool filling_ = false;
};
using SALES = SalesStaffRegister;

}  // namespace masterdata
