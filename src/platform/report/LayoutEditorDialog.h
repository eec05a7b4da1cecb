#pragma once
// The layout editor's window: the objects of the layout in a list, the chosen
// object's properties, the file text, and the preview drawn from a sample record.
#include "common/Prompter.h"
#include "platform/report/LayoutDocument.h"
#include "platform/report/Page.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace report {

class LayoutEditorDialog : public QDialog {
    Q_OBJECT

public:
    // `sample` may be null: the preview then uses a record of the layout's names.
    LayoutEditorDialog(LayoutDocument& document, const QString& name, Prompter& prompter, tables::Cursor* sample,
                       Lookup values, QWidget* parent = nullptr);

    LayoutDocument& document() { return document_; }
    // Rows of the object list; each row's data (Qt::UserRole) is the object's line.
    QListWidget* objectList() const { return objects_; }
    QLineEdit* editor(Property p) const;
    QCheckBox* boldBox() const { return bold_; }
    QCheckBox* italicBox() const { return italic_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }
    QPlainTextEdit* sourceEdit() const { return source_; }
    QLabel* messageLabel() const { return message_; }
    // The page last drawn in the preview; empty while the layout cannot be drawn.
    const std::optional<Page>& page() const { return page_; }
    int renders() const { return renders_; }
    bool saved() const { return saved_; }
    // Chooses the object on a line of the text.
    void selectLine(int line);

private:
    void fillList();
    void fillProperties();
    void applyProperties();
    void sourceEdited();
    void saveDocument();
    void render();
    void showText();

    LayoutDocument& document_;
    Prompter& prompter_;
    tables::Cursor* sample_;
    Lookup values_;
    int line_ = 0;  // the chosen object's line
    bool saved_ = false;
    bool updating_ = false;
    std::optional<Page> page_;
    int renders_ = 0;

    QListWidget* objects_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* w_ = nullptr;
    QLineEdit* h_ = nullptr;
    QLineEdit* text_ = nullptr;
    QLineEdit* format_ = nullptr;
    QLineEdit* family_ = nullptr;
    QLineEdit* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
    QPlainTextEdit* source_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace report
