#pragma once
// The screen of the product and specification register 규격.
#include "masterdata/ProductRegister.h"

#include <QDialog>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class RibbonStyle;

namespace masterdata {

class ProductRegisterScreen : public QDialog {
    Q_OBJECT
public:
    explicit ProductRegisterScreen(AppContext& ctx, RibbonStyle* style = nullptr, QWidget* parent = nullptr);

    QLineEdit* box(const QString& name) const;
    QComboBox* ksBox() const { return ks_; }
    QCheckBox* check(const QString& name) const;
    QPushButton* button(const QString& name) const;
    QTableView* grid() const { return grid_; }
    const tables::MemoryCursor* list() const { return list_.get(); }
    // Row of the list that is highlighted (-1: none).
    int highlighted() const { return highlighted_; }

    void showRow(int row);
    void newProduct();
    void registerClicked();
    void modifyClicked();
    void deleteClicked();
    void closeClicked();
    ProductValues boxValues() const;

protected:
    void done(int r) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void buildUi();
    void reload(const QString& code);
    void cellEdited(int row, int column);

    AppContext& ctx_;
    RibbonStyle* style_;
    std::unique_ptr<tables::MemoryCursor> list_;
    // Values typed into the list's cells, by record and column; the list is a local copy.
    QMap<QPair<int, QString>, QString> edits_;
    class ListModel;
    std::unique_ptr<tables::MemoryCursor> listed_;  // what the list shows
    QTableView* grid_ = nullptr;
    ListModel* model_ = nullptr;
    QComboBox* ks_ = nullptr;
    int highlighted_ = -1;
    bool filling_ = false;
    bool finished_ = false;
};

using 규격 = ProductRegisterScreen;

}  // namespace masterdata
