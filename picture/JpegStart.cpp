/*
 * Takes a libjpeg decoder as far as its parsed header, then looks for the orientation among the
 * markers saved on the way.
 */
#include "JpegStart.h"

#include "ExifOrientation.h"
#include "JpegErrors.h"

void StartJpegDecode(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress, std::FILE* file)
{
    jpeg_create_decompress(&cinfo);
    UseJpegScanLimit(cinfo, progress);
    jpeg_stdio_src(&cinfo, file);
    // Must come before jpeg_read_header, which drops markers it was not told to keep.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
}

int JpegOrientation(const jpeg_decompress_struct& cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            const int o = ExifOrientationFromApp1(m->data, m->data_length);
            // An APP1 segment can hold other data, such as XMP, so 1 keeps the search going.
            if (o != 1)
                return o;
        }
    }
    return 1;
}
