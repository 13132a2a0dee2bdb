#pragma once
// The picture that a card shows. Opening it reads only the file's header; the pixels are
// decoded at the first draw and kept no larger than they are drawn.
#include <QImage>
#include <QRect>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

class QPainter;

class TCardPicture
{
public:
    enum class Format { Jpeg, Bmp, Gif, Png, Icon };

    // Opens a picture file given by its Windows path; the extension chooses the decoder.
    // Raises std::runtime_error for an unknown extension, a missing or unreadable file, or a
    // header that the decoder does not accept.
    static std::unique_ptr<TCardPicture> Open(const std::string& winPath);

    // The picture's size: the header's (upright) size until the first draw; for a JPEG in fast
    // mode the size decoded at one eighth after it.
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    Format PictureFormat() const { return format_; }

    // JPEG options: fast mode decodes at one eighth with the fastest settings.
    void SetFastJpeg(bool fast) { fastJpeg_ = fast; }

    // Draws the picture stretched to `target`, decoding it first if this is the first draw.
    // Raises std::runtime_error when the pixels cannot be decoded.
    void Draw(QPainter& painter, const QRect& target, bool transparent);

    bool Decoded() const { return decoded_; }
    qsizetype KeptBytes() const { return kept_.sizeInBytes(); }

private:
    TCardPicture(std::filesystem::path file, Format format, QSize size);
    QImage Decode(QSize target) const;

    std::filesystem::path file_;
    Format format_;
    QSize size_;
    bool fastJpeg_ = false;
    bool decoded_ = false;
    QImage kept_;
};
