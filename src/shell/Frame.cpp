#include "shell/Frame.h"

namespace shell {

void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    captions_.append(caption);
    if (onCaption) onCaption(caption);
}

void Frame::setSize(int height, int width) { size_ = QSize(width, height); }

}  // namespace shell
