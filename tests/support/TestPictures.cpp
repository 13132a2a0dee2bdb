#include "TestPictures.h"

#include "HostFiles.h"

#include <QBuffer>
#include <QByteArray>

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
