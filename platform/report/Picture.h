#pragma once
// A picture as the report keeps it: the file's bytes, checked and measured when set; drawn by
// the renderer, which decodes each picture once per document.
#include <cstdint>
#include <vector>

namespace platform::report {

class Picture {
public:
    enum class Format { Png, Bmp, Jpeg };
    // Throws ReportError when the bytes are not a PNG, a JPEG or an uncompressed BMP.
    explicit Picture(std::vector<std::uint8_t> bytes);
    Format format() const { return format_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    Format format_ = Format::Png;
    int width_ = 0, height_ = 0;
};

} // namespace platform::report
