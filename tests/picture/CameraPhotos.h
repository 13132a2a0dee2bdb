#pragma once
// Camera-sized JPEG photos made at test time (a 200-megapixel photo is far too large to
// commit): a smooth colour sweep streamed into libjpeg-turbo's cjpeg at quality 90, 4:2:0, so
// that even the largest takes seconds and a few megabytes.
#include <cstdlib>
#include <filesystem>
#include <string>

// Writes a JPEG photo of width x height at `file`; true when cjpeg made it.
inline bool MakeCameraPhoto(const std::filesystem::path& file, int width, int height)
{
    const std::string script =
        "import sys\n"
        "w, h = " +
        std::to_string(width) + ", " + std::to_string(height) +
        "\n"
        "out = sys.stdout.buffer\n"
        "out.write(b'P6\\n%d %d\\n255\\n' % (w, h))\n"
        "rows = [bytes(v for x in range(w) for v in (x * 255 // w, k * 16, 255 - x * 255 // w))"
        " for k in range(16)]\n"
        "for y in range(h):\n"
        "    out.write(rows[y * 16 // h])\n";
    const std::string command =
        "python3 -c \"" + script + "\" | cjpeg -quality 90 -outfile '" + file.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::file_size(file) > 0;
}
