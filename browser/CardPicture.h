#pragma once
// The picture that a card shows. Opening it reads only the file's header; the pixels are
// decoded at the first draw and kept no larger than they are drawn. The reading itself is the
// picture library's (PictureFile.h), the same that the wallpaper render uses.
#include "PictureFile.h"

#include <QImage>
#include <QRect>
#include <memory>
#include <string>

class QPainter;

class TCardPicture
{
public:
    using Format = ::PictureFormat;

    // Opens a picture file given by its Windows path; the extension chooses the decoder.
    // Raises PictureError (a std::runtime_error) for an unknown extension, a missing or
    // unreadable file, or a header that the decoder does not accept.
    static std::unique_ptr<TCardPicture> Open(const std::string& winPath);

    // The picture's size: the header's (upright) size until the first draw; for a JPEG in fast
    // mode the size decoded at one eighth after it.
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    Format PictureFormat() const { return format_; }

    // JPEG options: fast mode decodes at one eighth with the fastest settings.
    void SetFastJpeg(bool fast) { fastJpeg_ = fast; }

    // Draws the picture stretched to `target`, decoding it first if this is the first draw.
    // Raises PictureError when the pixels cannot be decoded.
    void Draw(QPainter& painter, const QRect& target, bool transparent);

    bool Decoded() const { return decoded_; }
    qsizetype KeptBytes() const { return kept_.sizeInBytes(); }

private:
    TCardPicture(std::string file, Format format, QSize size);
    QImage Decode(QSize target) const;

    std::string file_; // Windows path
    Format format_;
    QSize size_;
    bool fastJpeg_ = false;
    bool decoded_ = false;
    QImage kept_;
};
