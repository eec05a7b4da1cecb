#pragma once
// The table-structure dialog: fields with name, type, width and decimals, and buttons
// to add, insert, remove and move them; the cells change them.
#include "platform/tables/Cursor.h"

#include <QDialog>

#include <memory>
#include <optional>

class AppContext;
class QTableView;

namespace ui {
class CursorTableModel;
}

namespace tools {

class StructureDialog : public QDialog {
    Q_OBJECT
public:
    explicit StructureDialog(const tables::Structure& structure, QWidget* parent = nullptr);
    // The fields as the rows stand.
    tables::Structure structure() const;
    // The grid of the fields: name, type letter, width, decimals.
    ui::CursorTableModel* fields() const { return model_; }
    // The buttons' work, by row.
    void addField();
    void insertField(int row);
    void removeField(int row);
    void moveField(int row, int by);

private:
    int currentRow() const;
    // Shows `s` as the rows, row `current` current.
    void showFields(const tables::Structure& s, int current);
    std::unique_ptr<tables::MemoryCursor> rows_;
    ui::CursorTableModel* model_;
    QTableView* view_;
};

// Runs the dialog through the modal runner ("structure"); the structure on "확인".
std::optional<tables::Structure> editStructure(AppContext& ctx, const tables::Structure& structure);

}  // namespace tools
