#pragma once
// Picture files made by tests. JPEGs are written with libjpeg one row at a time,
// so a large picture never needs its whole image in the test's memory.
#include <QColor>
#include <QImage>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace picturetest {

// Left half red, right half blue: scaling keeps the halves apart.
inline QRgb Halves(int x, int, int width) { return x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); }

// A width x height JPEG (baseline, quality 90) whose pixel (x, y) is
// colour(x, y); false when the file cannot be written.
inline bool WriteJpeg(const std::string& path, int width, int height, const std::function<QRgb(int, int)>& colour)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            const QRgb c = colour(x, y);
            row[std::size_t(x) * 3] = JSAMPLE(qRed(c));
            row[std::size_t(x) * 3 + 1] = JSAMPLE(qGreen(c));
            row[std::size_t(x) * 3 + 2] = JSAMPLE(qBlue(c));
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

// The same as a 24-bit Windows bitmap, through Qt.
inline bool WriteBitmap(const std::string& path, int width, int height, const std::function<QRgb(int, int)>& colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image.save(QString::fromStdString(path), "BMP");
}

// A JPEG decoded by libjpeg with its defaults, as RGBA: what a picture within
// the largest texture edge must hold, pixel for pixel.
inline QImage PlainJpegDecode(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace picturetest
