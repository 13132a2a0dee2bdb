#pragma once
// The picture that a card shows. Opening it reads only the file's header; the pixels are
// decoded later, on the card decode pool, and kept no larger than they are drawn. The reading
// itself is the picture library's (PictureFile.h), the same that the wallpaper render uses.
#include "PictureFile.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

class QPainter;

// What a decode gives a card: the pixels it keeps, never larger than it draws them, and the
// size the decoder made.
struct TCardPixels {
    QImage Kept;
    QSize DecodedSize;
    bool Failed = false; // the pixels could not be decoded
};

class TCardPicture
{
public:
    using Format = ::PictureFormat;

    // Opens a picture file given by its Windows path; the extension chooses the decoder.
    // Raises PictureError (a std::runtime_error) for an unknown extension, a missing or
    // unreadable file, or a header that the decoder does not accept.
    static std::unique_ptr<TCardPicture> Open(const std::string& winPath);

    // The picture's size: the header's (upright) size until the pixels are taken; for a JPEG in
    // fast mode the size decoded at one eighth after that.
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    Format PictureFormat() const { return format_; }
    // Within the one size limit that the render also keeps; above it the card shows
    // "Too large".
    bool SizeAllowed() const { return sizeAllowed_; }

    // JPEG options: fast mode decodes at one eighth with the fastest settings.
    void SetFastJpeg(bool fast) { fastJpeg_ = fast; }

    // The decode of this picture for a place of `target`: it reads the file again, decodes it (a
    // JPEG in fast mode at one eighth, upright), makes a bitmap's bottom-left colour transparent
    // when asked, and shrinks the result to `target`. The job holds copies only, so it can run
    // on any thread while the picture lives on or goes; it never throws. Once `cancel` is set,
    // a JPEG's decode ends at its next row group and the job gives Failed pixels.
    std::function<TCardPixels()> DecodeJob(QSize target, bool transparent,
                                           PictureCancel cancel = {}) const;
    // Takes the pixels of a finished decode.
    void Accept(TCardPixels pixels);
    // Draws the kept pixels stretched to `target`; nothing before a decode was accepted.
    void Draw(QPainter& painter, const QRect& target) const;

    bool Decoded() const { return decoded_; }
    qsizetype KeptBytes() const { return kept_.sizeInBytes(); }

private:
    TCardPicture(std::string file, Format format, QSize size, bool sizeAllowed);

    std::string file_; // Windows path
    Format format_;
    QSize size_;
    bool sizeAllowed_;
    bool fastJpeg_ = false;
    bool decoded_ = false;
    QImage kept_;
};
