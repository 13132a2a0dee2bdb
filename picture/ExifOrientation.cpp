/*
 * Reads a photo's orientation from its APP1 segment with libexif and turns sizes and pixels
 * upright by it. Whatever cannot be read counts as 1, which leaves the picture as stored, so
 * callers have no error to handle.
 */
#include "ExifOrientation.h"

#include <QTransform>
#include <cstring>
#include <libexif/exif-data.h>

int ExifOrientationFromApp1(const unsigned char* data, std::size_t size)
{
    static const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!data || size < sizeof kExifHeader || std::memcmp(data, kExifHeader, 6) != 0)
        return 1;
    // The options steer the loading, so they are set before exif_data_load_data.
    ExifData* exif = exif_data_new();
    if (!exif)
        return 1;
    // Only the orientation is wanted: leave maker notes and the rest as they are.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_option(exif, EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(exif, data, static_cast<unsigned int>(size));
    int orientation = 1;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
        entry->size >= 2) {
        // The bytes 00 06 mean 6 in big-endian order but 1536 in little-endian, so the file's own
        // order is needed.
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (value >= 1 && value <= 8)
            orientation = value;
    }
    // Frees the entry too, which is why the value was copied out before.
    exif_data_unref(exif);
    return orientation;
}

bool OrientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize UprightSize(QSize stored, int orientation)
{
    return OrientationSwapsSides(orientation) ? stored.transposed() : stored;
}

QImage ApplyExifOrientation(const QImage& image, int orientation)
{
    // Clockwise, as y points down in an image.
    const QTransform quarter = QTransform().rotate(90);
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.mirrored(true, true);
    case 4:
        return image.mirrored(false, true);
    case 5:
        // The turn must come first: mirroring left to right before it would give orientation 7
        // instead.
        return image.transformed(quarter).mirrored(true, false);
    case 6:
        return image.transformed(quarter);
    case 7:
        return image.transformed(quarter).mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}
