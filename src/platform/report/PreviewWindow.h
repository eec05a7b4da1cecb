#pragma once
// The list preview: one page at a time, laid out when it is shown, with page
// buttons, a zoom and a print button that prints the whole list where every print
// goes (the reports= folder, else the run's printer).
#include "common/WorkFolder.h"
#include "platform/report/Page.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    PreviewWindow(const WorkFolder& folder, const ListPages& list, const ListPreviewOptions& options,
                  QWidget* parent = nullptr);

    int pageCount() const { return list_.pageCount(); }
    int currentPage() const { return current_; }
    // Shows page `number` (clamped to the list).
    void showPage(int number);
    // The page shown, drawn at `dotsPerMm`; a null image when it cannot be laid out.
    QImage pageImage(double dotsPerMm = 4.0) const;
    // The texts of the page shown, in drawing order.
    QStringList pageTexts() const;
    QPushButton* printButton() const { return print_; }
    // What the print button last did.
    const Outcome& lastPrint() const { return lastPrint_; }

signals:
    void pageShown(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void printAll();

    WorkFolder folder_;
    const ListPages& list_;
    ListPreviewOptions options_;
    int current_ = 0;
    std::optional<Page> page_;
    QString error_;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* where_ = nullptr;
    QPushButton* print_ = nullptr;
    double zoom_ = 1.0;
    Outcome lastPrint_;
};

}  // namespace report
