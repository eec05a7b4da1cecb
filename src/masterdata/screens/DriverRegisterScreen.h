#pragma once
// The screen of the stand-alone driver register CARENG ("MT기사관리").
#include "masterdata/DriverRegister.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;
class QTableView;
namespace tables { class MemoryCursor; }
namespace ui { class CursorTableModel; }

namespace masterdata {

class TextBox;

class DriverRegister : public QWidget {
    Q_OBJECT
public:
    explicit DriverRegister(AppContext& ctx, QWidget* parent = nullptr);
    ~DriverRegister() override;

    QTableView* grid() const { return grid_; }
    TextBox* codeBox() const { return code_; }
    TextBox* nameBox() const { return name_; }
    TextBox* tareBox() const { return tare_; }
    TextBox* phoneBox() const { return phone_; }
    TextBox* codeSearch() const { return codeSearch_; }
    TextBox* nameSearch() const { return nameSearch_; }
    QPushButton* button(const QString& caption) const;
    // The loaded row's stored code and driver name; empty before any row was loaded.
    const QString& loadedCode() const { return loadedCno_; }
    const QString& loadedName() const { return loadedName_; }
    bool hasLoadedRow() const { return loaded_; }

    void reload();
    void headerClicked(int column);
    // Moving to a list row: marks it and loads it into the boxes.
    void moveToRow(int row);
    void search(bool byCode);
    void proposeCode();
    void registerDriver();
    void modifyDriver();
    void deleteDriver();
    // The screen became the active window.
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void mark(int row);
    int findRow(const QString& code, const QString& name) const;  // duplicate and deletion rule; -1
    void focusRow(int row);
    QString cell(int row, int column) const;

    AppContext& ctx_;
    QTableView* grid_ = nullptr;
    ui::CursorTableModel* model_ = nullptr;
    std::unique_ptr<tables::MemoryCursor> listed_;  // what the list shows
    TextBox* code_ = nullptr;
    TextBox* name_ = nullptr;
    TextBox* tare_ = nullptr;
    TextBox* phone_ = nullptr;
    TextBox* codeSearch_ = nullptr;
    TextBox* nameSearch_ = nullptr;
    QList<QPushButton*> buttons_;
    QString loadedCno_, loadedName_;
    bool loaded_ = false;
    bool filling_ = false;
    bool closing_ = false;
};
using CARENG = DriverRegister;

}  // namespace masterdata
