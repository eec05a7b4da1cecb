/*
 * Lists the style files of a folder, shows the picture of the current one and loads the one
 * chosen. The constructor stores each file's path and picture path in its list item, and
 * showPreview() and the select handler read them back from there. Select, a double-click and the
 * file dialog all end in tryLoad(), which maps a picture to its INI file, checks and loads it,
 * makes it the style's loaded file and closes with accept().
 */
#include "platform/ui/StylePicker.h"

#include "common/Prompter.h"
#include "platform/ui/RibbonStyle.h"
#include "platform/ui/StyleFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kPreviewRole = Qt::UserRole + 1;

// The INI file a chosen JPEG stands for, found whatever the case of its extension.
QString iniFor(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) != 0 &&
        fi.suffix().compare(QLatin1String("jpeg"), Qt::CaseInsensitive) != 0)
        return path;
    const QDir dir = fi.absoluteDir();
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries) {
        const QFileInfo c(e);
        // The complete base name drops only the last extension, so a.b.jpg finds A.B.ini but not
        // a.ini.
        if (c.completeBaseName().compare(fi.completeBaseName(), Qt::CaseInsensitive) == 0 &&
            c.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    }
    // Nothing matched, so isStyleFile() will refuse this name and the warning shows which INI file
    // was expected.
    return dir.filePath(fi.completeBaseName() + QStringLiteral(".INI"));
}
}  // namespace

StylePicker::StylePicker(RibbonStyle* style, const QString& folder, Prompter* prompter, QWidget* parent)
    : QDialog(parent), style_(style), folder_(folder), prompter_(prompter)
{
    setObjectName(QStringLiteral("stylePicker"));
    setWindowTitle(QStringLiteral("스타일 열기"));
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setMinimumWidth(180);
    row->addWidget(list_);
    preview_ = new QLabel(this);
    // 450 / 2 + 2 by 334 / 2 + 2 gives 227 x 169: a half-size picture of 225 x 167 with one pixel
    // of frame on each side.
    preview_->setFixedSize(stylefile::kPreviewWidth / 2 + 2, stylefile::kPreviewHeight / 2 + 2);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::Box);
    row->addWidget(preview_);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* select = new QPushButton(QStringLiteral("선택"), this);
    auto* browse = new QPushButton(QStringLiteral("찾아보기"), this);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    select->setDefault(true);
    for (QPushButton* b : {select, browse, cancel}) buttons->addWidget(b);
    lay->addLayout(buttons);

    for (const stylefile::Entry& e : stylefile::entries(folder_)) {
        auto* item = new QListWidgetItem(e.shown, list_);
        item->setData(kPathRole, e.path);
        item->setData(kPreviewRole, e.preview);
    }
    // Connected before the first row is chosen, so that choice already shows its picture; the
    // direct call further down covers an empty folder.
    connect(list_, &QListWidget::currentRowChanged, this, &StylePicker::showPreview);
    if (list_->count() > 0) list_->setCurrentRow(0);
    showPreview();

    auto loadCurrent = [this] {
        // An empty list has no current item, and Select then does nothing.
        if (QListWidgetItem* item = list_->currentItem()) tryLoad(item->data(kPathRole).toString());
    };
    connect(select, &QPushButton::clicked, this, loadCurrent);
    connect(list_, &QListWidget::itemDoubleClicked, this, loadCurrent);
    connect(browse, &QPushButton::clicked, this, &StylePicker::browse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (style_) style_->apply(this);
}

void StylePicker::showPreview()
{
    const QListWidgetItem* item = list_->currentItem();
    const QString path = item ? item->data(kPreviewRole).toString() : QString();
    // A file that cannot be read as a picture gives a null pixmap, as a missing one does; the
    // label is then cleared so the former picture does not stay.
    const QPixmap pic = path.isEmpty() ? QPixmap() : QPixmap(path);
    if (pic.isNull()) preview_->clear();
    else preview_->setPixmap(pic.scaled(preview_->size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void StylePicker::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), folder_,
                                                      QStringLiteral("스타일 (*.ini *.INI *.jpg *.JPG)"));
    if (!path.isEmpty()) tryLoad(path);
}

bool StylePicker::tryLoad(const QString& chosen)
{
    const QString path = iniFor(chosen);
    if (!stylefile::isStyleFile(path)) {
        if (prompter_)
            prompter_->tell(windowTitle(), QStringLiteral("스타일 파일이 아닙니다: %1").arg(QFileInfo(path).fileName()),
                            prompt::Icon::Exclamation);
        return false;
    }
    QString error;
    // isStyleFile() has just read the file, so false here normally means that entries it lacked
    // could not be written. The values are applied all the same, which is why the picker goes on,
    // tells the message and still closes.
    const bool ok = stylefile::load(*style_, path, &error);
    style_->setLoadedFile(path);
    style_->refresh();
    if (!ok && prompter_) prompter_->tell(windowTitle(), error, prompt::Icon::Exclamation);
    loaded_ = path;
    accept();
    return true;
}
