#pragma once
// The table-structure dialog: fields with name, type, width and decimals, and buttons
// to add, insert, remove and move them; the cells change them.
#include "platform/tables/Cursor.h"

#include <QDialog>

#include <optional>

class AppContext;
class QTableWidget;

namespace tools {

class StructureDialog : public QDialog {
    Q_OBJECT
public:
    explicit StructureDialog(const tables::Structure& structure, QWidget* parent = nullptr);
    // The fields as the rows stand.
    tables::Structure structure() const;
    QTableWidget* fields() const { return table_; }
    // The buttons' work, by row.
    void addField();
    void insertField(int row);
    void removeField(int row);
    void moveField(int row, int by);

private:
    void setRow(int row, const tables::Field& f);
    QTableWidget* table_;
};

// Runs the dialog through the modal runner ("structure"); the structure on "확인".
std::optional<tables::Structure> editStructure(AppContext& ctx, const tables::Structure& structure);

}  // namespace tools
