#include "TestPictures.h"

#include "HostFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QProcess>
#include <QString>

#include <cstdlib>
#include <libexif/exif-data.h>
#include <stdexcept>

std::vector<unsigned char> ExifWithOrientation(int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    std::vector<unsigned char> out(data, data + size);
    free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return out;
}

void WriteJpeg(const std::filesystem::path& file, const QImage& picture, int orientation,
               int quality)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", quality))
        throw std::runtime_error("cannot encode a JPEG for " + file.string());
    if (orientation != 1) {
        const auto exif = ExifWithOrientation(orientation);
        const int length = static_cast<int>(exif.size()) + 2;
        QByteArray segment("\xFF\xE1", 2);
        segment.append(char(length >> 8)).append(char(length & 0xFF));
        segment.append(reinterpret_cast<const char*>(exif.data()), qsizetype(exif.size()));
        jpeg.insert(2, segment);
    }
    WriteHostFile(file, jpeg.toStdString());
}

QImage QuarterPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w2 = width / 2, h2 = height / 2;
    painter.fillRect(0, 0, w2, h2, Qt::red);
    painter.fillRect(w2, 0, width - w2, h2, Qt::green);
    painter.fillRect(0, h2, w2, height - h2, Qt::blue);
    painter.fillRect(w2, h2, width - w2, height - h2, Qt::yellow);
    return picture;
}

void SavePicture(const QImage& picture, const std::string& winPath, int orientation)
{
    const QString file = QString::fromStdString(Host(winPath).string());
    if (orientation == 1) {
        if (!picture.save(file, nullptr, 95))
            throw std::runtime_error("cannot save " + winPath);
        return;
    }
    WriteJpeg(Host(winPath), picture, orientation, 95);
}

std::string Identify(const std::string& format, const std::filesystem::path& file)
{
    QProcess identify;
    identify.start(QStringLiteral("/usr/bin/identify"),
                   {QStringLiteral("-format"), QString::fromStdString(format),
                    QString::fromStdString(file.string())});
    identify.waitForFinished(30000);
    return identify.readAllStandardOutput().toStdString();
}

std::string ArithmeticJpeg(int width, int height, bool progressive,
                           const std::vector<HandScan>& scans)
{
    std::string out;
    const auto byte = [&out](int b) { out += char(b & 0xFF); };
    const auto word = [&byte](int w) {
        byte(w >> 8);
        byte(w);
    };
    word(0xFFD8);
    word(0xFFDB); // one quantisation table, all ones
    word(2 + 65);
    byte(0);
    for (int i = 0; i < 64; ++i)
        byte(1);
    word(progressive ? 0xFFCA : 0xFFC9); // SOF10 or SOF9: arithmetic coding
    word(2 + 6 + 3);
    byte(8);
    word(height);
    word(width);
    byte(1);    // one component
    byte(1);    // its id
    byte(0x11); // no subsampling
    byte(0);    // quantisation table 0
    for (const HandScan& scan : scans) {
        word(0xFFDA);
        word(2 + 1 + 2 + 3);
        byte(1);
        byte(1);
        byte(0x00); // conditioning tables 0
        byte(scan.Ss);
        byte(scan.Se);
        byte(scan.Ah << 4 | scan.Al);
        out.append(std::size_t(scan.DataBytes), '\0');
    }
    word(0xFFD9);
    return out;
}
