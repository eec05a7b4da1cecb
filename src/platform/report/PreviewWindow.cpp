/*
 * Shows a ListPages one page at a time and prints the whole list on request. Buttons and keys all
 * lead to showPage, which lays out the page, keeps it in page_ and hands PageView a pointer to it;
 * zooming only changes the scale of that view. A page that fails to lay out leaves its error text
 * to be painted in its place. previewList makes the list, runs the window over it and keeps both
 * alive until the window closes.
 */
#include "platform/report/PreviewWindow.h"

#include "common/Prompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace report {

// Paints the page it is given, scaled to its own size.
class PageView : public QWidget {
public:
    // Owns nothing: page points into the window's page_ and has to be set again whenever that
    // changes.
    explicit PageView(QWidget* parent) : QWidget(parent) {}
    const Page* page = nullptr;
    QString error;
    double dotsPerMm = 3.0;

    // Must follow each change of page or scale, because the scroll area takes its range from this
    // fixed size. Fractions are cut off: A4 at 4.5 dots per mm gives 945 x 1336 from 1336.5.
    // Without a page the size stays as it is.
    void fit()
    {
        if (!page) return;
        const QSizeF mm = page->pageLayout.fullRect(QPageLayout::Millimeter).size();
        setFixedSize(int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (page) paint(painter, *page, dotsPerMm);
        else painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, error);
    }
};

PreviewWindow::PreviewWindow(const WorkFolder& folder, const ListPages& list, const ListPreviewOptions& options,
                             QWidget* parent)
    : QDialog(parent), folder_(folder), list_(list), options_(options)
{
    setObjectName(QStringLiteral("reportPreview"));
    const QString title = QFileInfo(list.layout().file).completeBaseName();
    setWindowTitle(QStringLiteral("미리보기 - %1").arg(title));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Buttons join the bar in the order of the calls. With autoDefault off, Enter in the dialog
    // does not press one of them by accident.
    auto button = [&](const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("처음"), [this] { showPage(1); });
    button(QStringLiteral("이전"), [this] { showPage(current_ - 1); });
    where_ = new QLabel(this);
    where_->setMinimumWidth(80);
    where_->setAlignment(Qt::AlignCenter);
    bar->addWidget(where_);
    button(QStringLiteral("다음"), [this] { showPage(current_ + 1); });
    button(QStringLiteral("끝"), [this] { showPage(list_.pageCount()); });
    auto* zoom = new QComboBox(this);
    for (int percent : {50, 75, 100, 125, 150, 200}) zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Index 2 is 100 percent. It is set before the signal is connected because the handler uses
    // view_, which is still null here.
    zoom->setCurrentIndex(2);
    connect(zoom, &QComboBox::currentIndexChanged, this, [this, zoom](int) {
        // The percentage is read from the item's data, not its caption: 150 gives a zoom of 1.5
        // and 4.5 dots per mm.
        zoom_ = zoom->currentData().toInt() / 100.0;
        view_->dotsPerMm = 3.0 * zoom_;
        view_->fit();
        view_->update();
    });
    bar->addWidget(zoom);
    bar->addStretch();
    print_ = button(QStringLiteral("인쇄"), [this] { printAll(); });
    button(QStringLiteral("닫기"), [this] { accept(); });
    root->addLayout(bar);

    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    root->addWidget(scroll_, 1);
    resize(720, 900);
    // Comes last because showPage uses view_ and where_. Its pageShown signal goes out before a
    // caller can connect, so listeners miss the first page.
    showPage(1);
}

void PreviewWindow::showPage(int number)
{
    // Lets the buttons and keys pass current_ - 1 or + 1 unchecked: at page 1, a request for 0
    // stays at 1. The clamp needs a page count of at least 1.
    number = std::clamp(number, 1, list_.pageCount());
    // A page already shown is not laid out again, and neither is one that failed. current_ starts
    // at 0, so the first call always gets through.
    if (number == current_ && (page_ || !error_.isEmpty())) return;
    current_ = number;
    error_.clear();
    page_ = list_.page(number, &error_);
    // Taken anew each time, since a failed layout leaves page_ empty and the view must then draw
    // the error.
    view_->page = page_ ? &*page_ : nullptr;
    view_->error = error_;
    view_->fit();
    view_->update();
    where_->setText(QStringLiteral("%1 / %2").arg(current_).arg(list_.pageCount()));
    emit pageShown(current_);
}

// Uses its own resolution, independent of the zoom: A4 at the default 4 dots per mm is 840 x 1188
// pixels.
QImage PreviewWindow::pageImage(double dotsPerMm) const
{
    if (!page_) return {};
    const QSizeF mm = page_->pageLayout.fullRect(QPageLayout::Millimeter).size();
    QImage image(QSize(int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, *page_, dotsPerMm);
    painter.end();
    return image;
}

QStringList PreviewWindow::pageTexts() const
{
    QStringList out;
    if (!page_) return out;
    // Items without text, such as plain lines, are left out, so positions in the result do not
    // match those in items.
    for (const PageItem& item : page_->items)
        if (!item.text.isEmpty()) out << item.text;
    return out;
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(current_ + 1); return;
    case Qt::Key_PageUp: showPage(current_ - 1); return;
    case Qt::Key_Home: showPage(1); return;
    case Qt::Key_End: showPage(list_.pageCount()); return;
    // Other keys keep their dialog meaning, such as Escape closing the window.
    default: QDialog::keyPressEvent(event);
    }
}

// Prints from the list, not from the page on screen. The outcome is kept even when there is no
// prompter to show the error, and the window stays open either way.
void PreviewWindow::printAll()
{
    lastPrint_ = printPages(folder_, list_, options_.printer);
    if (!lastPrint_.ok && options_.prompter) options_.prompter->tell(QString(), lastPrint_.error, prompt::Icon::Stop);
}

Outcome previewList(const WorkFolder& folder, const Layout& layout, tables::Cursor& records, const Lookup& values,
                    const RunModal& run, const ListPreviewOptions& options)
{
    if (!run) return Outcome::failed(QStringLiteral("미리보기를 열 수 없습니다: %1").arg(layout.name));
    QString error;
    // The window keeps a reference to this list, so it is declared first and outlives the window.
    // The records must stay open and unchanged until run returns.
    const std::optional<ListPages> list = ListPages::make(layout, records, values, &error);
    if (!list) return Outcome::failed(error);
    PreviewWindow window(folder, *list, options);
    run(window, options.modalName.isEmpty() ? previewName(layout.name) : options.modalName);
    // Success means the preview was shown; a failed print inside it is not reported here.
    return {true, {}, {}};
}

}  // namespace report
